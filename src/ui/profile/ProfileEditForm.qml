// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Dialogs
import QtQuick.Layouts
import Mirsa

// What the profile edit sheet shows while it is open.
ColumnLayout {
    id: form
    // Empty for a new profile.
    required property string profileId
    readonly property ProfileEditor editor: profileEditor
    // Saved or deleted: the sheet closes.
    signal done
    // The sheet asks before the profile goes.
    signal deleteAsked
    spacing: 10

    ProfileEditor {
        id: profileEditor
        profileId: form.profileId
        onFinished: form.done()
    }
    FileDialog {
        id: picker
        title: "Choose a photo"
        nameFilters: profileEditor.imageFilters
        onAccepted: profileEditor.pickPhoto(selectedFile)
    }

    DisplayText {
        text: profileEditor.heading
        size: 20
    }
    RowLayout {
        spacing: 16
        ProfilePic {
            objectName: "editPreview"
            size: 76
            radius: 24
            name: profileEditor.name.trim()
            colorNumber: profileEditor.colorNumber
            avatar: profileEditor.picture
        }
        Column {
            spacing: 8
            Row {
                spacing: 8
                PillButton {
                    filled: false
                    text: profileEditor.photoButton
                    onClicked: picker.open()
                }
                PillButton {
                    visible: profileEditor.picture !== ""
                    filled: false
                    text: "Remove"
                    onClicked: profileEditor.picture = ""
                }
            }
            Row {
                spacing: 10
                Repeater {
                    model: 5
                    delegate: Tappable {
                        id: swatch
                        required property int index
                        objectName: "colour" + index
                        width: 24
                        height: 24
                        radius: 12
                        color: Widgets.profileColor(index)
                        border.width: 2
                        border.color: profileEditor.colorNumber === index ? Theme.text : "transparent"
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: "Colour " + (index + 1)
                        Accessible.checkable: true
                        Accessible.checked: profileEditor.colorNumber === index
                        onClicked: profileEditor.colorNumber = swatch.index
                    }
                }
            }
        }
    }

    BodyText {
        text: "Name"
        size: 12
        color: Theme.mutedText
    }
    SheetField {
        objectName: "nameField"
        Accessible.name: "Name"
        Layout.fillWidth: true
        text: profileEditor.name
        onTextEdited: profileEditor.name = text
    }
    BodyText {
        text: "AIOStreams manifest link"
        size: 12
        color: Theme.mutedText
    }
    SheetField {
        objectName: "linkField"
        Accessible.name: "AIOStreams manifest link"
        Layout.fillWidth: true
        text: profileEditor.link
        placeholderText: "https://…/manifest.json"
        echoMode: TextInput.Password
        inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhSensitiveData
        onTextEdited: profileEditor.link = text
    }
    BodyText {
        Layout.fillWidth: true
        text: "Your install link from AIOStreams (it works like a password, so it stays on this device)."
        size: 12
        color: Theme.mutedText
        wrapMode: Text.Wrap
    }
    BodyText {
        objectName: "linkStatus"
        visible: profileEditor.status !== ""
        Layout.fillWidth: true
        text: profileEditor.status
        size: 13
        color: profileEditor.statusGood ? Theme.good : Theme.pink
        wrapMode: Text.Wrap
    }
    RowLayout {
        Layout.fillWidth: true
        PillButton {
            visible: profileEditor.canDelete
            filled: false
            tint: Theme.pink
            text: "Delete profile"
            onClicked: form.deleteAsked()
        }
        Item {
            Layout.fillWidth: true
        }
        AccentButton {
            objectName: "saveProfile"
            text: profileEditor.saveButton
            enabled: !profileEditor.checking
            onClicked: profileEditor.save()
        }
    }
}
