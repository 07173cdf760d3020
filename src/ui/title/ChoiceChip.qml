// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// A word to learn or a season to show: marked (a saved word, the chosen season) on the
// current-item colour with an accent border, otherwise on the surface with a line border.
Rectangle {
    id: chip
    property string text
    property bool marked
    signal tapped

    implicitWidth: label.implicitWidth + 28
    implicitHeight: 36
    radius: height / 2
    color: marked ? Theme.current : hover.hovered ? Theme.card : Theme.surface
    border.color: marked ? Theme.accent : Theme.line
    activeFocusOnTab: true
    Keys.onSpacePressed: chip.tapped()
    Keys.onReturnPressed: chip.tapped()
    Keys.onEnterPressed: chip.tapped()
    Accessible.role: Accessible.Button
    Accessible.name: text

    BodyText {
        id: label
        anchors.centerIn: parent
        text: chip.text
        size: 14
        weight: Font.DemiBold
    }
    FocusRing {}
    TapHandler {
        onTapped: chip.tapped()
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
}
