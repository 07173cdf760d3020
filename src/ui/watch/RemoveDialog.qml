// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// Asks before an entry leaves the Continue shelf.
ConfirmDialog {
    id: dialog
    objectName: "removeDialog"
    property string key
    signal remove(string key)

    function ask(title, key, question, width) {
        dialog.title = title;
        dialog.key = key;
        dialog.text = question;
        dialog.width = width;
        open();
    }

    action: "Remove"
    onAccepted: remove(key)
}
