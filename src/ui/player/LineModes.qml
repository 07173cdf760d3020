// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// Which of the two lines show: the target language's (by its abbreviation, such as DE), both,
// the English one or none. One is always chosen; `mode` is a PlayerSession.SubMode.
Segments {
    id: modes
    property string abbr
    property int mode
    signal modeChosen(int mode)

    x: 0
    width: 4 * 76 + 8
    labels: [abbr, abbr + " + EN", "EN", "Off"]
    current: mode
    onChosen: index => modes.modeChosen(index)
}
