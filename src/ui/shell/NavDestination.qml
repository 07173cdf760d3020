// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// One tab in the rail or the bottom bar.
Item {
    id: dest
    property string label
    property string icon
    property bool selected
    property real labelSize: 12
    signal chosen

    implicitWidth: 80
    implicitHeight: 60
    activeFocusOnTab: true
    Keys.onSpacePressed: dest.chosen()
    Keys.onReturnPressed: dest.chosen()
    Keys.onEnterPressed: dest.chosen()
    Accessible.role: Accessible.PageTab
    Accessible.name: label

    Rectangle {
        id: indicator
        anchors.horizontalCenter: parent.horizontalCenter
        y: 4
        width: 56
        height: 30
        radius: 15
        color: dest.selected ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.18)
                             : Qt.rgba(Theme.text.r, Theme.text.g, Theme.text.b, 0.08)
        visible: dest.selected || hover.hovered || dest.activeFocus
        FocusRing {
            visible: dest.activeFocus
        }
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
    }
    TapHandler {
        onTapped: dest.chosen()
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
}
