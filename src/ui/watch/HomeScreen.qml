// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Templates as T
import Mirsa

// The Watch tab: one list of sections (the top, the two curated rows, each TMDB shelf, the
// closing note), so sections far below the fold make no tiles until they come near.
Item {
    id: screen
    signal profile
    property alias controller: ctl

    HomeController {
        id: ctl
    }

    // A panel with a piece of advice and the button that leads to the Profile tab for it.
    component NoticePanel: Panel {
        id: notice
        property string text
        property string action
        Item {
            width: parent.width
            height: Math.max(advice.implicitHeight, button.implicitHeight)
            BodyText {
                id: advice
                anchors.left: parent.left
                anchors.right: button.left
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: notice.text
                color: Theme.secondaryText
                wrapMode: Text.Wrap
            }
            PillButton {
                id: button
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: notice.action
                onClicked: screen.profile()
            }
        }
    }

    Component {
        id: topSection
        Column {
            spacing: 20

            Item {
                width: parent.width
                height: 76

                Row {
                    x: 20
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        height: 30
                        width: 30
                        source: "mark.svg"
                        sourceSize.height: 90
                        asynchronous: true
                        fillMode: Image.PreserveAspectFit
                        Accessible.role: Accessible.Graphic
                        Accessible.name: "mirsa feather"
                    }
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        DisplayText {
                            text: "mirsa"
                            size: 26
                        }
                        DisplayText {
                            text: "."
                            size: 26
                            color: Theme.accent
                        }
                    }
                }
                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    IconButton {
                        objectName: "searchButton"
                        icon: "search"
                        label: "Search"
                        outlined: true
                        onClicked: Nav.openSearch()
                    }
                    ProfilePic {
                        objectName: "profileButton"
                        name: App.profile.name
                        colorNumber: App.profile.color
                        avatar: App.profile.avatar
                        size: 44
                        Accessible.role: Accessible.Button
                        Accessible.name: "Profile"
                        TapHandler {
                            onTapped: screen.profile()
                        }
                    }
                }
            }

            LangChips {
                width: parent.width
            }

            ContinueShelf {
                kind: "video"
                width: parent.width
            }

            NoticePanel {
                objectName: "manifestPanel"
                width: parent.width
                visible: ctl.needsManifest
                text: "Add your AIOStreams manifest link to play anything. Browsing and levels work without it."
                action: "Add link"
            }

            NoticePanel {
                objectName: "tmdbPanel"
                width: parent.width
                visible: ctl.needsTmdbKey
                text: ctl.tmdbPanelText
                action: "Add key"
            }

            Panel {
                objectName: "levelPanel"
                width: parent.width
                padding: 20
                Column {
                    width: parent.width
                    spacing: 8
                    Item {
                        width: parent.width
                        height: langLine.implicitHeight
                        BodyText {
                            id: langLine
                            text: ctl.langLine
                            size: 13
                            color: Theme.mutedText
                        }
                        BodyText {
                            anchors.right: parent.right
                            text: ctl.wordsLine
                            size: 13
                            color: Theme.mutedText
                        }
                    }
                    Item {
                        width: parent.width
                        height: learnerLevel.implicitHeight
                        DisplayText {
                            id: learnerLevel
                            objectName: "learnerLevel"
                            text: ctl.learnerLevel
                            size: 34
                            color: Theme.levelColor(ctl.learnerLevel)
                        }
                        Rectangle {
                            anchors.left: learnerLevel.right
                            anchors.leftMargin: 18
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            height: 8
                            radius: 4
                            color: Theme.line
                            Rectangle {
                                objectName: "levelBar"
                                width: parent.width * ctl.toNext
                                height: parent.height
                                radius: 4
                                color: Theme.levelColor(ctl.learnerLevel)
                            }
                        }
                    }
                    BodyText {
                        width: parent.width
                        text: ctl.hint
                        size: 13
                        color: Theme.mutedText
                        wrapMode: Text.Wrap
                    }
                }
            }

            Row {
                x: 20
                width: parent.width - 40
                spacing: 10
                visible: ctl.levelling
                Spinner {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 16
                }
                BodyText {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 26
                    text: ctl.levellingText
                    size: 13
                    color: Theme.mutedText
                    elide: Text.ElideRight
                }
            }

            Column {
                width: parent.width
                spacing: 10
                BodyText {
                    x: 20
                    text: "SHOW LEVEL"
                    size: 11
                    weight: Font.Bold
                    color: Theme.mutedText
                }
                LevelFilters {
                    width: parent.width
                    level: ctl.level
                    onChosen: level => ctl.level = level
                }
            }
        }
    }
    Component {
        id: madeSection
        TitleRowSection {
            objectName: "madeRow"
            title: ctl.madeTitle
            subtitle: ctl.madeSubtitle
            loading: !ctl.rowsLoaded
            titles: ctl.made
        }
    }
    Component {
        id: dubSection
        TitleRowSection {
            objectName: "dubRow"
            title: "Dubbed favourites"
            subtitle: ctl.dubSubtitle
            loading: !ctl.rowsLoaded
            titles: ctl.dub
            dub: true
        }
    }
    Component {
        id: noteSection
        Item {
            height: note.visible ? note.implicitHeight + 56 : 32
            BodyText {
                id: note
                x: 20
                y: 24
                width: parent.width - 40
                visible: text !== ""
                text: ctl.trailingNote
                size: 13
                color: Theme.mutedText
                wrapMode: Text.Wrap
            }
        }
    }

    ListView {
        id: page
        objectName: "homePage"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        cacheBuffer: 400
        // A page, not a selection: nothing may pull the view towards a current section.
        currentIndex: -1
        highlightFollowsCurrentItem: false
        model: ctl.sections
        T.ScrollBar.vertical: ScrollHandle {}

        delegate: Loader {
            id: section
            required property int kind
            required property ShelfRow shelf
            width: page.width
            sourceComponent: {
                switch (kind) {
                case HomeSections.Top:
                    return topSection;
                case HomeSections.Made:
                    return madeSection;
                case HomeSections.Dub:
                    return dubSection;
                case HomeSections.ShelfSection:
                    return shelfSection;
                default:
                    return noteSection;
                }
            }

            Component {
                id: shelfSection
                TitleRowSection {
                    visible: !section.shelf.hidden
                    height: visible ? implicitHeight : 0
                    title: section.shelf.title
                    loading: section.shelf.loading
                    message: section.shelf.error
                    titles: section.shelf.items
                    PillButton {
                        visible: !section.shelf.loading && section.shelf.error === ""
                        text: "See all"
                        filled: false
                        onClicked: Nav.openShelf(section.shelf)
                    }
                }
            }
        }
    }
}
