// SPDX-License-Identifier: GPL-3.0-or-later
pragma Singleton
import QtQuick
import QtQuick.Controls

// Full pages (a shelf, the search) go over the shell on the app's one page stack.
QtObject {
    property StackView stack

    function push(component: Component, properties: var) {
        stack.push(component, properties);
    }
    function pop() {
        stack.pop();
    }
}
