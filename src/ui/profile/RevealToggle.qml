// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Mirsa

// Shows or hides a key.
ToolButton {
    id: toggle
    property bool shown
    implicitWidth: 32
    implicitHeight: 32
    contentItem: Icon {
        name: toggle.shown ? "visibility_off" : "visibility"
        size: 18
        color: Theme.mutedText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    ToolTip.visible: hovered
    ToolTip.text: shown ? "Hide" : "Show"
}
