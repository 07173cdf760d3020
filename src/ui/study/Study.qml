// SPDX-License-Identifier: GPL-3.0-or-later
pragma Singleton
import QtQuick

// The word sheet, opened from anywhere study text is shown. (Without `import Mirsa`: two of the
// module's singletons importing it make a cycle.)
QtObject {
    // Opens the sheet of `word` (normalised) as it was `seen`, in language `lang` (an id), with
    // `freq` a WordList or null, `origin` naming where it was met and `context2` the line or
    // sentence around it (empty: no translation panel). The promise settles once the sheet has
    // closed; the keyboard then goes back to `opener`.
    function showWordSheet(opener: Item, freq: var, word: string, lang: string, seen: string,
                           origin: string, context2: string): var {
        const made = Qt.createComponent("WordSheet.qml").createObject(opener, {
            opener: opener,
            freq: freq,
            word: word,
            lang: lang,
            seen: seen,
            origin: origin,
            context2: context2 ?? ""
        });
        return made.ask().then(result => {
            made.destroy();
            return result;
        });
    }
}
