// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Mirsa

// Asks before an entry leaves the Continue shelf.
Dialog {
    id: dialog
    objectName: "removeDialog"
    property string key
    signal remove(string key)

    function ask(title, key, question, width) {
        dialog.title = title;
        dialog.key = key;
        text.text = question;
        dialog.width = width;
        open();
    }

    anchors.centerIn: Overlay.overlay
    modal: true
    header: DialogTitle {
        text: dialog.title
    }
    BodyText {
        id: text
        width: parent.width
        color: Theme.secondaryText
        wrapMode: Text.Wrap
    }
    footer: DialogButtonBox {
        Button {
            text: "Cancel"
            flat: true
            DialogButtonBox.buttonRole: Dialog.RejectRole
        }
        Button {
            text: "Remove"
            flat: true
            DialogButtonBox.buttonRole: Dialog.AcceptRole
        }
    }
    onAccepted: remove(key)
}
