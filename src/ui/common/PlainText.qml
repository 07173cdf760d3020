// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// The one text item every view's text is drawn with. Titles, names and descriptions come from
// add-ons, TMDB, feeds and indexers: shown as written, never read as markup, so a title cannot
// restyle the page or make it fetch an image. A screen reader reads it as static text, except
// where a control says the same in its own name.
Text {
    textFormat: Text.PlainText
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
