// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// Headings, big numbers and title placeholders.
PlainText {
    property real size: 18
    font: Theme.display(size)
    lineHeight: 1.15
    color: Theme.text
}
