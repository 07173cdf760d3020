// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// The profile edit sheet, from the bottom of the window. What is typed lives only while it is
// open: closing it without Save forgets it.
BottomSheet {
    id: sheet
    property string profileId
    readonly property ProfileEditor editor: (loader().item as ProfileEditForm)?.editor ?? null

    // An empty id makes a new profile.
    function openFor(id) {
        profileId = id;
        open();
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
