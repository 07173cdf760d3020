// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mirsa

// Asks before something is undone for good: a question, "Cancel" and the action, filled in the
// accent.
ModalDialog {
    id: dialog
    property string text
    property string action

    contentItem: ColumnLayout {
        BodyText {
            Layout.fillWidth: true
            text: dialog.text
            color: Theme.secondaryText
            wrapMode: Text.Wrap
        }
    }
    footer: DialogButtonBox {
        background: null
        Button {
            text: "Cancel"
            flat: true
            DialogButtonBox.buttonRole: Dialog.RejectRole
        }
        AccentButton {
            text: dialog.action
            DialogButtonBox.buttonRole: Dialog.AcceptRole
        }
    }
}
