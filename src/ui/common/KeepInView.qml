// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// Scrolls a page (`KeepInView { flickable: page }` beside it) so that whatever gets the keyboard
// on it is in view, with its focus ring.
QtObject {
    id: keeper
    required property Flickable flickable
    // Typed loosely: a view made by C++ is a window but not a QML Window.
    readonly property var window: flickable.Window.window
    readonly property real margin: 12

    function reveal(item: Item) {
        let inside = false;
        for (let i = item; i && !inside; i = i.parent)
            inside = i === flickable.contentItem;
        if (!inside)
            return;
        const box = item.mapToItem(flickable.contentItem, 0, 0, item.width, item.height);
        const top = box.y - margin;
        const bottom = box.y + box.height + margin;
        const lowest = flickable.originY + Math.max(0, flickable.contentHeight - flickable.height);
        if (top < flickable.contentY)
            flickable.contentY = Math.max(flickable.originY, top);
        else if (bottom > flickable.contentY + flickable.height)
            flickable.contentY = Math.min(lowest, Math.min(top, bottom - flickable.height));
    }

    readonly property Connections focusEvents: Connections {
        target: keeper.window
        // Once the change in hand is done: a sheet that takes the keyboard straight back from
        // the page behind it leaves the page where it is.
        function onActiveFocusItemChanged() {
            const item = keeper.window.activeFocusItem;
            Qt.callLater(() => {
                if (item && item.activeFocus && keeper.flickable.visible)
                    keeper.reveal(item);
            });
        }
    }
}
