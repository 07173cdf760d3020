// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// One TMDB shelf of the Watch tab, with the way to its full page; no space at all when the
// shelf came back empty.
TitleRowSection {
    id: row
    required property ShelfRow shelf

    visible: !shelf.hidden
    height: visible ? implicitHeight : 0
    title: shelf.title
    loading: shelf.loading
    message: shelf.error
    titles: shelf.items
    PillButton {
        visible: !row.shelf.loading && row.shelf.error === ""
        text: "See all"
        Accessible.name: "See all " + row.shelf.title
        filled: false
        onClicked: Nav.openShelf(row.shelf)
    }
}
