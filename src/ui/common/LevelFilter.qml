// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// One chip of the level filter, in the level's colour ("All" in the text colour).
Tappable {
    id: chip
    property string level
    property bool selected
    readonly property color tone: level === "All" ? Theme.text : Theme.levelColor(level)

    implicitWidth: Math.max(44, label.implicitWidth + 28)
    implicitHeight: 34
    radius: height / 2
    color: selected ? tone : hovered ? Qt.rgba(tone.r, tone.g, tone.b, 0.14) : "transparent"
    border.color: selected ? tone : Theme.outline
    Behavior on color { ColorAnimation { duration: 200 } }
    // One of a set, of which one is chosen.
    Accessible.role: Accessible.RadioButton
    Accessible.name: level === "All" ? "All levels" : "Level " + level
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.selected: selected

    BodyText {
        id: label
        anchors.centerIn: parent
        text: chip.level
        size: 13
        weight: Font.Bold
        color: chip.selected ? Theme.background : chip.tone
        Accessible.ignored: true
    }
}
