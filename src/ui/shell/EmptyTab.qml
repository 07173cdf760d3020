// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// A tab whose screen is still to come: its name, and nothing that pretends to work.
Item {
    id: tab
    required property string title

    DisplayText {
        anchors.centerIn: parent
        text: tab.title
        size: 26
        color: Theme.mutedText
    }
}
