// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Mirsa

// A dialog's buttons, at its foot on the right: its action filled in the accent, "Cancel" to
// its left.
Row {
    id: actions
    required property Dialog dialog
    property string action

    layoutDirection: Qt.RightToLeft
    spacing: 8
    padding: 16
    rightPadding: 20
    AccentButton {
        anchors.verticalCenter: parent.verticalCenter
        text: actions.action
        onClicked: actions.dialog.accept()
    }
    PillButton {
        anchors.verticalCenter: parent.verticalCenter
        filled: false
        text: "Cancel"
        onClicked: actions.dialog.reject()
    }
}
