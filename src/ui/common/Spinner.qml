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
    onColorChanged: ring.requestPaint()
    implicitWidth: size
    implicitHeight: size

    Canvas {
        id: ring
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d");
            const line = Math.max(2, spinner.size / 8);
            ctx.reset();
            ctx.lineWidth = line;
            ctx.lineCap = "round";
            ctx.strokeStyle = spinner.color;
            ctx.beginPath();
            ctx.arc(width / 2, height / 2, (Math.min(width, height) - line) / 2, 0, 1.5 * Math.PI);
            ctx.stroke();
        }
    }
    Timer {
        interval: 250
        repeat: true
        running: spinner.running
        onTriggered: ring.rotation = (ring.rotation + 45) % 360
    }
}
