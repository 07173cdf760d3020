// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// The round button in the middle of a card's picture; `lit` draws it in the accent colour.
Item {
    property string icon: "play"
    property bool lit
    property real size: 40
    width: size
    height: size

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.background
        opacity: 0.6
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 1.5
        border.color: parent.lit ? Theme.accent : Theme.text
        opacity: parent.lit ? 1 : 0.8
    }
    Icon {
        anchors.centerIn: parent
        name: parent.icon
        size: 0.58 * parent.size
        color: parent.lit ? Theme.accent : Theme.text
    }
}
