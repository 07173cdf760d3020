// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// The top of the Watch tab: the header, the language chips, the Continue shelf, the panels that
// lead to the Profile tab, the learner's level, the levelling line and the level filter.
Column {
    id: top
    required property HomeController controller
    // Asks for the Profile tab.
    signal profile
    spacing: 20

    // A panel with a piece of advice and the button that leads to the Profile tab for it.
    component NoticePanel: Panel {
        id: notice
        property string text
        property string action
        // The action as a screen reader says it, where the button's text needs the panel's.
        property string actionName: action
        signal acted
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
                Accessible.name: notice.actionName
                onClicked: notice.acted()
            }
        }
    }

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
            Tappable {
                objectName: "profileButton"
                width: 44
                height: 44
                radius: 22
                Accessible.name: "Profile"
                onClicked: top.profile()
                ProfilePic {
                    name: App.profile.name
                    colorNumber: App.profile.color
                    avatar: App.profile.avatar
                    size: 44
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
        visible: top.controller.needsManifest
        text: "Add your AIOStreams manifest link to play anything. Browsing and levels work without it."
        action: "Add link"
        actionName: "Add manifest link"
        onActed: top.profile()
    }

    NoticePanel {
        objectName: "tmdbPanel"
        width: parent.width
        visible: top.controller.needsTmdbKey
        text: top.controller.tmdbPanelText
        action: "Add key"
        actionName: "Add TMDB key"
        onActed: top.profile()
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
                    text: top.controller.langLine
                    size: 13
                    color: Theme.mutedText
                }
                BodyText {
                    anchors.right: parent.right
                    text: top.controller.wordsLine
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
                    text: top.controller.learnerLevel
                    size: 34
                    color: Theme.levelColor(top.controller.learnerLevel)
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
                        width: parent.width * top.controller.toNext
                        height: parent.height
                        radius: 4
                        color: Theme.levelColor(top.controller.learnerLevel)
                    }
                }
            }
            BodyText {
                width: parent.width
                text: top.controller.hint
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
        visible: top.controller.levelling
        Spinner {
            anchors.verticalCenter: parent.verticalCenter
            size: 16
        }
        BodyText {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 26
            text: top.controller.levellingText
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
            level: top.controller.level
            onChosen: level => top.controller.level = level
        }
    }
}
