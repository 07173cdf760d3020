// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// Whether the window holding `item` has shown a frame yet. Views make what lies beyond their
// edges only from then on (`cacheBuffer: firstFrame.shown ? 400 : 0`), so the window's first
// frame waits only for what it shows.
QtObject {
    id: watch
    required property Item item
    property bool shown: false

    readonly property Connections swaps: Connections {
        target: watch.shown ? null : watch.item.Window.window
        function onFrameSwapped() {
            watch.shown = true;
        }
    }
}
