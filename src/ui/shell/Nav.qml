// SPDX-License-Identifier: GPL-3.0-or-later
pragma Singleton
import QtQuick
import QtQuick.Templates as T

// Full pages (a shelf, the search) go over the shell on the app's one page stack. Pages are
// named by file, so their types load only when one is first opened.
QtObject {
    property T.StackView stack

    function push(file: string, properties: var) {
        stack.push(Qt.resolvedUrl(file), properties);
    }
    function pop() {
        stack.pop();
    }
}
