// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// One choice of the track sheet: an icon, a line and an optional second line, marked while it
// is what plays.
Tappable {
    id: tile
    property string icon
    property string label
    property string detail
    property bool selected

    width: parent?.width ?? 0
    implicitHeight: Math.max(48, texts.implicitHeight + 16)
    radius: 10
    color: selected ? Theme.card : hovered ? Theme.surface : "transparent"
    Accessible.name: detail === "" ? label : label + ", " + detail
    Accessible.checkable: true
    Accessible.checked: selected

    Icon {
        id: glyph
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        name: tile.icon
        color: tile.selected ? Theme.accent : Theme.secondaryText
    }
    Column {
        id: texts
        anchors.left: glyph.right
        anchors.leftMargin: 12
        anchors.right: mark.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        BodyText {
            width: parent.width
            text: tile.label
            size: 14
            weight: Font.DemiBold
            elide: Text.ElideRight
        }
        BodyText {
            width: parent.width
            visible: tile.detail !== ""
            text: tile.detail
            size: 12
            color: Theme.mutedText
            elide: Text.ElideRight
        }
    }
    Icon {
        id: mark
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        name: "check"
        color: Theme.accent
        visible: tile.selected
    }
}
