// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// A tab whose screen is still to come: its name, and nothing that pretends to work.
Item {
    property string title

    DisplayText {
        anchors.centerIn: parent
        text: parent.title
        size: 26
        color: Theme.mutedText
    }
}
