// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Mirsa

// A horizontal row of title tiles, or a note when the level filter left nothing.
Item {
    id: row
    property TitleList titles
    property bool dub
    implicitHeight: titles && titles.count > 0 ? 250 : empty.implicitHeight + 20

    Rectangle {
        id: empty
        visible: !row.titles || row.titles.count === 0
        x: 20
        y: 10
        width: parent.width - 40
        implicitHeight: note.implicitHeight + 32
        radius: 14
        color: "transparent"
        border.color: Theme.line
        BodyText {
            id: note
            anchors.centerIn: parent
            width: parent.width - 32
            text: "Nothing scored at this level yet. More titles get scored as you browse."
            color: Theme.mutedText
            size: 13
            wrapMode: Text.Wrap
        }
    }
    ListView {
        anchors.fill: parent
        visible: !empty.visible
        orientation: ListView.Horizontal
        spacing: 12
        leftMargin: 20
        rightMargin: 20
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: row.titles
        delegate: TitleTile {
            titles: row.titles
            dub: row.dub
        }
    }
}
