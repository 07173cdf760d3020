// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// A text button: an accent pill for a main action, or accent text alone beside a heading.
Rectangle {
    id: button
    property string text
    property bool filled: true
    signal clicked

    implicitWidth: label.implicitWidth + (filled ? 36 : 12)
    implicitHeight: 36
    radius: height / 2
    color: filled ? Theme.accent : "transparent"
    opacity: !enabled ? 0.4 : tap.pressed ? 0.7 : 1
    Accessible.role: Accessible.Button
    Accessible.name: text

    BodyText {
        id: label
        anchors.centerIn: parent
        text: button.text
        size: 13
        weight: Font.DemiBold
        color: button.filled ? Theme.background : Theme.accent
    }
    TapHandler {
        id: tap
        onTapped: button.clicked()
    }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
