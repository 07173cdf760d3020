// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Mirsa

// The row of level chips: "All" and the six levels.
ListView {
    id: filters
    property string level: "All"
    signal chosen(string level)

    implicitHeight: 34
    orientation: ListView.Horizontal
    spacing: 8
    leftMargin: 20
    rightMargin: 20
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    interactive: contentWidth > width
    model: ["All", "A1", "A2", "B1", "B2", "C1", "C2"]
    delegate: LevelFilter {
        required property string modelData
        level: modelData
        selected: modelData === filters.level
        onClicked: filters.chosen(modelData)
    }
}
