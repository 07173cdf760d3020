// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Templates as T
import Mirsa

// The app's one page stack: a page slides in from the side it is pushed from, and out again.
// Escape and the mouse's back button leave a pushed page, if it agrees (Nav.back); under the
// first page Escape goes on to whatever else wants it. Leaving a page gives the keyboard back
// to what had it on the page below.
T.StackView {
    id: stack
    // The item that last had the keyboard on each page, by depth.
    property var focused: []

    Connections {
        target: stack.Window.window
        function onActiveFocusItemChanged() {
            for (let i = stack.Window.activeFocusItem; i; i = i.parent) {
                if (i === stack.currentItem) {
                    stack.focused[stack.depth - 1] = stack.Window.activeFocusItem;
                    return;
                }
            }
        }
    }
    // Once the stack has given the page below its focus, which would take it from the item;
    // only where the item is still on screen, so that the page does not jump to it.
    onDepthChanged: {
        const back = focused[depth - 1];
        focused.length = depth;
        Qt.callLater(() => Widgets.giveFocusBack(back ?? null));
    }

    Keys.onEscapePressed: event => {
        event.accepted = depth > 1;
        if (event.accepted)
            Nav.back();
    }
    TapHandler {
        acceptedButtons: Qt.BackButton
        onTapped: Nav.back()
    }

    component Slide: XAnimator {
        duration: 300
        easing.type: Easing.OutCubic
    }

    pushEnter: Transition {
        Slide {
            from: stack.width
            to: 0
        }
    }
    pushExit: Transition {
        Slide {
            from: 0
            to: -stack.width / 3
        }
    }
    popEnter: Transition {
        Slide {
            from: -stack.width / 3
            to: 0
        }
    }
    popExit: Transition {
        Slide {
            from: 0
            to: stack.width
        }
    }
    replaceEnter: pushEnter
    replaceExit: pushExit
}
