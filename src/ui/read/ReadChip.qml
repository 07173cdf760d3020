// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// A chip of the Read tab: a choice or filter (selected in the accent) or an action.
Rectangle {
    id: chip
    property string text
    property bool selected
    signal tapped

    implicitWidth: label.implicitWidth + 28
    implicitHeight: 34
    radius: height / 2
    color: selected ? Theme.accent : hover.hovered ? Theme.card : Theme.surface
    border.color: selected ? Theme.accent : Theme.line
    activeFocusOnTab: true
    Keys.onSpacePressed: chip.tapped()
    Keys.onReturnPressed: chip.tapped()
    Keys.onEnterPressed: chip.tapped()
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.checked: selected

    BodyText {
        id: label
        anchors.centerIn: parent
        text: chip.text
        size: 13
        weight: Font.DemiBold
        color: chip.selected ? Theme.background : Theme.text
    }
    FocusRing {}
    TapHandler {
        onTapped: chip.tapped()
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
}
