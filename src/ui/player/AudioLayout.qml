// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// The player page for podcasts and audio files: the artwork blurred behind everything, darkened
// towards the bottom; the stage with the cover, the title and the lyrics; the controls below.
// The page's top bar stands over it, `topInset` high, and its transcript at the right.
Item {
    id: layout
    objectName: "audioLayout"
    required property PlayerSession session
    required property playerArgs args
    property real topInset
    readonly property WordList freq: WordLists.forLang(args.lang.id)
    // The transcript's width at the right, when it shows; the backdrop goes under it too.
    property real rightInset
    // The word whose sheet is open; the page opens the sheet.
    property string highlight
    signal wordTapped(string word, string seen)
    // Neither hidden nor minimised.
    readonly property bool seen: Window.visibility !== Window.Hidden && Window.visibility !== Window.Minimized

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
        width: parent.width - layout.rightInset
        height: controls.y - y
        session: layout.session
        args: layout.args
        freq: layout.freq
        highlight: layout.highlight
        seen: layout.seen
        onWordTapped: (word, seen) => layout.wordTapped(word, seen)
    }
    AudioControls {
        id: controls
        anchors.bottom: parent.bottom
        width: parent.width - layout.rightInset
        session: layout.session
        seen: layout.seen
    }
}
