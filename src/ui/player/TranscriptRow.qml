// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// One line of the transcript: when it starts, the line, and its English. The line playing is
// outlined and its words can be tapped; the others are plain text, which is cheaper to make.
Item {
    id: row
    required property string startText
    required property string line
    required property string english
    property bool current
    property string langId
    property bool rtl
    property WordList freq
    property string highlight
    // The row, away from the words of the line playing, was tapped.
    signal tapped
    signal wordTapped(string word, string seen)

    height: box.height + 4

    Rectangle {
        id: box
        x: 10
        y: 2
        width: parent.width - 20
        height: content.implicitHeight + 16
        radius: 10
        // Other rows draw no box at all: every frame of a playing video draws the panel again.
        color: row.current ? "#1F2530" : "transparent"
        border.color: Theme.accent
        border.width: row.current ? 1 : 0
        // An item, not a handler: the words of the line playing and the button over the list
        // take their presses before it.
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: row.tapped()
        }
        Column {
            id: content
            x: 10
            y: 8
            width: parent.width - 20
            spacing: 3
            BodyText {
                text: row.startText
                size: 11
                color: Theme.mutedText
            }
            // One of the two carries the line; the other stays empty, which costs nothing.
            BodyText {
                width: parent.width
                visible: !row.current
                text: row.current ? "" : row.line
                size: 15
                weight: Font.DemiBold
                wrapMode: Text.Wrap
                horizontalAlignment: row.rtl ? Text.AlignRight : Text.AlignLeft
            }
            TappableLine {
                objectName: row.current ? "transcriptCurrentLine" : ""
                width: parent.width
                visible: row.current
                text: row.current ? row.line : ""
                lang: row.langId
                freq: row.freq
                fontSize: 15
                color: "#F2F4F7"
                highlight: row.highlight
                align: TappableLine.Start
                onWordTapped: (word, seen) => row.wordTapped(word, seen)
            }
            BodyText {
                width: parent.width
                visible: row.english !== ""
                text: row.english
                size: 13
                color: Theme.secondaryText
                wrapMode: Text.Wrap
            }
        }
    }
}
