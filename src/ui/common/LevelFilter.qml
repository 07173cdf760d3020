// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// One chip of the level filter, in the level's colour ("All" in the text colour).
Rectangle {
    id: chip
    property string level
    property bool selected
    readonly property color tone: level === "All" ? Theme.text : Theme.levelColor(level)
    signal tapped

    implicitWidth: Math.max(44, label.implicitWidth + 28)
    implicitHeight: 34
    radius: height / 2
    color: selected ? tone : hover.hovered ? Qt.rgba(tone.r, tone.g, tone.b, 0.14) : "transparent"
    border.color: selected ? tone : Theme.line
    Behavior on color { ColorAnimation { duration: 200 } }
    activeFocusOnTab: true
    Keys.onSpacePressed: chip.tapped()
    Keys.onReturnPressed: chip.tapped()
    Keys.onEnterPressed: chip.tapped()
    Accessible.role: Accessible.Button
    Accessible.name: level

    BodyText {
        id: label
        anchors.centerIn: parent
        text: chip.level
        size: 13
        weight: Font.Bold
        color: chip.selected ? Theme.background : chip.tone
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
