// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Mirsa

// A text field of a sheet or dialog: filled with the background colour and outlined all round
// with a 1 px outline, in the accent while it has the keyboard, inside the focus ring.
TextField {
    id: field
    color: Theme.text
    placeholderTextColor: Theme.mutedText
    leftPadding: 12
    rightPadding: 12
    topPadding: 12
    bottomPadding: 12
    background: Rectangle {
        objectName: "fieldOutline"
        implicitHeight: 46
        radius: 10
        color: Theme.background
        border.width: 1
        border.color: field.activeFocus ? Theme.accent : Theme.outline
        FocusRing {
            visible: field.activeFocus
        }
    }
}
