// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

Rectangle {
    property string text
    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 6
    radius: 7
    color: "#B30E1116"

    BodyText {
        id: label
        anchors.centerIn: parent
        text: parent.text
        size: 10
        weight: Font.Bold
    }
}
