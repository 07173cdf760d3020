// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// Where playback is, what is buffered and which stretches the subtitle maker has made lines
// for. A press seeks to where it lands; a drag moves the thumb and seeks where it is let go, past
// either end to that end. Nothing seeks before the duration is known.
Item {
    id: bar
    property real position
    property real duration
    // How much is buffered ahead of the position, in ms.
    property real buffered
    // The maker's ready stretches: [{start, end}] in ms.
    property var ranges: []
    // The fraction under the pointer while dragging, else −1.
    property real _drag: -1
    readonly property bool dragging: drag.active
    signal seek(real ms)

    implicitHeight: 32
    Accessible.role: Accessible.Slider
    Accessible.name: "Seek"
    Accessible.description: Widgets.fmtDur(position) + " of " + Widgets.fmtDur(duration)

    function seekTo(fraction: real) {
        if (duration <= 0)
            return;
        seek(Math.round(duration * Math.max(0, Math.min(1, fraction))));
    }

    SeekPainter {
        id: painter
        objectName: "seekPainter"
        anchors.fill: parent
        position: bar.position
        duration: bar.duration
        buffered: bar.buffered
        ranges: bar.ranges
        drag: bar._drag
        active: hover.hovered || bar.dragging
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        gesturePolicy: TapHandler.DragThreshold
        onPressedChanged: {
            if (pressed)
                bar.seekTo(painter.fractionAt(point.position.x));
        }
    }
    DragHandler {
        id: drag
        target: null
        yAxis.enabled: false
        onActiveChanged: {
            if (active) {
                bar._drag = Math.max(0, Math.min(1, painter.fractionAt(centroid.position.x)));
            } else {
                bar.seekTo(Math.max(0, bar._drag));
                bar._drag = -1;
            }
        }
        onCentroidChanged: {
            if (active)
                bar._drag = Math.max(0, Math.min(1, painter.fractionAt(centroid.position.x)));
        }
    }
}
