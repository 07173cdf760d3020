// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// A surface box inset from the page edges like the section headings.
Item {
    id: panel
    default property alias content: inner.data
    property real padding: 16
    implicitHeight: box.implicitHeight

    Rectangle {
        id: box
        x: 20
        width: parent.width - 40
        implicitHeight: inner.childrenRect.height + 2 * panel.padding
        height: implicitHeight
        color: Theme.surface
        border.color: Theme.line
        radius: 18

        Item {
            id: inner
            x: panel.padding
            y: panel.padding
            width: parent.width - 2 * panel.padding
        }
    }
}
