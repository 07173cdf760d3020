// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Templates as T
import Mirsa

// The keyboard of a modal popup (`ModalFocus { popup: sheet }` inside it): the popup takes it
// when it opens, so Tab stays inside and Escape closes it; takes it back when something behind
// it gets it; and gives it back to whoever had it before once the popup closes. It also names
// the popup for a screen reader, by its title.
QtObject {
    id: keeper
    required property T.Popup popup
    // The last item outside this popup that had the keyboard while it was closed, and the one
    // that had it when it opened: closing gives the keyboard to the page first, which is not it.
    property Item lastFocus
    property Item opener
    // Where the keyboard goes back to when the popup knows better than the last focus.
    property Item returnTo
    // A popup made on demand opens at once: the keyboard is where it was when it was made.
    Component.onCompleted: lastFocus = window?.activeFocusItem ?? null
    // Typed loosely: a view made by C++ is a window but not a QML Window.
    readonly property var window: (popup.parent as Item)?.Window.window ?? null
    // What the popup shows on the window's overlay, whatever item it is placed by.
    readonly property Item shown: popup.background?.parent ?? null
    property string name

    onNameChanged: nameIt()
    onShownChanged: nameIt()
    // The popup itself takes no Accessible properties; what it shows does.
    function nameIt() {
        if (shown) {
            shown.Accessible.role = Accessible.Dialog;
            shown.Accessible.name = name;
        }
    }

    // The popup on the overlay that holds the item; null for an item behind every popup.
    function popupOf(item: Item): Item {
        for (let i = item; i; i = i.parent)
            if (i.parent === shown?.parent)
                return i;
        return null;
    }

    readonly property Connections popupEvents: Connections {
        target: keeper.popup
        function onAboutToShow() {
            keeper.opener = keeper.returnTo ?? keeper.lastFocus;
            if (!keeper.popupOf(keeper.window?.activeFocusItem ?? null))
                keeper.popup.forceActiveFocus();
        }
        function onClosed() {
            Widgets.giveFocusBack(keeper.opener);
        }
    }
    readonly property Connections windowEvents: Connections {
        target: keeper.window
        function onActiveFocusItemChanged() {
            const item = keeper.window.activeFocusItem;
            const holder = keeper.popupOf(item);
            if (!keeper.popup.visible) {
                if (item && holder !== keeper.shown)
                    keeper.lastFocus = item;
            } else if (keeper.popup.opened && item && !holder) {
                keeper.popup.forceActiveFocus();
            }
        }
    }
}
