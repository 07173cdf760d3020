// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Mirsa

// Four amber bars that dance while something plays and rest, all 4 high, while it does not.
Item {
    id: bars
    property bool active
    // 0 … 1 over 900 ms, again and again while active.
    property real t

    implicitWidth: 4 * 3 + 3 * 2
    implicitHeight: 14
    Accessible.ignored: true

    // Bar i's height at t: 4 while resting, else 4 to 14.
    function barHeight(i: int, t: real): real {
        return active ? 4 + 10 * Math.abs(0.5 * Math.sin(2 * Math.PI * t + 1.7 * i) + 0.5) : 4;
    }

    // Stepped a dozen times a second rather than every frame: each step redraws the window,
    // and a small dancing icon needs no more.
    Timer {
        objectName: "barsAnimation"
        interval: 75
        repeat: true
        running: bars.active
        onTriggered: bars.t = (bars.t + interval / 900) % 1
    }
    Repeater {
        model: 4
        delegate: Rectangle {
            required property int index
            x: index * 5
            width: 3
            height: bars.barHeight(index, bars.t)
            anchors.bottom: parent.bottom
            radius: 2
            color: Theme.accent
        }
    }
}
