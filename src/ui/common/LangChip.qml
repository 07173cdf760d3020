// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// One language of the chip row: short code and English name in a stadium button.
Tappable {
    id: chip
    property string name
    property string code
    property bool selected

    implicitWidth: content.implicitWidth + 28
    implicitHeight: 36
    radius: height / 2
    color: selected ? Theme.accent : hovered ? Theme.card : Theme.surface
    border.color: selected ? Theme.accent : Theme.outline
    Behavior on color { ColorAnimation { duration: 200 } }
    // One of a set, of which one is chosen.
    Accessible.role: Accessible.RadioButton
    Accessible.name: name
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.selected: selected

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6
        BodyText {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.code
            size: 11
            weight: Font.Bold
            opacity: 0.75
            color: chip.selected ? Theme.background : Theme.text
            Accessible.ignored: true
        }
        BodyText {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.name
            size: 14
            weight: Font.DemiBold
            color: chip.selected ? Theme.background : Theme.text
            Accessible.ignored: true
        }
    }
}
