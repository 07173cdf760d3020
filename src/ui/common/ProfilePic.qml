// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// A profile's picture, or its colour with the name's first letter.
Rectangle {
    id: pic
    property string name
    property int colorNumber
    property string avatar
    property real size: 44
    readonly property url file: Widgets.pictureFile(avatar)

    width: size
    height: size
    radius: size / 2
    color: Widgets.profileColor(colorNumber)

    DisplayText {
        anchors.centerIn: parent
        visible: photo.status !== Image.Ready
        text: Widgets.initial(pic.name)
        size: 0.4 * pic.size
        color: Theme.background
        Accessible.ignored: true
    }
    RoundedImage {
        id: photo
        anchors.fill: parent
        radius: pic.radius
        source: pic.file
        sourceSize.width: Math.round(2.5 * pic.size)
        sourceSize.height: Math.round(2.5 * pic.size)
    }
}
