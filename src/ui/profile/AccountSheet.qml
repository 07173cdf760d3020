// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// Signing in, making an account, codes and new passwords, in a sheet from the bottom of the
// window. Closing it in any way forgets what was typed.
BottomSheet {
    id: sheet
    property bool signUp
    readonly property AccountSheetController controller: (loader().item as SignInForm)?.controller ?? null

    function openWith(signUp) {
        sheet.signUp = signUp;
        open();
    }

    maxWidth: 520
    topPadding: 12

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
