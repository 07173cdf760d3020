// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Qt5Compat.GraphicalEffects
import Mirsa

// The artwork behind the audio page, stretched over it and blurred out of recognition. A copy
// decoded 64 pixels wide is blurred once into a texture of that size, which is then stretched:
// the blur costs a few thousand pixels instead of the window's, and nothing is blurred again
// while the page redraws around it.
Item {
    id: backdrop
    // The artwork's address; "" for none.
    property string source
    readonly property bool shown: art.status === Image.Ready

    Item {
        id: small
        // The blur of the page's size (σ 60 at about 1300 wide) scaled to this copy.
        width: 64
        height: 64
        visible: false
        Image {
            id: art
            anchors.fill: parent
            source: backdrop.source ? Widgets.posterImage(backdrop.source, small.width) : ""
            sourceSize.width: small.width
            sourceSize.height: small.height
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            visible: false
        }
        GaussianBlur {
            anchors.fill: parent
            source: art
            radius: 9
            samples: 19
            deviation: 3
        }
    }
    ShaderEffectSource {
        objectName: "audioBackdrop"
        anchors.fill: parent
        sourceItem: small
        visible: backdrop.shown
        opacity: 0.55
        smooth: true
    }
}
