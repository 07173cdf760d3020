// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Mirsa

// One show: its artwork, how many episodes have synced transcripts, and its episodes from the
// feed. An episode opens in the player; the row says "Loading…" while its transcript comes.
Rectangle {
    id: screen
    objectName: "podcastScreen"
    required property podcastTile podcast
    // The language that was current when the show was chosen.
    required property string langId
    property alias controller: ctl
    color: Theme.background

    PodcastController {
        id: ctl
        Component.onCompleted: load(screen.podcast, screen.langId)
    }
    Connections {
        target: ctl.opener
        // Only over this page: one left meanwhile opens nothing.
        function onPlayerReady(args) {
            if (screen.StackView.status === StackView.Active)
                Nav.openPlayer(args, false);
        }
    }

    Item {
        id: bar
        width: parent.width
        height: 68
        IconButton {
            id: back
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            icon: "back"
            label: "Back"
            onClicked: Nav.back()
        }
        DisplayText {
            anchors.left: back.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            text: screen.podcast.name
            size: 22
            elide: Text.ElideRight
        }
    }

    Spinner {
        objectName: "feedSpinner"
        anchors.centerIn: parent
        visible: ctl.busy
        size: 28
    }
    BodyText {
        x: 20
        anchors.top: bar.bottom
        anchors.topMargin: 8
        width: parent.width - 40
        visible: ctl.error !== ""
        text: ctl.error
        size: 14
        color: Theme.error
        wrapMode: Text.Wrap
    }

    // The show's artwork and counts, and the chips that order and filter the list.
    Column {
        id: heading
        anchors.top: bar.bottom
        width: parent.width
        visible: !ctl.busy && ctl.error === ""
        bottomPadding: 16
        spacing: 12
        Row {
            x: 20
            width: parent.width - 40
            spacing: 16
            Poster {
                id: art
                width: 96
                height: 96
                url: screen.podcast.artwork
                name: screen.podcast.name
            }
            Column {
                width: parent.width - art.width - parent.spacing
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                BodyText {
                    width: parent.width
                    visible: text !== ""
                    text: screen.podcast.artist
                    size: 15
                    weight: Font.DemiBold
                    wrapMode: Text.Wrap
                }
                BodyText {
                    width: parent.width
                    text: ctl.countLine
                    size: 13
                    color: Theme.mutedText
                    wrapMode: Text.Wrap
                }
                BodyText {
                    width: parent.width
                    visible: ctl.vpsLine
                    text: "Your VPS writes the transcript from the audio as you listen."
                    size: 13
                    color: Theme.secondaryText
                    wrapMode: Text.Wrap
                }
            }
        }
        Flow {
            x: 20
            width: parent.width - 40
            spacing: 8
            ReadChip {
                text: "Oldest first"
                selected: !ctl.newestFirst
                onTapped: ctl.newestFirst = false
            }
            ReadChip {
                text: "Newest first"
                selected: ctl.newestFirst
                onTapped: ctl.newestFirst = true
            }
            ReadChip {
                objectName: "onlyTranscripts"
                visible: ctl.timedCount > 0
                text: "Only with transcripts"
                selected: ctl.onlyTranscripts
                onTapped: ctl.onlyTranscripts = !ctl.onlyTranscripts
            }
        }
    }

    ListView {
        id: list
        objectName: "episodeList"
        anchors.top: heading.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: heading.visible
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        activeFocusOnTab: true
        keyNavigationEnabled: true
        Accessible.role: Accessible.List
        Accessible.name: screen.podcast.name
        ScrollBar.vertical: ScrollHandle {}
        model: ctl.episodes
        spacing: 4
        bottomMargin: 24

        delegate: Rectangle {
            id: row
            required property int index
            required property string number
            required property string title
            required property string detail
            required property string level
            required property bool timed
            required property string url
            readonly property bool loading: ctl.opener.openingUrl === url
            x: 20
            width: list.width - 40
            height: Math.max(44, texts.implicitHeight) + 20
            radius: 14
            color: loading ? Theme.current : hover.hovered ? Theme.surface : Theme.card
            activeFocusOnTab: true
            Keys.onSpacePressed: ctl.open(index)
            Keys.onReturnPressed: ctl.open(index)
            Keys.onEnterPressed: ctl.open(index)
            Accessible.role: Accessible.Button
            Accessible.name: title + (detail !== "" ? ", " + detail : "") + (loading ? ", loading" : "")
            Accessible.onPressAction: ctl.open(index)

            BodyText {
                id: lead
                x: 14
                width: 36
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignHCenter
                text: row.number
                size: 15
                weight: Font.DemiBold
                color: Theme.mutedText
                Accessible.ignored: true
            }
            Column {
                id: texts
                anchors.left: lead.right
                anchors.leftMargin: 12
                anchors.right: end.left
                anchors.rightMargin: 12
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
                    Accessible.ignored: true
                }
                BodyText {
                    width: parent.width
                    visible: text !== ""
                    text: row.detail
                    size: 12
                    color: Theme.mutedText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
            }
            Row {
                id: end
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                BodyText {
                    visible: row.loading
                    text: "Loading…"
                    size: 13
                    weight: Font.DemiBold
                    color: Theme.accent
                }
                LevelChip {
                    visible: !row.loading && row.level !== ""
                    level: row.level
                    size: 11
                }
                Icon {
                    visible: !row.loading && row.level === ""
                    name: row.timed ? "subtitles" : "play"
                    color: row.timed ? Theme.accent : Theme.mutedText
                }
            }
            FocusRing {}
            HoverHandler {
                id: hover
                cursorShape: Qt.PointingHandCursor
            }
            TapHandler {
                onTapped: ctl.open(row.index)
            }
        }
    }
}
