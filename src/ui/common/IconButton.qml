// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// A square button with one icon; outlined where it stands alone in a header. `label` names it
// for a screen reader, since the icon says nothing to one.
Tappable {
    id: button
    property string icon
    property string label
    property bool outlined
    property real iconSize: 22
    property color tint: Theme.text

    implicitWidth: 44
    implicitHeight: 44
    radius: 12
    color: pressed ? Theme.card : hovered ? Theme.surface : "transparent"
    border.color: outlined ? Theme.outline : "transparent"
    Accessible.name: label

    Icon {
        anchors.centerIn: parent
        name: button.icon
        size: button.iconSize
        color: button.enabled ? button.tint : Theme.mutedText
    }
}
