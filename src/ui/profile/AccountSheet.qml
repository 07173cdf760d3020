// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Mirsa

// Signing in, making an account, codes and new passwords, in a sheet from the bottom of the
// window. Closing it in any way forgets what was typed.
Popup {
    id: sheet
    property bool signUp
    readonly property AccountSheetController controller: (loader().item as SignInForm)?.controller ?? null

    function openWith(signUp) {
        sheet.signUp = signUp;
        open();
    }

    parent: Overlay.overlay
    modal: true
    focus: true
    ModalFocus {
        popup: sheet
        name: sheet.controller?.title ?? ""
    }
    width: Math.min(parent?.width ?? 0, 520)
    x: ((parent?.width ?? 0) - width) / 2
    // Follows the content as it loads and grows (a status line, an error), above the keyboard.
    height: Math.min(implicitHeight, (parent?.height ?? 0) - Qt.inputMethod.keyboardRectangle.height)
    y: (parent?.height ?? 0) - height - Qt.inputMethod.keyboardRectangle.height
    padding: 24
    topPadding: 12
    background: Rectangle {
        color: Theme.surface
        border.color: Theme.line
        radius: 20
    }
    // The style's dimming is lighter than this dark page; darken instead.
    Overlay.modal: Rectangle {
        color: "#99000000"
    }

    // The form is made afresh each time the sheet opens.
    contentItem: Loader {
        active: sheet.visible
    }
    onAboutToShow: loader().setSource("SignInForm.qml", { signUp: sheet.signUp })
    function loader(): Loader {
        return sheet.contentItem as Loader;
    }
    Connections {
        target: sheet.loader().item as SignInForm
        function onDone() {
            sheet.close();
        }
    }
}
