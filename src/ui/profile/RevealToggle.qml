// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// Shows or hides a key.
IconButton {
    property bool shown
    implicitWidth: 32
    implicitHeight: 32
    radius: 8
    icon: shown ? "visibility_off" : "visibility"
    label: shown ? "Hide" : "Show"
    iconSize: 18
    tint: Theme.mutedText
}
