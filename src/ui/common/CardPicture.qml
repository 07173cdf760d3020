// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// The picture box of a card, cropped to fill; a film icon on the card colour when there is no
// picture, the plain card colour while it loads or when it fails. Children draw over it.
Rectangle {
    id: box
    property string url
    // Off where something else already sits in the middle, like a play circle.
    property bool filmIcon: true
    radius: 14
    color: Theme.card

    Icon {
        anchors.centerIn: parent
        visible: box.filmIcon && box.url === ""
        name: "film"
        size: 30
        color: Theme.mutedText
    }
    RoundedImage {
        anchors.fill: parent
        radius: box.radius
        source: box.url ? Widgets.posterImage(box.url, box.width) : ""
    }
}
