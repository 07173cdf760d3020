// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// A titled row of titles: a thin bar while it loads, one line when it failed, else the row.
Column {
    id: section
    property string title
    property string subtitle
    property bool loading
    property string message
    // The catalogue could not be asked: said so, with a way to ask again.
    property bool unreachable
    property TitleList titles
    property bool dub
    default property alias action: heading.action
    signal retry

    topPadding: 24
    spacing: 8

    SectionTitle {
        id: heading
        width: parent.width
        title: section.title
        subtitle: section.subtitle
    }
    // While the row loads: a short segment running along a faint track.
    Rectangle {
        id: track
        x: 20
        width: parent.width - 40
        height: 4
        radius: 2
        visible: section.loading
        color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.25)
        clip: true
        Rectangle {
            id: segment
            // Its place along the track, in its own widths: moved in steps by a timer, as a
            // running animation would redraw the whole window at the display's rate.
            property int place: -1
            x: place * width
            width: track.width / 6
            height: track.height
            radius: 2
            color: Theme.accent
            Timer {
                interval: 250
                repeat: true
                running: track.visible
                onTriggered: segment.place = segment.place < 6 ? segment.place + 1 : -1
            }
        }
    }
    BodyText {
        x: 20
        width: parent.width - 40
        visible: !section.loading && section.message !== ""
        text: section.message
        size: 13
        color: Theme.mutedText
        wrapMode: Text.Wrap
    }
    Row {
        x: 20
        spacing: 12
        visible: !section.loading && section.unreachable
        BodyText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Couldn’t reach the catalogue. Check your connection."
            size: 13
            color: Theme.mutedText
        }
        PillButton {
            text: "Try again"
            filled: false
            onClicked: section.retry()
        }
    }
    PosterRow {
        width: parent.width
        visible: !section.loading && section.message === "" && !section.unreachable
        titles: section.titles
        dub: section.dub
        name: section.title
    }
}
