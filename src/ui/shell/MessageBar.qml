// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// One message at a time, for a few seconds or until it is closed, with an optional action.
Rectangle {
    id: bar
    objectName: "messageBar"
    property alias text: label.text
    property string action
    property bool showing: false
    signal acted
    signal closedByLearner

    width: Math.min(row.implicitWidth + 32, 640)
    height: row.implicitHeight + 16
    radius: 10
    color: Theme.card
    border.color: Theme.line
    opacity: showing ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 150 } }

    // `ms` 0 keeps the message until it is closed.
    function show(text, ms, action) {
        label.text = text;
        bar.action = action ?? "";
        showing = true;
        shown.stop();
        if (ms > 0) {
            shown.interval = ms;
            shown.start();
        }
    }
    function close() {
        shown.stop();
        showing = false;
    }

    Timer {
        id: shown
        onTriggered: bar.showing = false
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        BodyText {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 600 - actionButton.width - closeButton.width - 16)
            wrapMode: Text.Wrap
            size: 14
        }
        PillButton {
            id: actionButton
            objectName: "messageAction"
            anchors.verticalCenter: parent.verticalCenter
            visible: bar.action.length > 0
            width: visible ? implicitWidth : 0
            filled: false
            text: bar.action
            onClicked: bar.acted()
        }
        IconButton {
            id: closeButton
            objectName: "messageClose"
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 32
            implicitHeight: 32
            radius: 8
            icon: "close"
            label: "Close"
            iconSize: 18
            tint: Theme.mutedText
            onClicked: bar.closedByLearner()
        }
    }
}
