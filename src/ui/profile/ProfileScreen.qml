// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mirsa

// The Profile tab: who is watching, then the active profile's services, keys, playing
// preferences and languages.
Item {
    id: screen
    readonly property ProfileController controller: ctl
    readonly property ProfileEditSheet editSheet: sheet

    function edit(profileId) {
        sheet.openFor(profileId);
    }

    ProfileController {
        id: ctl
    }
    ProfileEditSheet {
        id: sheet
    }

    component Caption: PlainText {
        property string caption
        x: 20
        topPadding: 20
        bottomPadding: 4
        text: caption.toUpperCase()
        font.family: Theme.textFamily
        font.pixelSize: 12
        font.weight: Font.DemiBold
        font.letterSpacing: 0.8
        color: Theme.mutedText
    }

    component Box: Rectangle {
        default property alias rows: inner.data
        x: 20
        width: parent.width - 40
        height: inner.implicitHeight + 8
        radius: 16
        color: Theme.surface
        Column {
            id: inner
            y: 4
            width: parent.width
        }
    }

    // A titled switch; the controller decides, so the switch only shows what is stored.
    component SwitchRow: Item {
        id: switchRow
        required property int index
        required property string title
        required property string subtitle
        required property bool on
        property string lead
        signal flipped
        width: parent ? parent.width : 0
        implicitHeight: Math.max(texts.implicitHeight, toggle.implicitHeight) + 12

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 6
            spacing: 12
            BodyText {
                visible: switchRow.lead !== ""
                Layout.preferredWidth: 24
                text: switchRow.lead
                // The check box says the row's name and line.
                Accessible.ignored: true
                size: 11
                weight: Font.Bold
                color: Theme.mutedText
            }
            Column {
                id: texts
                Layout.fillWidth: true
                spacing: 2
                BodyText {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: switchRow.title
                    Accessible.ignored: true
                    weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                BodyText {
                    width: parent.width
                    // Native names in right-to-left scripts line up with the rest.
                    horizontalAlignment: Text.AlignLeft
                    text: switchRow.subtitle
                    Accessible.ignored: true
                    size: 12
                    color: Theme.mutedText
                    wrapMode: Text.Wrap
                }
            }
            Switch {
                id: toggle
                objectName: "switch:" + switchRow.title
                // Checkable, so a screen reader finds a check box with its state. However it is
                // flipped (a click, Space, Enter, a screen reader), the flip asks the controller,
                // and the switch shows what the controller stored.
                checked: switchRow.on
                onCheckedChanged: {
                    if (checked !== switchRow.on) {
                        switchRow.flipped();
                        checked = Qt.binding(() => switchRow.on);
                    }
                }
                Keys.onReturnPressed: toggle.toggle()
                Keys.onEnterPressed: toggle.toggle()
                Accessible.name: switchRow.title
                Accessible.description: switchRow.subtitle
                FocusRing {
                    visible: toggle.visualFocus
                }
            }
        }
    }

    component Avatar: Column {
        id: person
        required property int index
        required property string profileId
        required property string name
        required property int colorNumber
        required property string avatar
        required property bool active
        // A tap; a long press or a secondary click asks for the edit sheet.
        signal tapped
        signal editAsked
        width: 84
        spacing: 4

        Tappable {
            objectName: "avatar:" + person.name
            anchors.horizontalCenter: parent.horizontalCenter
            width: 72
            height: 72
            radius: 22
            Accessible.name: person.active ? person.name + ", in use: edit" : person.name + ": switch to"
            onClicked: person.tapped()
            Keys.onMenuPressed: person.editAsked()
            ProfilePic {
                size: 72
                radius: 22
                name: person.name
                colorNumber: person.colorNumber
                avatar: person.avatar
            }
            Rectangle {
                anchors.fill: parent
                radius: 22
                color: "transparent"
                border.width: 3
                border.color: person.active ? Theme.text : "transparent"
            }
            Rectangle {
                visible: person.active
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: -4
                width: 24
                height: 24
                radius: 12
                color: Theme.text
                border.color: Theme.background
                border.width: 2
                Icon {
                    anchors.centerIn: parent
                    name: "edit"
                    size: 13
                    color: Theme.background
                }
            }
            TapHandler {
                onLongPressed: person.editAsked()
            }
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: person.editAsked()
            }
        }
        BodyText {
            width: parent.width
            topPadding: 4
            horizontalAlignment: Text.AlignHCenter
            text: person.name
            size: 13
            weight: Font.DemiBold
            elide: Text.ElideRight
        }
        BodyText {
            visible: person.active
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Tap to edit"
            size: 10
            color: Theme.mutedText
        }
    }

    KeepInView {
        flickable: flick
    }
    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: page.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollHandle {}

        Column {
            id: page
            width: Math.min(flick.width, 760)
            x: (flick.width - width) / 2
            topPadding: 24
            spacing: 10

            DisplayText {
                x: 20
                bottomPadding: 6
                text: "Who’s watching?"
                size: 26
            }

            AccountCard {
                width: parent.width
            }

            Flow {
                x: 20
                width: parent.width - 40
                topPadding: 10
                spacing: 12
                Repeater {
                    model: ctl.profiles
                    delegate: Avatar {
                        id: person
                        onTapped: person.active ? screen.edit(person.profileId) : ctl.selectProfile(person.index)
                        onEditAsked: screen.edit(person.profileId)
                    }
                }
                Column {
                    width: 84
                    spacing: 4
                    Tappable {
                        objectName: "addProfile"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 72
                        height: 72
                        radius: 22
                        Accessible.name: "Add profile"
                        onClicked: screen.edit("")
                        border.width: 2
                        border.color: Theme.outline
                        Icon {
                            anchors.centerIn: parent
                            name: "add"
                            size: 30
                            color: Theme.mutedText
                        }
                    }
                    BodyText {
                        width: parent.width
                        topPadding: 4
                        horizontalAlignment: Text.AlignHCenter
                        text: "Add"
                        size: 13
                        weight: Font.DemiBold
                    }
                }
            }

            BodyText {
                objectName: "secretsNotice"
                visible: ctl.secretsNotice !== ""
                x: 20
                width: parent.width - 40
                topPadding: 12
                text: ctl.secretsNotice
                size: 13
                color: Theme.accent
                wrapMode: Text.Wrap
            }

            Caption {
                caption: "Where streams come from"
            }
            Rectangle {
                x: 20
                width: parent.width - 40
                implicitHeight: addonRow.implicitHeight + 28
                radius: 16
                color: Theme.surface
                RowLayout {
                    id: addonRow
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 10
                    spacing: 12
                    Rectangle {
                        objectName: "addonDot"
                        width: 10
                        height: 10
                        radius: 5
                        color: ctl.addonSet ? Theme.good : Theme.outline
                    }
                    Column {
                        Layout.fillWidth: true
                        spacing: 2
                        BodyText {
                            width: parent.width
                            text: "AIOStreams or other Stremio addon"
                            weight: Font.DemiBold
                            elide: Text.ElideRight
                        }
                        BodyText {
                            objectName: "addonLine"
                            width: parent.width
                            text: ctl.addonText
                            size: 12
                            color: Theme.mutedText
                            elide: Text.ElideRight
                        }
                    }
                    PillButton {
                        filled: false
                        text: ctl.addonButton
                        Accessible.name: (ctl.addonSet ? "Change" : "Add") + " manifest link"
                        onClicked: screen.edit(App.profile.id)
                    }
                }
            }

            Repeater {
                model: ctl.keys
                delegate: KeyRow {
                    id: keyRow
                    required property int index
                    x: 20
                    width: page.width - 40
                    onSaveRequested: text => ctl.saveKey(keyRow.index, text)
                }
            }

            Caption {
                caption: "Playing"
            }
            Box {
                Repeater {
                    model: ctl.playing
                    delegate: SwitchRow {
                        id: playingRow
                        onFlipped: ctl.setPlaying(playingRow.index, !playingRow.on)
                    }
                }
            }

            Caption {
                caption: ctl.learningCaption
            }
            Box {
                Repeater {
                    model: ctl.langs
                    delegate: SwitchRow {
                        id: langRow
                        required property string abbr
                        lead: langRow.abbr
                        onFlipped: ctl.toggleLang(langRow.index)
                    }
                }
            }

            Caption {
                caption: "About"
            }
            BodyText {
                x: 20
                width: parent.width - 40
                text: ctl.about
                size: 12
                color: Theme.mutedText
                wrapMode: Text.Wrap
            }
        }
    }
}
