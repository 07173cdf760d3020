// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Templates as T
import Mirsa

// A thin scroll bar for a list: it shows while the list moves or the pointer is on it.
T.ScrollBar {
    id: bar
    implicitWidth: 12
    implicitHeight: 12
    padding: 3
    minimumSize: 0.05
    visible: policy !== T.ScrollBar.AlwaysOff && size < 1

    contentItem: Rectangle {
        implicitWidth: 6
        implicitHeight: 6
        radius: 3
        color: bar.pressed ? Theme.secondaryText : Theme.mutedText
        opacity: bar.policy === T.ScrollBar.AlwaysOn || bar.active ? 0.8 : 0
        Behavior on opacity {
            NumberAnimation {
                duration: 250
            }
        }
    }
}
