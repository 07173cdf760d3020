// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// The end of the Watch tab: the language's note once more when its titles cannot be levelled.
Item {
    id: end
    required property HomeController controller
    height: note.visible ? note.implicitHeight + 56 : 32

    BodyText {
        id: note
        x: 20
        y: 24
        width: parent.width - 40
        visible: text !== ""
        text: end.controller.trailingNote
        size: 13
        color: Theme.mutedText
        wrapMode: Text.Wrap
    }
}
