// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// A small accent ring that turns while something is under way; it stays crisp at 16 px where
// the style's indicator does not. It turns in steps from a timer, a few a second: a running
// animation would redraw the whole window at the display's rate for as long as it shows.
Item {
    id: spinner
    property real size: 18
    property bool running: visible
    property color color: Theme.accent
    implicitWidth: size
    implicitHeight: size

    SpinnerRing {
        id: ring
        anchors.fill: parent
        color: spinner.color
        lineWidth: Math.max(2, spinner.size / 8)
    }
    Timer {
        interval: 250
        repeat: true
        running: spinner.running
        onTriggered: ring.rotation = (ring.rotation + 45) % 360
    }
}
