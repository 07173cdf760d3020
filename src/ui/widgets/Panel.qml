// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// A surface box inset from the page edges like the section headings.
Item {
    default property alias content: inner.data
    property real padding: 16
    implicitHeight: box.implicitHeight

    Rectangle {
        id: box
        x: 20
        width: parent.width - 40
        implicitHeight: inner.childrenRect.height + 2 * parent.padding
        height: implicitHeight
        color: Theme.surface
        border.color: Theme.line
        radius: 18

        Item {
            id: inner
            x: parent.parent.padding
            y: parent.parent.padding
            width: parent.width - 2 * parent.parent.padding
        }
    }
}
