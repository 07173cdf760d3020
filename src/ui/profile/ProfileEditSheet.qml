// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import QtQuick.Layouts
import Mirsa

// The profile edit sheet, from the bottom of the window. What is typed lives only while it is
// open: closing it without Save forgets it.
Popup {
    id: sheet
    property string profileId
    readonly property ProfileEditor editor: form.item ? form.item.profileEditor : null

    // An empty id makes a new profile.
    function openFor(id) {
        profileId = id;
        open();
    }

    parent: Overlay.overlay
    modal: true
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

    contentItem: Loader {
        id: form
        active: sheet.visible
        sourceComponent: ColumnLayout {
            readonly property ProfileEditor profileEditor: editor
            spacing: 10

            ProfileEditor {
                id: editor
                profileId: sheet.profileId
                onFinished: sheet.close()
            }
            FileDialog {
                id: picker
                title: "Choose a photo"
                nameFilters: editor.imageFilters
                onAccepted: editor.pickPhoto(selectedFile)
            }

            DisplayText {
                text: editor.heading
                size: 20
            }
            RowLayout {
                spacing: 16
                ProfilePic {
                    objectName: "editPreview"
                    size: 76
                    radius: 24
                    name: editor.name.trim()
                    colorNumber: editor.colorNumber
                    avatar: editor.picture
                }
                Column {
                    spacing: 8
                    Row {
                        spacing: 8
                        Button {
                            text: editor.photoButton
                            flat: true
                            background: Rectangle {
                                radius: 8
                                color: "transparent"
                                border.color: Theme.line
                            }
                            onClicked: picker.open()
                        }
                        Button {
                            visible: editor.picture !== ""
                            text: "Remove"
                            flat: true
                            onClicked: editor.picture = ""
                        }
                    }
                    Row {
                        spacing: 10
                        Repeater {
                            model: 5
                            delegate: Rectangle {
                                required property int index
                                objectName: "colour" + index
                                width: 24
                                height: 24
                                radius: 12
                                color: Widgets.profileColor(index)
                                border.width: 2
                                border.color: editor.colorNumber === index ? Theme.text : "transparent"
                                TapHandler {
                                    onTapped: editor.colorNumber = index
                                }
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
            TextField {
                objectName: "nameField"
                Layout.fillWidth: true
                text: editor.name
                onTextEdited: editor.name = text
            }
            BodyText {
                text: "AIOStreams manifest link"
                size: 12
                color: Theme.mutedText
            }
            TextField {
                objectName: "linkField"
                Layout.fillWidth: true
                text: editor.link
                placeholderText: "https://…/manifest.json"
                echoMode: TextInput.Password
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhSensitiveData
                onTextEdited: editor.link = text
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
                visible: editor.status !== ""
                Layout.fillWidth: true
                text: editor.status
                size: 13
                color: editor.statusGood ? Theme.good : Theme.pink
                wrapMode: Text.Wrap
            }
            RowLayout {
                Layout.fillWidth: true
                Button {
                    visible: editor.canDelete
                    text: "Delete profile"
                    flat: true
                    Material.foreground: Theme.pink
                    onClicked: editor.deleteProfile()
                }
                Item {
                    Layout.fillWidth: true
                }
                AccentButton {
                    objectName: "saveProfile"
                    text: editor.saveButton
                    enabled: !editor.checking
                    onClicked: editor.save()
                }
            }
        }
    }
}
