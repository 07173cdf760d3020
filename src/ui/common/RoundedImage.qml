// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// A picture cropped to fill its box, with the box's rounded corners; hidden until it is
// decoded, so whatever lies under it shows while it loads or when it fails. The corners are cut
// while the picture's own texture is drawn, so no picture needs a layer of its own.
Item {
    id: box
    property real radius
    property alias source: picture.source
    property alias sourceSize: picture.sourceSize
    readonly property alias status: picture.status

    Image {
        id: picture
        anchors.fill: parent
        // Made as large as it is drawn on this screen.
        sourceSize: {
            const k = Widgets.drawScale * Screen.devicePixelRatio;
            return Qt.size(Math.ceil(box.width * k), Math.ceil(box.height * k));
        }
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        visible: false
    }
    ShaderEffect {
        anchors.fill: parent
        visible: picture.status === Image.Ready
        readonly property Image source: picture
        readonly property size box: Qt.size(width, height)
        readonly property real radius: Math.min(box.radius, width / 2, height / 2)
        // The part of the picture the box shows: cropped to fill, centred.
        readonly property rect crop: {
            const w = picture.paintedWidth > 0 ? Math.min(1, width / picture.paintedWidth) : 1;
            const h = picture.paintedHeight > 0 ? Math.min(1, height / picture.paintedHeight) : 1;
            return Qt.rect((1 - w) / 2, (1 - h) / 2, w, h);
        }
        fragmentShader: "shaders/rounded_image.frag.qsb"
    }
}
