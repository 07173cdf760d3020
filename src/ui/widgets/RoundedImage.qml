// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Qt5Compat.GraphicalEffects

// A picture cropped to fill its box, with the box's rounded corners; hidden until it is
// decoded, so whatever lies under it shows while it loads or when it fails.
Image {
    id: image
    property real radius
    fillMode: Image.PreserveAspectCrop
    asynchronous: true
    visible: status === Image.Ready
    layer.enabled: visible && radius > 0
    layer.effect: OpacityMask {
        maskSource: Rectangle {
            width: image.width
            height: image.height
            radius: image.radius
        }
    }
}
