// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// Enlarges the whole interface on wide windows: the content is laid out at W/s × H/s and drawn
// s times larger, so text and vectors stay sharp.
Item {
    id: big
    default property alias content: box.data
    readonly property real factor: {
        if (!isFinite(width) || !isFinite(height))
            return 1;
        const s = Math.min(1.8, Math.max(1.0, width / 1500));
        return s < 1.04 ? 1 : s;
    }
    // The box the content sees, in its own logical pixels.
    readonly property Item box: box

    Binding {
        target: Widgets
        property: "drawScale"
        value: big.factor
    }

    Item {
        id: box
        width: big.width / big.factor
        height: big.height / big.factor
        scale: big.factor
        transformOrigin: Item.TopLeft
    }
}
