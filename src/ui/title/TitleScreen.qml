// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Mirsa

// One title before it plays: how hard it is for this learner, the words to learn first, and
// Play for a film or the episodes of a series.
Rectangle {
    id: screen
    objectName: "titleScreen"
    required property meta meta
    property alias controller: ctl
    property alias playFlow: flow
    color: Theme.background
    focus: true

    StackView.onActivated: forceActiveFocus()

    TitleController {
        id: ctl
        meta: screen.meta
    }
    PlayFlowView {
        id: flow
    }

    // The word sheet of a word to learn, met in this title.
    function openWordSheet(word: string) {
        Study.showWordSheet(screen, ctl.freq, word, App.langCode, word, ctl.name, "");
    }

    function play(videoId: string, label: string, choose: bool) {
        flow.play(label, ctl.meta, videoId, choose);
    }

    Flickable {
        id: page
        objectName: "titlePage"
        anchors.fill: parent
        contentHeight: body.height + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollHandle {}

        Column {
            id: body
            width: page.width
            spacing: 18

            // The backdrop, else the poster, else the flat fill, darkening towards the page.
            Rectangle {
                id: header
                objectName: "titleHeader"
                width: parent.width
                height: 260
                color: "#2B3A55"
                clip: true
                Image {
                    objectName: "headerImage"
                    anchors.fill: parent
                    source: ctl.header ? Widgets.posterImage(ctl.header, header.width) : ""
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    visible: status === Image.Ready
                }
                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        GradientStop { position: 0.3; color: Qt.rgba(Theme.background.r, Theme.background.g, Theme.background.b, 0.2) }
                        GradientStop { position: 1; color: Theme.background }
                    }
                }
                Column {
                    x: (body.width - Math.min(body.width, 800)) / 2 + 20
                    width: Math.min(body.width, 800) - 40
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 12
                    spacing: 6
                    Row {
                        spacing: 8
                        LevelChip {
                            visible: ctl.level !== ""
                            level: ctl.level
                            size: 12
                        }
                        Repeater {
                            model: ctl.genres
                            delegate: Tag {
                                required property string modelData
                                text: modelData
                            }
                        }
                    }
                    DisplayText {
                        objectName: "titleName"
                        width: parent.width
                        text: ctl.name
                        size: 30
                        wrapMode: Text.Wrap
                    }
                    BodyText {
                        visible: text !== ""
                        text: ctl.releaseInfo
                        size: 13
                        color: Theme.secondaryText
                    }
                }
            }

            // Below the header the page keeps a readable width, centred on wide windows.
            Column {
                id: content
                x: (body.width - width) / 2
                width: Math.min(body.width, 800)
                spacing: 18

                Panel {
                    width: parent.width
                    DifficultyPanel {
                        width: parent.width
                        controller: ctl
                    }
                }

                // The words to learn first, each opening the word sheet.
                Column {
                    objectName: "wordsSection"
                    width: parent.width
                    visible: ctl.words.length > 0
                    spacing: 10
                    SectionTitle {
                        width: parent.width
                        title: "Learn these first"
                        subtitle: "The most frequent words here that you don\u2019t know yet"
                    }
                    Flow {
                        x: 20
                        width: parent.width - 40
                        spacing: 8
                        Repeater {
                            model: ctl.words
                            delegate: ChoiceChip {
                                required property var modelData
                                objectName: "wordChip"
                                text: modelData.word
                                marked: modelData.saved
                                onTapped: screen.openWordSheet(text)
                            }
                        }
                    }
                    BodyText {
                        objectName: "followLine"
                        x: 20
                        text: ctl.followLine
                        size: 13
                        color: Theme.secondaryText
                    }
                }

                BodyText {
                    x: 20
                    width: parent.width - 40
                    visible: text !== ""
                    text: ctl.description
                    size: 14
                    color: Theme.secondaryText
                    lineHeight: 1.4
                    wrapMode: Text.Wrap
                }

                Row {
                    x: 20
                    visible: ctl.film
                    spacing: 12
                    AccentButton {
                        objectName: "playButton"
                        height: 54
                        width: Math.min(320, content.width - 200)
                        text: "\u25B6  Play"
                        enabled: !flow.busy
                        onClicked: screen.play(ctl.meta.id, ctl.meta.name, false)
                    }
                    PillButton {
                        objectName: "sourcesButton"
                        anchors.verticalCenter: parent.verticalCenter
                        height: 44
                        filled: false
                        text: "Sources"
                        enabled: !flow.busy
                        onClicked: screen.play(ctl.meta.id, ctl.meta.name, true)
                    }
                }

                Column {
                    objectName: "episodesSection"
                    width: parent.width
                    visible: !ctl.film
                    spacing: 10
                    SectionTitle {
                        width: parent.width
                        title: "Episodes"
                        subtitle: ctl.episodesSubtitle
                    }
                    Row {
                        x: 20
                        spacing: 8
                        visible: ctl.seasons.length >= 2
                        Repeater {
                            objectName: "seasonChips"
                            model: ctl.seasons
                            delegate: ChoiceChip {
                                required property int modelData
                                objectName: "seasonChip"
                                text: "Season " + modelData
                                marked: ctl.season === modelData
                                onTapped: ctl.season = modelData
                            }
                        }
                    }
                    ProgressBar {
                        x: 20
                        width: parent.width - 40
                        visible: episodes.count === 0
                        indeterminate: true
                    }
                    Repeater {
                        id: episodes
                        model: ctl.episodes
                        delegate: EpisodeCard {
                            id: card
                            required property string episodeId
                            required property string label
                            required property string level
                            required property string known
                            x: 12
                            width: content.width - 24
                            onTap: screen.play(episodeId, label, false)
                            onHold: screen.play(episodeId, label, true)
                            Row {
                                visible: card.level !== ""
                                spacing: 8
                                LevelChip {
                                    level: card.level
                                    size: 11
                                }
                                BodyText {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: card.known
                                    size: 12
                                    color: Theme.secondaryText
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    IconButton {
        x: 12
        y: 12
        icon: "back"
        label: "Back"
        color: Qt.rgba(Theme.background.r, Theme.background.g, Theme.background.b, 0.6)
        onClicked: Nav.back()
    }
}
