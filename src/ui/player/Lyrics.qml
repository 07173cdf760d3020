// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// The lines of the audio page: the one heard now, tappable and large, with the line before and
// the line after it faded, and its English. Built anew, fading in, each time the line changes;
// it scrolls when it does not fit.
Item {
    id: lyrics
    objectName: "lyrics"
    required property PlayerSession session
    property int align: TappableLine.Center
    property string langId
    property WordList freq
    // The word whose sheet is open, drawn highlighted.
    property string highlight
    // The most it may take; it is as high as its lines otherwise.
    property real maxHeight: Infinity
    signal wordTapped(string word, string seen)

    readonly property bool targetShown: session.subMode === PlayerSession.Target
                                        || session.subMode === PlayerSession.Both
    readonly property bool englishShown: session.subMode === PlayerSession.English
                                         || session.subMode === PlayerSession.Both
    readonly property string current: session.currentTarget
    readonly property int textAlign: align === TappableLine.Start ? Text.AlignLeft : Text.AlignHCenter
    readonly property bool waiting: (session.player?.buffering ?? false) && current === ""

    implicitHeight: waiting ? spinner.height : Math.min(maxHeight, lines.implicitHeight)
    clip: lines.implicitHeight > height

    onCurrentChanged: {
        fadeIn.restart();
        centring.restart();
    }
    onHeightChanged: centring.restart()

    // Where the lines do not all fit, the one heard now stands in the middle of what shows; once
    // the new lines are laid out.
    Timer {
        id: centring
        interval: 0
        onTriggered: {
            const spare = flick.contentHeight - flick.height;
            flick.contentY = spare > 0 ? Math.max(0, Math.min(spare, line.y - (flick.height - line.height) / 2)) : 0;
        }
    }

    // The line `step` lines from the one now playing, or "".
    function around(step: int): string {
        return session.cueIdx >= 0 ? session.lineAround(step) : "";
    }

    component Around: BodyText {
        size: 15
        color: Theme.mutedText
        opacity: 0.7
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }

    Spinner {
        id: spinner
        objectName: "lyricsWaiting"
        anchors.horizontalCenter: lyrics.align === TappableLine.Start ? undefined : parent.horizontalCenter
        visible: lyrics.waiting
    }
    Flickable {
        id: flick
        anchors.fill: parent
        visible: !lyrics.waiting
        contentHeight: lines.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        Column {
            id: lines
            width: lyrics.width
            spacing: 10
            NumberAnimation on opacity {
                id: fadeIn
                from: 0
                to: 1
                duration: 250
            }

            Around {
                objectName: "lyricsBefore"
                width: lyrics.width
                horizontalAlignment: lyrics.textAlign
                visible: lyrics.targetShown && text !== ""
                text: lyrics.around(-1)
            }
            TappableLine {
                id: line
                objectName: "lyricsCurrent"
                width: lyrics.width
                visible: lyrics.targetShown && text !== ""
                text: lyrics.current
                lang: lyrics.langId
                freq: lyrics.freq
                fontSize: 25
                color: Theme.text
                highlight: lyrics.highlight
                align: lyrics.align
                onWordTapped: (word, seen) => lyrics.wordTapped(word, seen)
            }
            BodyText {
                objectName: "lyricsEnglish"
                width: lyrics.width
                visible: lyrics.englishShown && text !== ""
                text: lyrics.session.currentEnglish
                size: 17
                lineHeight: 1.35
                color: Theme.secondaryText
                wrapMode: Text.Wrap
                horizontalAlignment: lyrics.textAlign
            }
            BodyText {
                objectName: "lyricsHint"
                width: lyrics.width
                visible: lyrics.targetShown && lyrics.current === "" && lyrics.session.source === ""
                text: lyrics.session.autoNote !== "" ? lyrics.session.autoNote
                    : "No " + lyrics.session.langName + " transcript for this one yet. Tap the subtitles button to make one."
                size: 14
                color: Theme.mutedText
                wrapMode: Text.Wrap
                horizontalAlignment: lyrics.textAlign
            }
            Around {
                objectName: "lyricsAfter"
                width: lyrics.width
                horizontalAlignment: lyrics.textAlign
                visible: lyrics.targetShown && text !== ""
                text: lyrics.around(1)
            }
        }
    }
}
