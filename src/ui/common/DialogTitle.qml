// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// A dialog's title in the style's place and size, as plain text like every other text:
// `header: DialogTitle { text: dialog.title }`.
BodyText {
    visible: text !== ""
    size: 16
    weight: Font.Bold
    padding: 24
    bottomPadding: 0
    elide: Text.ElideRight
}
