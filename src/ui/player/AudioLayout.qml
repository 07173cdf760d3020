// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// The player page for podcasts and audio files: the artwork blurred behind everything, darkened
// towards the bottom; the stage with the cover, the title and the lyrics; the controls below.
// The page's top bar stands over it, `topInset` high.
Item {
    id: layout
    objectName: "audioLayout"
    required property PlayerSession session
    required property playerArgs args
    property real topInset
    readonly property WordList freq: WordLists.forLang(args.lang.id)
    // The word whose sheet is open.
    property string highlight
    // Neither hidden nor minimised.
    readonly property bool seen: Window.visibility !== Window.Hidden && Window.visibility !== Window.Minimized

    // The word's sheet, with the line it was heard in.
    function tapWord(word: string, seen: string) {
        highlight = word;
        Study.showWordSheet(stage, freq, word, args.lang.id, seen, args.title, session.currentTarget).then(() => {
            layout.highlight = "";
        });
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }
    AudioBackdrop {
        anchors.fill: parent
        source: layout.args.image
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Qt.rgba(Theme.background.r, Theme.background.g, Theme.background.b, 0x55 / 255)
            }
            GradientStop {
                position: 0.55
                color: Qt.rgba(Theme.background.r, Theme.background.g, Theme.background.b, 0xCC / 255)
            }
            GradientStop {
                position: 1
                color: Qt.rgba(Theme.background.r, Theme.background.g, Theme.background.b, 0xF2 / 255)
            }
        }
    }

    AudioStage {
        id: stage
        y: layout.topInset
        width: parent.width
        height: controls.y - y
        session: layout.session
        args: layout.args
        freq: layout.freq
        highlight: layout.highlight
        seen: layout.seen
        onWordTapped: (word, seen) => layout.tapWord(word, seen)
    }
    AudioControls {
        id: controls
        anchors.bottom: parent.bottom
        width: parent.width
        session: layout.session
        seen: layout.seen
    }
}
