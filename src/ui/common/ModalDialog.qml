// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Mirsa

// The app's one modal look: centred on the window, on the surface colour with rounded corners
// and a line-coloured border all round, over the window dimmed to near-black; drawn at the
// big-screen scale like the page under it.
Dialog {
    id: dialog
    parent: Overlay.overlay
    anchors.centerIn: Overlay.overlay
    scale: Widgets.drawScale
    // Centring already allows for the scale, from the top-left corner.
    transformOrigin: Popup.TopLeft
    // Fades, where the style would also scale it and so undo the big-screen scale.
    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
    }
    width: Math.min((parent?.width ?? 0) / scale - 40, 440)
    modal: true
    header: DialogTitle {
        text: dialog.title
    }
    background: Rectangle {
        color: Theme.surface
        border.color: Theme.line
        radius: 16
    }
    // The style's dimming is lighter than this dark page; darken instead.
    Overlay.modal: Rectangle {
        color: "#99000000"
    }
}
