// SPDX-License-Identifier: GPL-3.0-or-later
pragma Singleton
import QtQuick
import QtQuick.Templates as T
import Mirsa

// Full pages go over the shell on the app's one page stack, each opened by an operation of its
// own whose arguments are the page's required properties. A page is pushed by its address, so
// its types and imports load only when it is first opened; its address is written here, once.
QtObject {
    property T.StackView stack

    // One TMDB shelf, page after page.
    function openShelf(shelf: ShelfRow) {
        stack.push(Qt.resolvedUrl("../watch/ShelfScreen.qml"), { shelf: shelf });
    }
    // The free title search; once, however often it is asked for.
    function openSearch() {
        if (stack.currentItem?.objectName !== "titleSearch")
            stack.push(Qt.resolvedUrl("../search/TitleSearch.qml"));
    }
    // The title screen of one film or series.
    function openTitle(meta: meta) {
        stack.push(Qt.resolvedUrl("../title/TitleScreen.qml"), { meta: meta });
    }
    // The player for one title, episode or audio item; `replace` puts it in place of the page
    // on top (the player it replaces closes).
    function openPlayer(args: playerArgs, replace: bool) {
        const page = Qt.resolvedUrl("../player/PlayerScreen.qml");
        if (replace)
            stack.replace(page, { args: args });
        else
            stack.push(page, { args: args });
    }
    // Back to the tabs, whatever pages are over them.
    function home() {
        stack.pop(null);
    }
    // Leaves the page on top, unless it refuses: a page with a tryClose() that says no goes its
    // own way out (the player asks its question first).
    function back() {
        if (stack.depth <= 1)
            return;
        const page = stack.currentItem;
        const tryClose = Reflect.get(page, "tryClose");
        if (typeof tryClose === "function" && !tryClose.call(page))
            return;
        stack.pop();
    }
}
