// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Mirsa

// A dialog's buttons, at its foot on the right: "Cancel", then its action filled in the accent
// (Tab reaches them in that order too).
Item {
    id: actions
    required property Dialog dialog
    property string action

    implicitWidth: buttons.implicitWidth + 40
    implicitHeight: buttons.implicitHeight + 32
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        PillButton {
            anchors.verticalCenter: parent.verticalCenter
            filled: false
            text: "Cancel"
            onClicked: actions.dialog.reject()
        }
        AccentButton {
            anchors.verticalCenter: parent.verticalCenter
            text: actions.action
            onClicked: actions.dialog.accept()
        }
    }
}
