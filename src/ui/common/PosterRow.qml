// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Mirsa

// A horizontal row of title tiles, or a note when the level filter left nothing. The row is
// one Tab stop: Left and Right move along it, Up and Down to the row above or below.
Item {
    id: row
    property TitleList titles
    property bool dub
    // What a screen reader calls the row: its heading.
    property string name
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
    FirstFrame {
        id: firstFrame
        item: list
    }
    ListView {
        id: list
        objectName: "posterList"
        anchors.fill: parent
        visible: !empty.visible
        orientation: ListView.Horizontal
        // Two tiles or so beyond the ends, once the window has shown a frame.
        cacheBuffer: firstFrame.shown ? 320 : 0
        spacing: 12
        leftMargin: 20
        rightMargin: 20
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        activeFocusOnTab: true
        keyNavigationEnabled: true
        Accessible.role: Accessible.List
        Accessible.name: row.name
        model: row.titles
        delegate: TitleTile {
            // Room above for the focus ring, which the list clips.
            y: 4
            titles: row.titles
            dub: row.dub
        }
        Keys.onUpPressed: event => event.accepted = list.toRow(false)
        Keys.onDownPressed: event => event.accepted = list.toRow(true)

        // Gives the keyboard to the next row of tiles along the focus chain, if there is one.
        function toRow(forward: bool): bool {
            let item = nextItemInFocusChain(forward);
            for (let steps = 0; item && item !== list && steps < 1000; ++steps) {
                if (item.objectName === objectName) {
                    item.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason);
                    return true;
                }
                item = item.nextItemInFocusChain(forward);
            }
            return false;
        }
    }
}
