// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Mirsa

// A modal sheet from the bottom of the window, as tall as its content needs, drawn at the
// big-screen scale like the page under it. Escape, a tap outside or dragging it down by its
// handle (or any part of it that is not a control) closes it; while it is open
// the keyboard stays inside it, and when it closes the keyboard goes back to `opener`.
// ask() opens it and gives a promise that settles with `result` once it has closed.
Popup {
    id: sheet
    property real maxWidth: 560
    // Whoever opened the sheet, to get the keyboard back.
    property Item opener
    property var result
    property var _settle: null

    function ask(): var {
        return new Promise(resolve => {
            sheet._settle = resolve;
            sheet.open();
        });
    }

    parent: Overlay.overlay
    modal: true
    focus: true
    scale: Widgets.drawScale
    transformOrigin: Popup.Bottom
    // Shown and gone at once: the style's transitions scale the sheet (undoing the big-screen
    // scale), and a modal popup takes every press until its exit has played out, so a click
    // made just after Escape went nowhere.
    enter: Transition {}
    exit: Transition {}
    readonly property real areaWidth: (parent?.width ?? 0) / scale
    readonly property real areaHeight: ((parent?.height ?? 0) - Qt.inputMethod.keyboardRectangle.height) / scale
    width: Math.min(areaWidth, maxWidth)
    x: ((parent?.width ?? 0) - width) / 2
    // Follows the content as it loads and grows (a status line, an error), above the keyboard.
    height: Math.min(implicitHeight, areaHeight)
    y: (parent?.height ?? 0) - Qt.inputMethod.keyboardRectangle.height - height
    padding: 24
    background: Rectangle {
        color: Theme.surface
        border.color: Theme.line
        radius: 20
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 8
            width: 36
            height: 4
            radius: 2
            color: Theme.line
        }
        DragHandler {
            objectName: "sheetDrag"
            target: null
            xAxis.enabled: false
            onActiveChanged: {
                if (!active && translation.y > 80)
                    sheet.close();
            }
        }
    }
    // The style's dimming is lighter than this dark page; darken instead.
    Overlay.modal: Rectangle {
        color: "#99000000"
    }

    onClosed: {
        opener?.forceActiveFocus();
        const settle = _settle;
        _settle = null;
        if (settle)
            settle(result);
    }
}
