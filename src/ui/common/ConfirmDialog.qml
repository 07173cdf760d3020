// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Mirsa

// Asks before something is undone for good: a question, "Cancel" and the action, filled in the
// accent.
ModalDialog {
    id: dialog
    property string text
    property string action
    // Untitled, it is named by its question.
    accessibleName: title !== "" ? title : text

    contentItem: ColumnLayout {
        BodyText {
            Layout.fillWidth: true
            text: dialog.text
            color: Theme.secondaryText
            wrapMode: Text.Wrap
        }
    }
    footer: DialogActions {
        dialog: dialog
        action: dialog.action
    }
}
