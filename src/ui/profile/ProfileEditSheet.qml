// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Mirsa

// The profile edit sheet, from the bottom of the window. What is typed lives only while it is
// open: closing it without Save forgets it.
Popup {
    id: sheet
    property string profileId
    readonly property ProfileEditor editor: (loader().item as ProfileEditForm)?.editor ?? null

    // An empty id makes a new profile.
    function openFor(id) {
        profileId = id;
        open();
    }

    parent: Overlay.overlay
    modal: true
    focus: true
    ModalFocus {
        popup: sheet
        name: sheet.editor?.heading ?? ""
    }
    width: Math.min(parent?.width ?? 0, 560)
    x: ((parent?.width ?? 0) - width) / 2
    // Follows the content as it loads and grows (a status line, an error), above the keyboard.
    height: Math.min(implicitHeight, (parent?.height ?? 0) - Qt.inputMethod.keyboardRectangle.height)
    y: (parent?.height ?? 0) - height - Qt.inputMethod.keyboardRectangle.height
    padding: 24
    background: Rectangle {
        color: Theme.surface
        border.color: Theme.line
        radius: 20
    }
    // The style's dimming is lighter than this dark page; darken instead.
    Overlay.modal: Rectangle {
        color: "#99000000"
    }

    // The form is made afresh each time the sheet opens, for the profile it opens for.
    contentItem: Loader {
        active: sheet.visible
    }
    onAboutToShow: loader().setSource("ProfileEditForm.qml", { profileId: sheet.profileId })
    function loader(): Loader {
        return sheet.contentItem as Loader;
    }
    Connections {
        target: sheet.loader().item as ProfileEditForm
        function onDone() {
            sheet.close();
        }
        function onDeleteAsked() {
            confirmDelete.open();
        }
    }
    // A profile goes with all it learned: asked first.
    ConfirmDialog {
        id: confirmDelete
        objectName: "confirmDeleteProfile"
        text: sheet.editor?.deleteQuestion ?? ""
        action: "Delete"
        onAccepted: sheet.editor?.deleteProfile()
    }
}
