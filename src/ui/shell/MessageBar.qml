// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// One message at a time, for a few seconds.
Rectangle {
    id: bar
    objectName: "messageBar"
    property alias text: label.text
    width: Math.min(label.implicitWidth + 40, 640)
    height: label.implicitHeight + 24
    radius: 10
    color: Theme.card
    border.color: Theme.line
    opacity: shown.running ? 1 : 0
    visible: opacity > 0
    // Said by a screen reader as it shows, without taking the keyboard.
    Accessible.role: Accessible.AlertMessage
    Accessible.name: label.text
    Behavior on opacity { NumberAnimation { duration: 150 } }

    function show(text, ms) {
        label.text = text;
        shown.interval = ms;
        shown.restart();
    }

    Timer {
        id: shown
    }
    BodyText {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, 600)
        wrapMode: Text.Wrap
        size: 14
        Accessible.ignored: true
    }
}
