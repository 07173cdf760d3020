// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// What plays, laid out by the room it gets: from 760 wide the cover at the left and the title
// and lyrics beside it; narrower, one centred column of cover, title and lyrics.
Item {
    id: stage
    objectName: "audioStage"
    required property PlayerSession session
    required property playerArgs args
    property WordList freq
    property string highlight
    signal wordTapped(string word, string seen)

    readonly property bool wide: width >= 760
    readonly property real pad: 24
    readonly property real availableWidth: width - 2 * pad
    readonly property real availableHeight: height - 2 * pad
    readonly property real coverSize: wide
        ? clamp(0.72 * availableHeight, 180, 380)
        : clamp(Math.min(0.66 * availableWidth, 0.42 * availableHeight, 320), 120, 320)
    readonly property bool playing: session.player?.playing ?? false
    // The window can be seen. Nothing moves otherwise: a running animation would wake the app
    // many times a second while the learner only listens.
    property bool seen: true
    // Narrow: what the cover, the title and the gaps leave.
    readonly property real freeHeight: availableHeight - coverSize - 22 - titleBlock.height - 18

    function clamp(v: real, low: real, high: real): real {
        return Math.max(low, Math.min(high, v));
    }

    AudioCover {
        id: cover
        size: stage.coverSize
        source: stage.args.image
        playing: stage.playing
        x: stage.wide ? stage.pad : (stage.width - width) / 2
        y: stage.wide ? (stage.height - height) / 2
                      : stage.pad + Math.max(0, (stage.availableHeight - column.height - height - 22) / 2)
    }
    Column {
        id: column
        x: stage.wide ? cover.x + cover.width + 40 : stage.pad
        y: stage.wide ? (stage.height - height) / 2 : cover.y + cover.height + 22
        width: stage.wide ? stage.width - x - stage.pad : stage.availableWidth
        spacing: stage.wide ? 28 : 18

        Column {
            id: titleBlock
            width: parent.width
            spacing: 8
            DisplayText {
                objectName: "audioTitle"
                width: parent.width
                text: stage.args.label !== "" ? stage.args.label : stage.args.title
                size: stage.wide ? 24 : 20
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                horizontalAlignment: stage.wide ? Text.AlignLeft : Text.AlignHCenter
            }
            Row {
                anchors.horizontalCenter: stage.wide ? undefined : parent.horizontalCenter
                spacing: 10
                PlayingBars {
                    anchors.verticalCenter: parent.verticalCenter
                    active: stage.playing && !(stage.session.player?.buffering ?? true) && stage.seen
                }
                BodyText {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, titleBlock.width - x)
                    text: stage.args.label !== "" ? stage.args.title : stage.session.langName
                    size: 14
                    color: Theme.secondaryText
                    elide: Text.ElideRight
                }
            }
        }
        Lyrics {
            width: parent.width
            session: stage.session
            langId: stage.args.lang.id
            align: stage.wide ? TappableLine.Start : TappableLine.Center
            freq: stage.freq
            highlight: stage.highlight
            maxHeight: stage.wide ? stage.availableHeight - titleBlock.height - column.spacing
                                  : Math.max(0, 0.75 * stage.freeHeight)
            onWordTapped: (word, seen) => stage.wordTapped(word, seen)
        }
    }
}
