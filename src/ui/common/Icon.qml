// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// One glyph of the bundled icon font, by name.
PlainText {
    property string name
    property real size: 22
    text: Widgets.iconGlyph(name)
    font.family: Theme.iconFamily
    font.pixelSize: size
    color: Theme.text
    // What the icon means is said by the control that shows it.
    Accessible.ignored: true
}
