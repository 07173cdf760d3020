// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Mirsa

Item {
    property string title
    property string subtitle
    default property alias action: actionBox.data
    implicitHeight: row.implicitHeight + 8

    RowLayout {
        id: row
        x: 20
        width: parent.width - 40
        Column {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignBottom
            spacing: 2
            DisplayText {
                width: parent.width
                text: title
                size: 18
                elide: Text.ElideRight
            }
            BodyText {
                width: parent.width
                visible: subtitle !== ""
                text: subtitle
                size: 12
                color: Theme.mutedText
                wrapMode: Text.Wrap
            }
        }
        Item {
            id: actionBox
            Layout.alignment: Qt.AlignBottom
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
    }
}
