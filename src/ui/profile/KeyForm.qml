// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mirsa

// What the key dialog asks: the key saved so far, and the field for the new one.
ColumnLayout {
    id: form
    // What the field is for, said to a screen reader: the dialog's title.
    required property string name
    required property bool saved
    required property string masked
    required property string hint
    required property bool revealed
    property alias text: field.text
    signal revealFlipped
    signal submitted

    function focusField() {
        field.forceActiveFocus();
    }

    spacing: 8
    BodyText {
        visible: form.saved
        Layout.fillWidth: true
        text: "Saved: " + form.masked
        size: 12
        color: Theme.mutedText
    }
    RowLayout {
        Layout.fillWidth: true
        SheetField {
            id: field
            objectName: "keyField"
            Accessible.name: form.name
            Layout.fillWidth: true
            placeholderText: form.hint
            echoMode: form.revealed ? TextInput.Normal : TextInput.Password
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhSensitiveData
            onAccepted: form.submitted()
        }
        RevealToggle {
            shown: form.revealed
            onClicked: form.revealFlipped()
        }
    }
}
