// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// A heading with an optional subtitle, and an optional action aligned with the text's bottom.
// Laid out with anchors: a heading made while its parent is still 0 px wide must recover when
// the width arrives.
Item {
    id: heading
    property string title
    property string subtitle
    default property alias action: actionBox.data
    implicitHeight: Math.max(texts.implicitHeight, actionBox.height) + 8

    Column {
        id: texts
        x: 20
        width: Math.max(0, parent.width - 40 - (actionBox.width > 0 ? actionBox.width + 12 : 0))
        spacing: 2
        DisplayText {
            width: parent.width
            text: heading.title
            size: 18
            elide: Text.ElideRight
        }
        BodyText {
            width: parent.width
            visible: heading.subtitle !== ""
            text: heading.subtitle
            size: 12
            color: Theme.mutedText
            wrapMode: Text.Wrap
        }
    }
    Item {
        id: actionBox
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.bottom: texts.bottom
        width: childrenRect.width
        height: childrenRect.height
    }
}
