// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Mirsa

// The volume: an icon by how loud (off at 0, down below 50, up from 50) that opens and closes a
// small menu with a mute button and a slider from 0 to 100.
IconButton {
    id: button
    property real volume: 100
    signal volumeMoved(real volume)
    signal muteToggled

    icon: volume <= 0 ? "volume_off" : volume < 50 ? "volume_down" : "volume_up"
    label: "Volume (\u2191 \u2193, M to mute)"
    ToolTip.visible: hovered && !menu.visible
    ToolTip.text: label
    onClicked: menu.visible ? menu.close() : menu.open()

    Popup {
        id: menu
        objectName: "volumeMenu"
        width: 220
        x: button.width - width
        y: -height - 8
        padding: 8
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        background: Rectangle {
            radius: 12
            color: Theme.surface
            border.color: Theme.line
        }
        contentItem: Row {
            spacing: 4
            IconButton {
                objectName: "muteButton"
                anchors.verticalCenter: parent.verticalCenter
                icon: button.volume <= 0 ? "volume_off" : "volume_up"
                label: button.volume <= 0 ? "Unmute" : "Mute"
                onClicked: button.muteToggled()
            }
            Slider {
                objectName: "volumeSlider"
                anchors.verticalCenter: parent.verticalCenter
                width: menu.availableWidth - 48
                from: 0
                to: 100
                stepSize: 1
                value: button.volume
                focus: true
                Accessible.name: "Volume"
                onMoved: button.volumeMoved(value)
            }
        }
    }
}
