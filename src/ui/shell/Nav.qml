// SPDX-License-Identifier: GPL-3.0-or-later
pragma Singleton
import QtQuick
import QtQuick.Templates as T
import Mirsa

// Full pages go over the shell on the app's one page stack, each opened by an operation of its
// own whose arguments are the page's required properties. A page is pushed by its address, so
// its types and imports load only when it is first opened; its address is written here, once.
// A page may guard its leaving with a function closeGuard(), giving true to leave, false to
// stay, or a promise of either (to ask first, or to finish something); Back, Escape, the mouse's
// back button and choosing a tab all go through it.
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
    // A book in the reader: `key` names its level and its place, `loader` gives its paragraphs.
    function openReader(key: string, title: string, langId: string, loader: BookLoader) {
        stack.push(Qt.resolvedUrl("../read/ReaderScreen.qml"),
                   { key: key, title: title, langId: langId, loader: loader });
    }
    // One show's episodes; `langId` is the language it was chosen in.
    function openPodcast(podcast: podcastTile, langId: string) {
        stack.push(Qt.resolvedUrl("../listen/PodcastScreen.qml"), { podcast: podcast, langId: langId });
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
    // Back to the tabs, whatever pages are over them; then `after`, once the page on top let go.
    function home(after) {
        if (stack.depth <= 1) {
            after?.();
            return;
        }
        leave(() => {
            stack.pop(null);
            after?.();
        });
    }
    // Leaves the page on top.
    function back() {
        if (stack.depth > 1)
            leave(() => stack.pop());
    }
    // Runs `go` when the page on top agrees to leave, at once when it has no guard, and not at
    // all when it is no longer on top by the time it agrees.
    function leave(go) {
        const page = stack.currentItem;
        const guard = page["closeGuard"];
        if (typeof guard !== "function") {
            go();
            return;
        }
        Promise.resolve(guard.call(page)).then(agreed => {
            if (agreed && stack.currentItem === page)
                go();
        });
    }
}
