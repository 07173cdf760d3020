// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Window
import Mirsa

Window {
    id: root
    width: 1100
    height: 720
    visible: true
    title: "mirsa"
    color: "#101114"

    Column {
        anchors.centerIn: parent
        spacing: 10

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: App.profile.name
            color: "#f2f2f4"
            font.pixelSize: 34
            font.weight: Font.DemiBold
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: App.lang.name
            color: "#b8bac2"
            font.pixelSize: 20
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: App.lang.native
            color: "#b8bac2"
            font.pixelSize: 20
        }
        Repeater {
            model: App.startupNotes
            Text {
                required property string modelData
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, 900)
                wrapMode: Text.Wrap
                text: modelData
                color: "#e8b04a"
                font.pixelSize: 13
            }
        }
    }
}
