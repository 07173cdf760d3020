// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// A square button with one icon; outlined where it stands alone in a header.
Rectangle {
    id: button
    property string icon
    property string label
    property bool outlined
    property real iconSize: 22
    property color tint: Theme.text
    signal clicked

    implicitWidth: 44
    implicitHeight: 44
    radius: 12
    color: tap.pressed ? Theme.card : hover.hovered ? Theme.surface : "transparent"
    border.color: outlined ? Theme.line : "transparent"
    activeFocusOnTab: true
    Keys.onSpacePressed: button.clicked()
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    Accessible.role: Accessible.Button
    Accessible.name: label

    Icon {
        anchors.centerIn: parent
        name: button.icon
        size: button.iconSize
        color: button.enabled ? button.tint : Theme.mutedText
    }
    FocusRing {}
    TapHandler {
        id: tap
        onTapped: button.clicked()
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
}
