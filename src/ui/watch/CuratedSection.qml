// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// One of the two curated rows of the Watch tab: titles made in the language, or family titles
// often dubbed into it.
TitleRowSection {
    id: row
    required property HomeController controller
    required property bool dubbed

    objectName: dubbed ? "dubRow" : "madeRow"
    title: dubbed ? "Dubbed favourites" : controller.madeTitle
    subtitle: dubbed ? controller.dubSubtitle : controller.madeSubtitle
    loading: !controller.rowsLoaded
    titles: dubbed ? controller.dub : controller.made
    dub: dubbed
    unreachable: dubbed ? controller.dubUnreachable : controller.madeUnreachable
    onRetry: controller.retryRows()
}
