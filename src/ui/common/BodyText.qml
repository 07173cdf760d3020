// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// Every other text.
PlainText {
    property real size: 14
    property int weight: Font.Normal
    font: Theme.body(size, weight)
    color: Theme.text
}
