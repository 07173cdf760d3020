// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Mirsa

// The learner's own record in the current language: the level they claim, how far their
// words reach, their minutes, and the words they saved or know.
Item {
    id: screen
    // One for the tab, so the list's header, cards and footer all reach it by name.
    readonly property WordsController controller: WordsController

    component Stat: Rectangle {
        id: stat
        property string value
        property string label
        height: 64
        radius: 12
        color: Theme.card
        Column {
            anchors.verticalCenter: parent.verticalCenter
            x: 14
            width: parent.width - 28
            spacing: 2
            BodyText {
                width: parent.width
                text: stat.value
                size: 18
                weight: Font.Bold
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
            }
            BodyText {
                width: parent.width
                text: stat.label
                size: 12
                color: Theme.mutedText
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }

    // A known word in its cell of the grid; its chip goes with the word, so the word is
    // forgotten once the click is done.
    component KnownChip: Item {
        id: cell
        required property string word
        width: (GridView.view as GridView).cellWidth
        height: (GridView.view as GridView).cellHeight
        Rectangle {
            id: chip
            x: 20
            width: cell.width - 8
            height: 34
            radius: 10
            color: Theme.surface
            border.color: Theme.line
            Row {
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                BodyText {
                    anchors.verticalCenter: parent.verticalCenter
                    width: chip.width - forget.width - 14
                    text: cell.word
                    size: 14
                    weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                AbstractButton {
                    id: forget
                    objectName: "forget:" + cell.word
                    width: 30
                    height: 30
                    focusPolicy: Qt.TabFocus
                    Keys.onReturnPressed: forget.clicked()
                    Keys.onEnterPressed: forget.clicked()
                    Accessible.name: "Delete " + cell.word
                    Accessible.onPressAction: forget.clicked()
                    contentItem: Icon {
                        name: "close"
                        size: 16
                        color: forget.visualFocus ? Theme.accent : Theme.mutedText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        FocusRing {
                            visible: forget.visualFocus
                        }
                    }
                    onClicked: forgetLater.start()
                }
            }
        }
        Timer {
            id: forgetLater
            interval: 0
            onTriggered: WordsController.forgetKnown(cell.word)
        }
    }

    // Above either list: the title, the level panel, the statistics and the list switch.
    component WordsHeader: Column {
        topPadding: 20
        bottomPadding: 16
        spacing: 16

        DisplayText {
            x: 20
            text: "Words"
            size: 28
        }
        LangChips {
            width: parent.width
        }
        Panel {
            width: parent.width
            Column {
                width: parent.width
                spacing: 16
                Row {
                    width: parent.width
                    spacing: 16
                    DisplayText {
                        id: bigLevel
                        objectName: "bigLevel"
                        anchors.verticalCenter: parent.verticalCenter
                        text: WordsController.level
                        size: 44
                        color: Theme.levelColor(WordsController.level)
                    }
                    BodyText {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - bigLevel.width - parent.spacing
                        text: WordsController.intro
                        size: 14
                        color: Theme.secondaryText
                        wrapMode: Text.Wrap
                    }
                }
                Flow {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: WordsController.levels
                        delegate: LevelFilter {
                            required property string modelData
                            objectName: "choose:" + modelData
                            level: modelData
                            selected: modelData === WordsController.level
                            onClicked: WordsController.setLevel(modelData)
                        }
                    }
                }
                Column {
                    width: parent.width
                    spacing: 10
                    Repeater {
                        model: WordsController.bars
                        delegate: Item {
                            id: bar
                            required property string name
                            required property real fill
                            required property string label
                            width: parent.width
                            height: 20
                            BodyText {
                                id: barName
                                width: 32
                                anchors.verticalCenter: parent.verticalCenter
                                text: bar.name
                                size: 13
                                weight: Font.Bold
                                color: Theme.levelColor(bar.name)
                            }
                            Rectangle {
                                id: track
                                anchors.left: barName.right
                                anchors.right: sizeLabel.left
                                anchors.rightMargin: 12
                                anchors.verticalCenter: parent.verticalCenter
                                height: 8
                                radius: 4
                                color: Theme.line
                                Rectangle {
                                    objectName: "bar:" + bar.name
                                    width: parent.width * bar.fill
                                    height: parent.height
                                    radius: 4
                                    color: Theme.levelColor(bar.name)
                                }
                            }
                            BodyText {
                                id: sizeLabel
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                width: 56
                                horizontalAlignment: Text.AlignRight
                                text: bar.label
                                size: 12
                                color: Theme.mutedText
                            }
                        }
                    }
                }
                BodyText {
                    width: parent.width
                    text: "Word counts per level are rough guides, not official CEFR numbers."
                    size: 12
                    color: Theme.mutedText
                    wrapMode: Text.Wrap
                }
            }
        }
        Row {
            id: stats
            x: 20
            width: parent.width - 40
            spacing: 10
            readonly property real cell: (width - 2 * spacing) / 3
            Stat {
                width: stats.cell
                value: WordsController.minutes
                label: "Watched and listened"
            }
            Stat {
                width: stats.cell
                value: WordsController.savedCount
                label: "Saved"
            }
            Stat {
                width: stats.cell
                value: WordsController.knownCount
                label: "Marked known"
            }
        }
        Segments {
            labels: [WordsController.savedLabel, WordsController.knownLabel]
            current: WordsController.listTab
            onChosen: index => WordsController.listTab = index
        }
    }

    // Under either list: the empty lines, the Anki buttons and the swipe hint.
    component WordsFooter: Column {
        topPadding: 16
        bottomPadding: 32
        spacing: 16

        BodyText {
            width: parent.width
            visible: WordsController.listTab === 1 && WordsController.knownCount === 0
            text: "Words you mark “I know this” show here."
            color: Theme.mutedText
            wrapMode: Text.Wrap
        }
        BodyText {
            width: parent.width
            visible: WordsController.listTab === 0 && WordsController.savedCount === 0
            text: "Tap any word while watching, listening or reading, then Save word. It shows up here with the line it came from."
            color: Theme.mutedText
            wrapMode: Text.Wrap
        }
        Flow {
            width: parent.width
            visible: WordsController.listTab === 0 && WordsController.savedCount > 0
            spacing: 10
            PillButton {
                objectName: "copyForAnki"
                text: "Copy for Anki (tab-separated)"
                onClicked: WordsController.copyForAnki()
            }
            PillButton {
                id: saveButton
                objectName: "saveAnkiFile"
                text: "Save as file…"
                filled: false
                onClicked: {
                    saveDialog.selectedFile = WordsController.ankiFile;
                    saveDialog.open();
                }
                FileDialog {
                    id: saveDialog
                    objectName: "ankiFileDialog"
                    title: "Save as file…"
                    // The list may be made before it is put in a window.
                    parentWindow: saveButton.Window.window
                    fileMode: FileDialog.SaveFile
                    nameFilters: ["Text files (*.txt)"]
                    defaultSuffix: "txt"
                    onAccepted: WordsController.saveAnkiFile(selectedFile)
                }
            }
        }
        BodyText {
            width: parent.width
            visible: WordsController.listTab === 0
            text: "Swipe right on a word when you know it, left to remove it."
            size: 12
            color: Theme.mutedText
            wrapMode: Text.Wrap
        }
    }

    KeepInView {
        flickable: list
    }
    KeepInView {
        flickable: knownGrid
    }
    ListView {
        id: list
        objectName: "wordsList"
        anchors.fill: parent
        visible: WordsController.listTab === 0
        spacing: 10
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollHandle {}
        model: WordsController.saved
        header: WordsHeader {
            width: ListView.view.width
        }
        delegate: SavedWordCard {
            x: 20
            width: ListView.view.width - 40
            onKnown: WordsController.markKnown(w)
            onRemoved: WordsController.unsave(w)
        }
        footer: WordsFooter {
            x: 20
            width: ListView.view.width - 40
        }
    }

    // Known words in columns of chips; only the rows in sight are made.
    GridView {
        id: knownGrid
        objectName: "knownList"
        anchors.fill: parent
        visible: WordsController.listTab === 1
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollHandle {}
        readonly property int columns: Math.max(1, Math.floor((width - 32) / 160))
        cellWidth: (width - 32) / columns
        cellHeight: 42
        model: visible ? WordsController.known : null
        // No current chip: it would be kept made wherever the grid is scrolled.
        onCountChanged: currentIndex = -1
        header: WordsHeader {
            width: GridView.view.width
        }
        delegate: KnownChip {}
        footer: WordsFooter {
            x: 20
            width: GridView.view.width - 40
        }
    }
}
