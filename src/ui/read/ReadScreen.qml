// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Mirsa

// Something to read in the current language: usenet through the learner's indexers and TorBox,
// Gutenberg's free classics, what is in the learner's TorBox, or a file of their own.
Item {
    id: screen
    objectName: "readScreen"
    property alias controller: ctl
    // Keys are entered on the Profile tab.
    signal setup

    ReadScreenController {
        id: ctl
        onSetupNeeded: screen.setup()
        onReaderWanted: (key, title, langId, loader) => Nav.openReader(key, title, langId, loader)
        onPlayerWanted: args => Nav.openPlayer(args, false)
        onChooserWanted: chooser.ask().then(row => {
            if (row !== null && row !== undefined)
                ctl.chooseFile(row);
        })
    }

    FileDialog {
        id: picker
        title: "Open a book"
        nameFilters: ["Books (*.epub *.txt)", "All files (*)"]
        onAccepted: ctl.openLocalFile(selectedFile)
    }

    function search() {
        ctl.search(field.text);
    }
    function send(index: int) {
        const progress = ctl.send(index);
        if (progress)
            progressSheet.follow(progress).then(done => {
                if (done)
                    ctl.openFinished(done);
            });
    }

    component Note: BodyText {
        x: 20
        width: parent.width - 40
        size: 13
        color: Theme.mutedText
        wrapMode: Text.Wrap
    }
    component Failure: BodyText {
        x: 20
        width: parent.width - 40
        size: 14
        color: Theme.error
        wrapMode: Text.Wrap
        visible: text !== ""
    }
    component Waiting: ProgressBar {
        x: 20
        width: parent.width - 40
        indeterminate: true
    }
    component SetupNote: Panel {
        id: note
        property string text
        width: parent.width
        Row {
            width: parent.width
            spacing: 12
            BodyText {
                width: parent.width - setupButton.width - parent.spacing
                anchors.verticalCenter: parent.verticalCenter
                text: note.text
                size: 14
                color: Theme.secondaryText
                wrapMode: Text.Wrap
            }
            PillButton {
                id: setupButton
                anchors.verticalCenter: parent.verticalCenter
                text: "Set up"
                onClicked: screen.setup()
            }
        }
    }
    // One row of a list: an icon or picture at the start, two lines of text, something at the end.
    component Row2: Rectangle {
        id: row
        property string title
        property string detail
        property bool active: true
        default property alias start: startBox.data
        property alias end: endBox.data
        signal tapped
        x: 20
        width: parent.width - 40
        height: Math.max(startBox.height, texts.implicitHeight) + 20
        radius: 14
        color: hover.hovered && active ? Theme.surface : "transparent"
        activeFocusOnTab: active
        Keys.onSpacePressed: row.tapped()
        Keys.onReturnPressed: row.tapped()
        Keys.onEnterPressed: row.tapped()
        Accessible.role: Accessible.Button
        Accessible.name: title + ", " + detail
        Item {
            id: startBox
            x: 10
            width: childrenRect.width
            height: childrenRect.height
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            id: texts
            anchors.left: startBox.right
            anchors.leftMargin: 14
            anchors.right: endBox.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            BodyText {
                width: parent.width
                text: row.title
                size: 15
                weight: Font.DemiBold
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            BodyText {
                width: parent.width
                visible: text !== ""
                text: row.detail
                size: 12
                color: Theme.mutedText
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
        Item {
            id: endBox
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            width: childrenRect.width
            height: childrenRect.height
        }
        FocusRing {}
        TapHandler {
            enabled: row.active
            onTapped: row.tapped()
        }
        HoverHandler {
            id: hover
            enabled: row.active
            cursorShape: Qt.PointingHandCursor
        }
    }

    Flickable {
        id: page
        anchors.fill: parent
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollHandle {}

        Column {
            id: column
            width: page.width
            topPadding: 20
            bottomPadding: 24
            spacing: 16

            Item {
                width: parent.width
                height: openFile.height
                DisplayText {
                    x: 20
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Read"
                    size: 28
                }
                PillButton {
                    id: openFile
                    objectName: "openFile"
                    anchors.right: parent.right
                    anchors.rightMargin: 20
                    filled: false
                    text: "Open a file…"
                    onClicked: picker.open()
                }
            }
            LangChips {
                width: parent.width
            }
            Segments {
                objectName: "readSegments"
                labels: ["Usenet", "Free classics", "My TorBox"]
                current: ctl.segment
                onChosen: index => ctl.segment = index
            }

            // Usenet and the free classics share the search field.
            SheetField {
                id: field
                objectName: "readSearch"
                x: 20
                width: parent.width - 40
                visible: ctl.segment !== 2
                placeholderText: ctl.segment === 1 ? "Search free " + ctl.langName + " books"
                                 : ctl.kind === 1 ? "Audiobook title or author" : "Title or author"
                Accessible.name: placeholderText
                onAccepted: screen.search()
            }

            // Usenet
            Column {
                width: parent.width
                visible: ctl.segment === 0
                spacing: 12
                SetupNote {
                    visible: !ctl.hasIndexerKey
                    text: "Add your indexer API keys (altHUB, NZBgeek, NinjaCentral) in Profile to search usenet for books."
                }
                SetupNote {
                    visible: !ctl.hasTorBoxKey
                    text: "Add your TorBox API key in Profile. TorBox downloads the book for you."
                }
                Flow {
                    x: 20
                    width: parent.width - 40
                    spacing: 8
                    ReadChip {
                        text: "Ebooks"
                        selected: ctl.kind === 0
                        onTapped: ctl.kind = 0
                    }
                    ReadChip {
                        text: "Audiobooks"
                        selected: ctl.kind === 1
                        onTapped: ctl.kind = 1
                    }
                    ReadChip {
                        text: "Add “" + ctl.searchWord + "”"
                        selected: ctl.addLangWord
                        onTapped: ctl.addLangWord = !ctl.addLangWord
                    }
                    ReadChip {
                        text: "Search"
                        onTapped: screen.search()
                    }
                }
                Note {
                    text: "Search your indexers’ Books and Audiobook sections. Tap a result to send it to TorBox, then read or listen here. EPUB opens in the reader; AZW3 and MOBI can’t be opened yet."
                }
                Failure {
                    text: ctl.usenetError
                }
                Waiting {
                    visible: ctl.usenetBusy
                }
                Note {
                    visible: text !== ""
                    text: ctl.nothingFound
                }
                Repeater {
                    model: ctl.hits
                    delegate: Row2 {
                        id: hit
                        required property var modelData
                        required property int index
                        title: modelData.title
                        detail: modelData.detail
                        onTapped: screen.send(index)
                        Icon {
                            name: ctl.kind === 1 ? "listen" : "book"
                            color: hit.modelData.format === "EPUB" || hit.modelData.format === ""
                                   || ctl.kind === 1 ? Theme.accent : Theme.mutedText
                        }
                    }
                }
            }

            // Free classics
            Column {
                width: parent.width
                visible: ctl.segment === 1
                spacing: 12
                Flow {
                    x: 20
                    width: parent.width - 40
                    visible: ctl.fairyWord !== ""
                    ReadChip {
                        text: "Fairy tales (" + ctl.fairyWord + ") · easier"
                        onTapped: {
                            field.text = ctl.fairyWord;
                            screen.search();
                        }
                    }
                }
                Note {
                    text: "Free public-domain books from Project Gutenberg. Most are classics, so expect B2–C2."
                }
                Failure {
                    text: ctl.classicsError
                }
                Waiting {
                    visible: ctl.classicsBusy
                }
                Note {
                    visible: !ctl.classicsBusy && ctl.classicsError === "" && ctl.books.length === 0
                    text: "No books found."
                }
                Repeater {
                    model: ctl.books
                    delegate: Row2 {
                        id: book
                        required property var modelData
                        required property int index
                        readonly property string level: (ctl.levels, ctl.levelOf(modelData.id))
                        title: modelData.title
                        detail: modelData.content
                        onTapped: ctl.openBook(index)
                        Poster {
                            width: 48
                            height: 70
                            radius: 8
                            url: book.modelData.cover
                            name: book.modelData.title
                            index: book.index
                        }
                        end: [
                            LevelChip {
                                visible: book.level !== ""
                                level: book.level
                                size: 11
                            },
                            Icon {
                                visible: book.level === ""
                                name: "chevron"
                                color: Theme.mutedText
                            }
                        ]
                    }
                }
            }

            // My TorBox
            Column {
                width: parent.width
                visible: ctl.segment === 2
                spacing: 12
                Note {
                    visible: !ctl.hasTorBoxKey
                    text: "Add your TorBox API key in Profile to see your books and audiobooks there."
                }
                Item {
                    visible: ctl.hasTorBoxKey
                    width: parent.width
                    height: refresh.height
                    BodyText {
                        x: 20
                        width: parent.width - refresh.width - 60
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Downloads in your TorBox that contain books or audio."
                        size: 14
                        color: Theme.secondaryText
                        wrapMode: Text.Wrap
                    }
                    PillButton {
                        id: refresh
                        anchors.right: parent.right
                        anchors.rightMargin: 20
                        filled: false
                        text: "Refresh"
                        onClicked: ctl.loadMine()
                    }
                }
                Column {
                    width: parent.width
                    visible: ctl.hasTorBoxKey
                    spacing: 12
                    Failure {
                        text: ctl.mineError
                    }
                    Waiting {
                        visible: ctl.mineBusy
                    }
                    Note {
                        visible: !ctl.mineBusy && ctl.mineError === "" && ctl.mine.length === 0
                        text: "No books in your TorBox yet."
                    }
                    Repeater {
                        model: ctl.mine
                        delegate: Row2 {
                            id: item
                            required property var modelData
                            required property int index
                            title: modelData.name
                            detail: modelData.detail
                            active: modelData.finished
                            onTapped: ctl.openMine(index)
                            Icon {
                                name: item.modelData.audio ? "listen" : "book"
                                color: Theme.accent
                            }
                        }
                    }
                }
            }
        }
    }

    TorBoxSheet {
        id: progressSheet
        opener: page
    }
    FileChooserSheet {
        id: chooser
        opener: page
        controller: ctl
    }
}
