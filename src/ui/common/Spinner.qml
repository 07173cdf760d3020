// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// A small accent ring that turns while something is under way; it stays crisp at 16 px where
// the style's indicator does not.
Item {
    id: spinner
    property real size: 18
    property bool running: visible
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
            ctx.strokeStyle = Theme.accent;
            ctx.beginPath();
            ctx.arc(width / 2, height / 2, (Math.min(width, height) - line) / 2, 0, 1.5 * Math.PI);
            ctx.stroke();
        }
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
            running: spinner.running
        }
    }
}
