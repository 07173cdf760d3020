// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// A show on a shelf: its artwork (its name when there is none) and its name in two lines.
Item {
    id: tile
    required property int index
    required property string name
    required property string artwork
    signal open

    width: 140
    height: 192
    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.focusable: true
    Accessible.onPressAction: tile.open()
    Keys.onSpacePressed: tile.open()
    Keys.onReturnPressed: tile.open()
    Keys.onEnterPressed: tile.open()

    Poster {
        id: art
        width: 140
        height: 140
        url: tile.artwork
        name: tile.name
        index: tile.index

        // Under the pointer the artwork is outlined.
        Rectangle {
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
        anchors.top: art.bottom
        anchors.topMargin: 8
        width: parent.width
        text: tile.name
        Accessible.ignored: true
        size: 13
        weight: Font.DemiBold
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: tile.open()
    }
}
