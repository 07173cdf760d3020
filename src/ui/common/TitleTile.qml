// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// A title in a row or grid: poster, level chip, name and where its levelling stands. A tap, or
// Space or Enter when it has the keyboard, opens its title screen.
Item {
    id: tile
    required property int index
    required property string name
    required property string poster
    required property string level
    required property string status
    property bool dub
    // The list the tile belongs to, which levels its titles on request.
    property TitleList titles

    implicitWidth: 124
    implicitHeight: 240
    // Said as "Dark, B2, you know 66 %"; its row or grid gives it the keyboard.
    Accessible.role: Accessible.Button
    Accessible.name: name + (level !== "" ? ", " + level : "")
                     + (status !== "" ? ", " + (status.charAt(0).toLowerCase() + status.slice(1)).replace(/(\d)%/g, "$1 %") : "")
    Accessible.focusable: true

    Component.onCompleted: titles?.requestLevel(index)

    function open() {
        if (titles)
            Nav.openTitle(titles.metaAt(index));
    }
    Keys.onSpacePressed: open()
    Keys.onReturnPressed: open()
    Keys.onEnterPressed: open()
    Accessible.onPressAction: open()

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: tile.open()
    }
    Poster {
        id: art
        width: parent.width
        height: width * 180 / 124
        url: tile.poster
        name: tile.name
        index: tile.index

        LevelChip {
            x: 8
            y: 8
            visible: tile.level !== ""
            level: tile.level
            size: 11
        }
        Tag {
            anchors.right: parent.right
            anchors.rightMargin: 8
            y: 8
            visible: tile.dub
            text: "DUB"
        }
        // Under the pointer the poster is outlined.
        Rectangle {
            objectName: "tileHover"
            anchors.fill: parent
            radius: art.radius
            color: "transparent"
            border.width: 2
            border.color: Qt.rgba(Theme.text.r, Theme.text.g, Theme.text.b, 0.6)
            visible: hover.hovered
        }
        FocusRing {
            visible: tile.activeFocus
        }
    }
    BodyText {
        id: title
        anchors.top: art.bottom
        anchors.topMargin: 6
        width: parent.width
        text: tile.name
        Accessible.ignored: true
        size: 13
        weight: Font.DemiBold
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    BodyText {
        anchors.top: title.bottom
        anchors.topMargin: 1
        width: parent.width
        objectName: "tileStatus"
        text: tile.status
        Accessible.ignored: true
        size: 12
        color: Theme.mutedText
        // "Level from English subs" is wider than a tile: two lines, never cut short.
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        maximumLineCount: 2
    }
}
