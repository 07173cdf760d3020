// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Templates as T
import Mirsa

// The window: the shell under one page stack, enlarged on wide screens, with a message bar.
// It is made from the controls' templates alone: their style loads with the first page or
// dialog that needs it (see useStyle()).
T.ApplicationWindow {
    id: window
    width: 1280
    height: 800
    minimumWidth: 360
    minimumHeight: 480
    visible: true
    title: "mirsa"
    color: Theme.background
    font: Theme.body(14)
    // The shell when start-up made it ahead of the window (makeShellAhead); made here otherwise.
    property Item preparedShell

    Component {
        id: shellComponent
        Shell {}
    }

    BigScreen {
        id: big
        anchors.fill: parent

        PageStack {
            id: stack
            width: big.box.width
            height: big.box.height
            focus: true
            initialItem: window.preparedShell ?? shellComponent
            Component.onCompleted: Nav.stack = stack
        }
    }
    // One made ahead came with a size, which the stack leaves to it: it follows the stack's.
    Binding {
        when: window.preparedShell !== null
        target: window.preparedShell
        property: "width"
        value: stack.width
    }
    Binding {
        when: window.preparedShell !== null
        target: window.preparedShell
        property: "height"
        value: stack.height
    }

    // Quitting from the keyboard is closing the window, so it saves what closing saves.
    Shortcut {
        sequence: "Ctrl+Q"
        onActivated: window.close()
    }
    Shortcut {
        sequence: "F11"
        onActivated: window.visibility = window.visibility === Window.FullScreen ? Window.Windowed : Window.FullScreen
    }

    MessageBar {
        id: messages
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 88
    }
    Connections {
        target: Messages
        function onShown(text, ms, action) {
            messages.show(text, ms, action);
        }
        function onUpdated(text) {
            messages.text = text;
        }
        function onClosed() {
            messages.close();
        }
    }
    Connections {
        target: messages
        function onActed() {
            Messages.act();
        }
        function onClosedByLearner() {
            Messages.close();
        }
    }
    // Changes that cannot be saved are told when saving starts failing.
    Connections {
        target: App
        function onSaveProblemChanged() {
            if (App.saveProblem.length > 0)
                messages.show(App.saveProblem, 8000);
        }
    }
    // What could not be read at start-up, or cannot be saved from the start, is told once.
    Component.onCompleted: {
        const notes = Array.from(App.startupNotes).concat(App.saveProblem.length > 0 ? [App.saveProblem] : []);
        if (notes.length > 0)
            messages.show(notes.join(" "), 8000);
    }
}
