// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

Rectangle {
    property string level
    property real size: 11
    implicitWidth: label.implicitWidth + 1.2 * size
    implicitHeight: label.implicitHeight + 0.5 * size
    radius: 7
    color: Theme.levelColor(level)

    BodyText {
        id: label
        anchors.centerIn: parent
        text: parent.level
        size: parent.size
        weight: Font.Bold
        color: Theme.background
    }
}
