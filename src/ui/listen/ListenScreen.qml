// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Mirsa

// Podcasts in the current language: the episodes to pick up again, shows for learners and the
// country's top shows. A tile opens the show's episodes.
Item {
    id: screen
    objectName: "listenScreen"
    property alias controller: ctl

    ListenController {
        id: ctl
    }
    // Shown again, the shelves are drawn anew: a chart that failed is asked again.
    onVisibleChanged: {
        if (visible)
            ctl.build();
    }

    KeepInView {
        flickable: page
    }
    Flickable {
        id: page
        objectName: "listenPage"
        anchors.fill: parent
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollHandle {}

        Column {
            id: column
            width: page.width
            topPadding: 20
            bottomPadding: 24
            spacing: 16

            DisplayText {
                x: 20
                text: "Listen"
                size: 28
            }
            LangChips {
                width: parent.width
            }
            BodyText {
                x: 20
                width: parent.width - 40
                text: "Episodes with a transcript in the feed get tappable, synced lines and a level. Others play as audio only for now."
                size: 13
                color: Theme.mutedText
                wrapMode: Text.Wrap
            }
            ContinueShelf {
                width: parent.width
                kind: "podcast"
            }
            SectionTitle {
                width: parent.width
                title: ctl.learnersTitle
                subtitle: "Slower, clearer speech. Usually A1–B1"
            }
            PodcastShelfRow {
                objectName: "learnersShelf"
                width: parent.width
                tiles: ctl.learners
                name: ctl.learnersTitle
            }
            SectionTitle {
                width: parent.width
                title: ctl.topTitle
                subtitle: ctl.topLine
            }
            PodcastShelfRow {
                objectName: "topShelf"
                width: parent.width
                tiles: ctl.top
                name: ctl.topTitle
            }
        }
    }
}
