// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Mirsa

// A main action: filled with the accent, its label dark like the theme's text on colour.
Button {
    id: control
    highlighted: true
    contentItem: BodyText {
        text: control.text
        size: 14
        weight: Font.DemiBold
        color: control.enabled ? Theme.background : Theme.mutedText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
