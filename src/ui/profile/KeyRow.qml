// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Mirsa

// One service setting: whether its key is saved, and a dialog to change it. A saved key is
// shown masked unless the learner asks to see it.
Rectangle {
    id: row
    required property string title
    required property string subtitle
    required property string hint
    required property string value
    required property string masked
    required property bool saved
    required property string button
    property bool revealed: false
    signal saveRequested(string text)
    // A changed key starts hidden again.
    onValueChanged: revealed = false

    objectName: "keyRow:" + title
    implicitHeight: layout.implicitHeight + 28
    radius: 16
    color: Theme.surface

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 10
        spacing: 12
        Rectangle {
            objectName: "keyDot"
            width: 10
            height: 10
            radius: 5
            color: row.saved ? Theme.good : Theme.outline
        }
        Column {
            Layout.fillWidth: true
            spacing: 2
            BodyText {
                width: parent.width
                text: row.title
                weight: Font.DemiBold
                elide: Text.ElideRight
            }
            BodyText {
                width: parent.width
                text: row.subtitle
                size: 12
                color: Theme.mutedText
                wrapMode: Text.Wrap
            }
            RowLayout {
                visible: row.saved
                width: parent.width
                spacing: 2
                BodyText {
                    objectName: "shownKey"
                    Layout.fillWidth: true
                    text: row.revealed ? row.value : row.masked
                    size: 12
                    color: Theme.secondaryText
                    elide: Text.ElideMiddle
                }
                RevealToggle {
                    objectName: "revealKey"
                    shown: row.revealed
                    onClicked: row.revealed = !row.revealed
                }
            }
        }
        PillButton {
            filled: false
            text: row.button
            Accessible.name: (row.saved ? "Change " : "Add ") + row.title + " key"
            onClicked: dialog.open()
        }
    }

    ModalDialog {
        id: dialog
        objectName: "keyDialog"
        property bool revealed: false
        width: Math.min((parent?.width ?? 0) - 40, 600)
        title: row.title
        onAboutToShow: {
            const form = dialog.contentItem as KeyForm;
            form.text = row.value;
            revealed = false;
            form.focusField();
        }
        onAccepted: row.saveRequested((dialog.contentItem as KeyForm).text)

        contentItem: KeyForm {
            name: row.title
            saved: row.saved
            masked: row.masked
            hint: row.hint
            revealed: dialog.revealed
            onRevealFlipped: dialog.revealed = !dialog.revealed
            onSubmitted: dialog.accept()
        }
        footer: DialogActions {
            dialog: dialog
            action: "Save"
        }
    }
}
