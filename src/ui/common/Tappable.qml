// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// Anything that does one thing when chosen: a tap or a click, Enter or Space while it has the
// keyboard, or a screen reader's press. It takes Tab, shows the focus ring and is a button to a
// screen reader unless it says otherwise; `Accessible.name` says what it does.
Rectangle {
    id: control
    readonly property bool hovered: hover.hovered
    readonly property bool pressed: tap.pressed
    signal clicked

    color: "transparent"
    activeFocusOnTab: enabled
    Keys.onSpacePressed: event => control.press(event)
    Keys.onReturnPressed: event => control.press(event)
    Keys.onEnterPressed: event => control.press(event)
    Accessible.role: Accessible.Button
    Accessible.focusable: true
    Accessible.onPressAction: control.clicked()

    // Held keys repeat; one press is one click.
    function press(event: KeyEvent) {
        if (!event.isAutoRepeat)
            clicked();
    }

    FocusRing {}
    TapHandler {
        id: tap
        onTapped: control.clicked()
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
}
