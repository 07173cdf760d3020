// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Mirsa

// "Sleep timer": a bedtime icon while none is set, else the minutes left in amber ("15m"); its
// menu stops playback after 15, 30, 45 or 60 minutes, or turns the timer off.
Tappable {
    id: button
    objectName: "sleepButton"
    required property SleepTimer timer

    implicitWidth: timer.running ? minutes.implicitWidth + 24 : 44
    implicitHeight: 44
    radius: 12
    color: pressed ? Theme.card : hovered ? Theme.surface : "transparent"
    border.color: timer.running ? Theme.accent : "transparent"
    Accessible.name: timer.running ? "Sleep timer, " + timer.label + " left" : "Sleep timer"
    ToolTip.visible: hovered && !menu.visible
    ToolTip.text: "Sleep timer"
    onClicked: menu.visible ? menu.close() : menu.open()

    Icon {
        anchors.centerIn: parent
        visible: !button.timer.running
        name: "bedtime"
    }
    BodyText {
        id: minutes
        objectName: "sleepLeft"
        anchors.centerIn: parent
        visible: button.timer.running
        text: button.timer.label
        size: 14
        weight: Font.DemiBold
        color: Theme.accent
    }

    component Choice: MenuItem {
        required property SleepTimer timer
        property int minutes
        text: "Stop in " + minutes + " minutes"
        onTriggered: timer.set(minutes)
    }
    Menu {
        id: menu
        objectName: "sleepMenu"
        y: -height - 8
        Choice {
            timer: button.timer
            minutes: 15
        }
        Choice {
            timer: button.timer
            minutes: 30
        }
        Choice {
            timer: button.timer
            minutes: 45
        }
        Choice {
            timer: button.timer
            minutes: 60
        }
        MenuItem {
            text: "Turn off"
            visible: button.timer.running
            height: visible ? implicitHeight : 0
            onTriggered: button.timer.set(0)
        }
    }
}
