// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// A title's poster over its placeholder: the placeholder stays while the image loads or fails.
Rectangle {
    id: poster
    property string url
    property string name
    property int index
    radius: 14
    color: Widgets.placeholderColor(index)

    DisplayText {
        x: 10
        width: parent.width - 20
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        visible: image.status !== Image.Ready
        text: poster.name
        // The tile says the name already.
        Accessible.ignored: true
        size: 15
        maximumLineCount: 4
        wrapMode: Text.Wrap
        elide: Text.ElideRight
    }
    RoundedImage {
        id: image
        anchors.fill: parent
        radius: poster.radius
        source: poster.url ? Widgets.posterImage(poster.url, poster.width) : ""
    }
}
