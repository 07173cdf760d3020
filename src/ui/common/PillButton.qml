// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// A text button: an accent pill for a main action, or accent text alone for a secondary one
// (tinted otherwise where the action warns, as deleting does), outlined where it stands beside
// a pill as its equal.
Tappable {
    id: button
    property string text
    property bool filled: true
    property bool outlined: false
    property color tint: Theme.accent

    implicitWidth: label.implicitWidth + (filled ? 36 : 12)
    implicitHeight: 36
    radius: height / 2
    color: filled ? (hovered ? Qt.lighter(tint, 1.1) : tint)
                  : hovered ? Qt.rgba(tint.r, tint.g, tint.b, 0.12) : "transparent"
    border.width: outlined ? 1 : 0
    border.color: Theme.outline
    opacity: !enabled ? 0.4 : pressed ? 0.7 : 1
    Accessible.name: text

    BodyText {
        id: label
        anchors.centerIn: parent
        text: button.text
        size: 13
        weight: Font.DemiBold
        color: button.filled ? Theme.background : button.tint
        Accessible.ignored: true
    }
}
