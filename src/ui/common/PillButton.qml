// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// A text button: an accent pill for a main action, or accent text alone for a secondary one
// (tinted otherwise where the action warns, as deleting does), outlined where it stands beside
// a pill as its equal.
Rectangle {
    id: button
    property string text
    property bool filled: true
    property bool outlined: false
    property color tint: Theme.accent
    signal clicked

    implicitWidth: label.implicitWidth + (filled ? 36 : 12)
    implicitHeight: 36
    radius: height / 2
    color: filled ? (hover.hovered ? Qt.lighter(tint, 1.1) : tint)
                  : hover.hovered ? Qt.rgba(tint.r, tint.g, tint.b, 0.12) : "transparent"
    border.width: outlined ? 1 : 0
    border.color: Theme.line
    opacity: !enabled ? 0.4 : tap.pressed ? 0.7 : 1
    activeFocusOnTab: true
    Keys.onSpacePressed: button.clicked()
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    Accessible.role: Accessible.Button
    Accessible.name: text

    BodyText {
        id: label
        anchors.centerIn: parent
        text: button.text
        size: 13
        weight: Font.DemiBold
        color: button.filled ? Theme.background : button.tint
    }
    FocusRing {}
    TapHandler {
        id: tap
        onTapped: button.clicked()
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
}
