// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// Where the keyboard is: a 2 px accent ring just outside the item that has it. The accent
// stands out against every dark colour of the theme (about 10:1 on the background).
Rectangle {
    objectName: "focusRing"
    readonly property Item target: parent
    anchors.fill: parent
    anchors.margins: -3
    radius: ((target as Rectangle)?.radius ?? 0) + 3
    color: "transparent"
    border.width: 2
    border.color: Theme.accent
    visible: target.activeFocus
}
