// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// One language of the chip row: short code and English name in a stadium button.
Rectangle {
    id: chip
    property string name
    property string code
    property bool selected
    signal tapped

    implicitWidth: content.implicitWidth + 28
    implicitHeight: 36
    radius: height / 2
    color: selected ? Theme.accent : hover.hovered ? Theme.card : Theme.surface
    border.color: selected ? Theme.accent : Theme.line
    activeFocusOnTab: true
    Keys.onSpacePressed: chip.tapped()
    Keys.onReturnPressed: chip.tapped()
    Keys.onEnterPressed: chip.tapped()
    Behavior on color { ColorAnimation { duration: 200 } }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6
        BodyText {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.code
            size: 11
            weight: Font.Bold
            opacity: 0.75
            color: chip.selected ? Theme.background : Theme.text
        }
        BodyText {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.name
            size: 14
            weight: Font.DemiBold
            color: chip.selected ? Theme.background : Theme.text
        }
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
