// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mirsa

// The active profile's account: an invitation when signed out, the sync state when signed in.
Item {
    id: card
    readonly property AccountCardController controller: ctl
    readonly property AccountSheet sheet: accountSheet
    implicitHeight: ctl.signedIn ? signedInBox.height : invitation.height

    AccountCardController {
        id: ctl
    }
    AccountSheet {
        id: accountSheet
    }

    Rectangle {
        id: signedInBox
        visible: ctl.signedIn
        x: 20
        width: parent.width - 40
        height: signedInRow.implicitHeight + 28
        radius: 18
        color: Theme.surface
        border.color: Theme.line

        RowLayout {
            id: signedInRow
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 6
            spacing: 12
            Icon {
                name: "verified"
                size: 26
                color: Theme.good
            }
            Column {
                Layout.fillWidth: true
                spacing: 2
                BodyText {
                    width: parent.width
                    text: ctl.email
                    weight: Font.Bold
                    elide: Text.ElideRight
                }
                BodyText {
                    objectName: "syncStatus"
                    width: parent.width
                    text: ctl.status
                    size: 12
                    color: Theme.mutedText
                    wrapMode: Text.Wrap
                }
            }
            IconButton {
                objectName: "syncNow"
                enabled: !ctl.syncing
                icon: "sync"
                label: "Sync now"
                onClicked: ctl.syncNow()
            }
            IconButton {
                objectName: "accountMenu"
                icon: "more"
                label: "Account options"
                onClicked: menu.open()
                Menu {
                    id: menu
                    MenuItem {
                        text: "Sign out"
                        onTriggered: ctl.signOut()
                    }
                    MenuItem {
                        text: "Delete account"
                        onTriggered: confirmDelete.open()
                    }
                }
            }
        }
    }

    Rectangle {
        id: invitation
        visible: !ctl.signedIn
        x: 20
        width: parent.width - 40
        height: invitationRow.implicitHeight + 32
        radius: 18
        border.color: Theme.accent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop {
                position: 0
                color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.14)
            }
            GradientStop {
                position: 1
                color: Theme.surface
            }
        }

        RowLayout {
            id: invitationRow
            anchors.fill: parent
            anchors.margins: 16
            spacing: 14
            Icon {
                Layout.alignment: Qt.AlignTop
                name: "cloud_sync"
                size: 28
                color: Theme.accent
            }
            Column {
                Layout.fillWidth: true
                spacing: 10
                BodyText {
                    width: parent.width
                    text: "Make a free mirsa account to keep your levels, words and Continue watching on every device."
                    wrapMode: Text.Wrap
                }
                Row {
                    spacing: 8
                    AccentButton {
                        text: "Make account"
                        onClicked: accountSheet.openWith(true)
                    }
                    PillButton {
                        anchors.verticalCenter: parent.verticalCenter
                        filled: false
                        text: "Sign in"
                        onClicked: accountSheet.openWith(false)
                    }
                }
            }
        }
    }

    ConfirmDialog {
        id: confirmDelete
        objectName: "confirmDelete"
        title: "Delete your mirsa account?"
        text: "This removes your account and its synced data from mirsa’s server for good. What’s on this device stays."
        action: "Delete"
        onAccepted: ctl.deleteAccount()
    }
}
