// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Mirsa

// What the sign-in sheet shows while it is open.
ColumnLayout {
    id: form
    // Opens on making an account rather than signing in.
    required property bool signUp
    readonly property AccountSheetController controller: ctl
    // Signed in: the sheet closes.
    signal done
    readonly property bool asksCode: ctl.mode === AccountSheetController.Code || ctl.mode === AccountSheetController.Reset
    spacing: 10

    AccountSheetController {
        id: ctl
        onFinished: form.done()
        Component.onCompleted: mode = form.signUp ? AccountSheetController.SignUp : AccountSheetController.SignIn
    }

    Rectangle {
        Layout.alignment: Qt.AlignHCenter
        Layout.bottomMargin: 8
        width: 36
        height: 4
        radius: 2
        color: Theme.line
    }
    DisplayText {
        Layout.fillWidth: true
        text: ctl.title
        size: 22
        wrapMode: Text.Wrap
    }
    BodyText {
        Layout.fillWidth: true
        text: ctl.lead
        color: Theme.secondaryText
        wrapMode: Text.Wrap
    }

    BodyText {
        visible: nameField.visible
        text: "Name"
        size: 12
        color: Theme.mutedText
    }
    SheetField {
        id: nameField
        objectName: "nameField"
        Accessible.name: "Name"
        visible: ctl.mode === AccountSheetController.SignUp
        Layout.fillWidth: true
        text: ctl.name
        onTextEdited: ctl.name = text
        onAccepted: emailField.forceActiveFocus()
    }
    BodyText {
        visible: emailField.visible
        text: "Email"
        size: 12
        color: Theme.mutedText
    }
    SheetField {
        id: emailField
        objectName: "emailField"
        Accessible.name: "Email"
        visible: !form.asksCode
        Layout.fillWidth: true
        text: ctl.email
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
        onTextEdited: ctl.email = text
        onAccepted: passwordField.forceActiveFocus()
    }
    BodyText {
        visible: codeField.visible
        text: "6-digit code"
        size: 12
        color: Theme.mutedText
    }
    SheetField {
        id: codeField
        objectName: "codeField"
        Accessible.name: "6-digit code"
        visible: form.asksCode
        Layout.fillWidth: true
        text: ctl.code
        maximumLength: 6
        horizontalAlignment: TextInput.AlignHCenter
        font.pixelSize: 28
        font.letterSpacing: 10
        inputMethodHints: Qt.ImhDigitsOnly
        onTextEdited: ctl.code = text
    }
    BodyText {
        visible: passwordField.visible
        text: ctl.passwordLabel
        size: 12
        color: Theme.mutedText
    }
    SheetField {
        id: passwordField
        objectName: "passwordField"
        Accessible.name: ctl.passwordLabel
        visible: ctl.mode !== AccountSheetController.Code
        Layout.fillWidth: true
        text: ctl.password
        echoMode: TextInput.Password
        inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
        onTextEdited: ctl.password = text
        onAccepted: ctl.submit()
    }
    BodyText {
        visible: ctl.mode === AccountSheetController.SignUp
        Layout.fillWidth: true
        text: "At least 8 characters. Or leave it empty to sign in with emailed codes."
        size: 12
        color: Theme.mutedText
        wrapMode: Text.Wrap
        maximumLineCount: 2
    }
    BodyText {
        objectName: "sheetError"
        visible: ctl.error !== ""
        Layout.fillWidth: true
        text: ctl.error
        color: Theme.error
        wrapMode: Text.Wrap
    }

    AccentButton {
        objectName: "sheetButton"
        Layout.fillWidth: true
        Layout.topMargin: 4
        enabled: !ctl.busy
        text: ctl.busy ? "" : ctl.button
        onClicked: ctl.submit()
        Spinner {
            anchors.centerIn: parent
            visible: ctl.busy
            size: 24
            // The label's colour on the disabled button.
            color: Theme.mutedText
        }
    }

    // The text buttons, centred on one row.
    Row {
        Layout.alignment: Qt.AlignHCenter
        visible: ctl.mode === AccountSheetController.SignIn
        PillButton {
            filled: false
            text: "Email me a code instead"
            enabled: ctl.canUseEmail
            onClicked: ctl.codeInstead()
        }
        PillButton {
            filled: false
            text: "Forgot password?"
            enabled: ctl.canUseEmail
            onClicked: ctl.forgot()
        }
        PillButton {
            filled: false
            text: "Make an account"
            onClicked: ctl.mode = AccountSheetController.SignUp
        }
    }
    PillButton {
        Layout.alignment: Qt.AlignHCenter
        visible: ctl.mode === AccountSheetController.SignUp
        filled: false
        text: "I have an account"
        onClicked: ctl.mode = AccountSheetController.SignIn
    }
    PillButton {
        Layout.alignment: Qt.AlignHCenter
        visible: form.asksCode
        filled: false
        text: "Use a different email"
        onClicked: ctl.differentEmail()
    }
}
