// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// A quiet button with an icon and a short text beside it, such as "Replay line".
Tappable {
    id: button
    property string icon
    property string text

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 40
    radius: 12
    color: pressed ? Theme.card : hovered ? Theme.surface : "transparent"
    Accessible.name: text

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: button.icon
            size: 20
        }
        BodyText {
            objectName: "labelText"
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            size: 13
            weight: Font.DemiBold
            Accessible.ignored: true
        }
    }
}
