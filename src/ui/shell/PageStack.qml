// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Templates as T
import Mirsa

// The app's one page stack: a page slides in from the side it is pushed from, and out again.
// Escape and the mouse's back button leave a pushed page, if it agrees (Nav.back); under the
// first page Escape goes on to whatever else wants it.
T.StackView {
    id: stack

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
