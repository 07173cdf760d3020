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
    // Shown and gone at once, like the sheets: the style's transitions scale the dialog.
    enter: Transition {}
    exit: Transition {}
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
