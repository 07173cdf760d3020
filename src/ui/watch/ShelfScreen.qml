// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Mirsa

// The full page of one shelf: its own level filter and a grid that loads on as it scrolls.
Rectangle {
    id: screen
    required property ShelfRow shelf
    property alias controller: ctl
    color: Theme.background

    ShelfScreenController {
        id: ctl
        shelf: screen.shelf
    }

    Item {
        id: bar
        width: parent.width
        height: 68
        IconButton {
            id: back
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            icon: "back"
            label: "Back"
            onClicked: Nav.back()
        }
        DisplayText {
            anchors.left: back.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            text: ctl.title
            size: 22
            elide: Text.ElideRight
        }
    }

    LevelFilters {
        id: filters
        anchors.top: bar.bottom
        width: parent.width
        level: ctl.level
        onChosen: level => ctl.level = level
    }

    GridView {
        id: grid
        objectName: "shelfGrid"
        // Tiles at most 140 px wide, 12 px apart: each cell carries the gap on its right.
        readonly property int columns: Math.max(1, Math.ceil(width / 152))
        anchors.top: filters.bottom
        anchors.topMargin: 16
        anchors.bottom: parent.bottom
        x: 20
        width: parent.width - 28
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        cellWidth: width / columns
        cellHeight: 252
        activeFocusOnTab: true
        // Room for the focus ring of the first row and column, which the grid clips.
        topMargin: 4
        leftMargin: 4
        Accessible.role: Accessible.List
        Accessible.name: ctl.title
        model: ctl.items
        ScrollBar.vertical: ScrollHandle {}
        delegate: TitleTile {
            width: grid.cellWidth - 12
            titles: ctl.items
        }
        // Room under the last row for the spinner while more may come.
        bottomMargin: ctl.done ? 24 : 72
        Spinner {
            parent: grid.contentItem
            x: (grid.width - width) / 2
            y: grid.contentHeight + (grid.bottomMargin - height) / 2
            size: 28
            visible: !ctl.done
        }

        // Asked after the change in hand is laid out, never from inside it.
        function check() {
            nearEndCheck.start();
        }
        Timer {
            id: nearEndCheck
            interval: 0
            onTriggered: ctl.nearEnd(grid.originY + grid.contentHeight + grid.bottomMargin - grid.contentY - grid.height)
        }
        onContentYChanged: check()
        onContentHeightChanged: check()
        onHeightChanged: check()
        Component.onCompleted: check()
        Connections {
            target: ctl
            function onChanged() {
                grid.check();
            }
        }
    }
}
