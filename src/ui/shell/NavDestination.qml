// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// One tab in the rail or the bottom bar.
Tappable {
    id: dest
    property string label
    property string icon
    property bool selected
    property real labelSize: 12

    implicitWidth: 80
    implicitHeight: 60
    radius: 12
    Accessible.role: Accessible.PageTab
    Accessible.name: label
    Accessible.selectable: true
    Accessible.selected: selected

    Rectangle {
        id: indicator
        anchors.horizontalCenter: parent.horizontalCenter
        y: 4
        width: 56
        height: 30
        radius: 15
        color: dest.selected ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.18)
                             : Qt.rgba(Theme.text.r, Theme.text.g, Theme.text.b, 0.08)
        visible: dest.selected || dest.hovered
    }
    Icon {
        anchors.centerIn: indicator
        name: dest.icon === "profile" && !dest.selected ? "profile_outline" : dest.icon
        color: dest.selected ? Theme.accent : Theme.mutedText
        size: 22
    }
    BodyText {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: indicator.bottom
        anchors.topMargin: 4
        text: dest.label
        size: dest.labelSize
        weight: dest.selected ? Font.DemiBold : Font.Normal
        color: dest.selected ? Theme.accent : Theme.mutedText
        Accessible.ignored: true
    }
}
