// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mirsa

// The sheet of one word: its heading and level, the dictionary's senses, how common it is, the
// line it came from (translated on request), and "Save word" / "I know this".
BottomSheet {
    id: sheet
    objectName: "wordSheet"
    property alias word: ctl.word
    property alias seen: ctl.seen
    property alias lang: ctl.lang
    property alias freq: ctl.freq
    property alias origin: ctl.origin
    property alias context2: ctl.context2
    readonly property WordSheetController controller: ctl

    WordSheetController {
        id: ctl
    }

    // A child rather than the content item, so the ids inside need no immediate building.
    ColumnLayout {
        width: parent.width
        spacing: 12

        Row {
            id: headingRow
            Layout.fillWidth: true
            spacing: 10
            layoutDirection: ctl.rtl ? Qt.RightToLeft : Qt.LeftToRight
            DisplayText {
                objectName: "wordHeading"
                width: Math.min(implicitWidth, headingRow.width - (chip.visible ? chip.width + 10 : 0))
                text: ctl.heading
                size: 28
                elide: Text.ElideRight
            }
            LevelChip {
                id: chip
                objectName: "wordLevel"
                anchors.verticalCenter: parent.verticalCenter
                visible: ctl.level.length > 0
                level: ctl.level
                size: 11
            }
        }
        BodyText {
            Layout.fillWidth: true
            visible: ctl.seenAs.length > 0
            text: ctl.seenAs
            color: Theme.mutedText
            wrapMode: Text.Wrap
        }

        ProgressBar {
            objectName: "lookingUp"
            Layout.fillWidth: true
            visible: ctl.looking
            indeterminate: true
        }
        BodyText {
            visible: !ctl.looking && !ctl.found
            text: "No dictionary entry found."
            color: Theme.secondaryText
        }
        Flickable {
            id: senses
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, 220)
            visible: ctl.found
            clip: true
            contentHeight: senseList.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: senses.contentHeight > senses.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
            }

            Column {
                id: senseList
                width: senses.width
                spacing: 10
                Repeater {
                    model: ctl.senses
                    delegate: Column {
                        id: sense
                        required property var modelData
                        width: senseList.width
                        spacing: 4
                        BodyText {
                            visible: text.length > 0
                            text: sense.modelData.partOfSpeech
                            size: 11
                            weight: Font.DemiBold
                            color: Theme.accent
                        }
                        Repeater {
                            model: sense.modelData.definitions
                            delegate: BodyText {
                                required property string modelData
                                width: sense.width
                                text: modelData
                                color: Theme.secondaryText
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
            }
        }
        BodyText {
            visible: ctl.found
            text: ctl.source
            size: 12
            color: Theme.mutedText
        }
        BodyText {
            visible: text.length > 0
            text: ctl.rankLine
            size: 12
            color: Theme.mutedText
        }

        // The line the word came from.
        Rectangle {
            Layout.fillWidth: true
            visible: ctl.context2.length > 0
            implicitHeight: context.implicitHeight + 24
            radius: 12
            color: Theme.background
            border.color: Theme.line
            ColumnLayout {
                id: context
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 6
                BodyText {
                    Layout.fillWidth: true
                    text: ctl.context2
                    color: Theme.secondaryText
                    wrapMode: Text.Wrap
                    horizontalAlignment: ctl.rtl ? Text.AlignRight : Text.AlignLeft
                }
                PillButton {
                    visible: !ctl.translationAsked
                    filled: false
                    text: "Translate this line"
                    onClicked: ctl.translateLine()
                }
                BodyText {
                    Layout.fillWidth: true
                    visible: ctl.translationAsked
                    text: ctl.translation
                    color: Theme.text
                    wrapMode: Text.Wrap
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 12
            PillButton {
                objectName: "saveWord"
                // Equal halves, whatever their labels.
                Layout.preferredWidth: 1
                Layout.fillWidth: true
                Layout.preferredHeight: 48
                text: ctl.saved ? "Saved to Words" : "Save word"
                tint: ctl.saved ? Theme.good : Theme.accent
                onClicked: ctl.toggleSave()
            }
            PillButton {
                objectName: "knowWord"
                Layout.preferredWidth: 1
                Layout.fillWidth: true
                Layout.preferredHeight: 48
                filled: false
                outlined: true
                tint: Theme.text
                text: "I know this"
                onClicked: {
                    ctl.markKnown();
                    sheet.close();
                }
            }
        }
    }
}
