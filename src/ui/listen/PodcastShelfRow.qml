// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Mirsa

// One shelf of shows: a row of tiles, or a thin bar while it loads, its failure, or a note that
// it found nothing. A tile opens the show in the language it was chosen in.
Item {
    id: shelf
    required property PodcastTiles tiles
    // What a screen reader calls the row: its heading.
    property string name
    implicitHeight: tiles.count > 0 ? 196 : note.implicitHeight

    ProgressBar {
        objectName: "shelfBusy"
        x: 20
        width: parent.width - 40
        visible: shelf.tiles.busy
        indeterminate: true
    }
    BodyText {
        id: note
        x: 20
        width: parent.width - 40
        visible: !shelf.tiles.busy && shelf.tiles.count === 0
        text: shelf.tiles.error !== "" ? shelf.tiles.error : "Nothing found."
        size: 14
        color: shelf.tiles.error !== "" ? Theme.error : Theme.mutedText
        wrapMode: Text.Wrap
    }
    ListView {
        id: row
        objectName: "podcastRow"
        anchors.fill: parent
        visible: shelf.tiles.count > 0
        orientation: ListView.Horizontal
        spacing: 12
        leftMargin: 20
        rightMargin: 20
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        activeFocusOnTab: true
        keyNavigationEnabled: true
        Accessible.role: Accessible.List
        Accessible.name: shelf.name
        model: shelf.tiles
        delegate: PodcastTileView {
            // Room above for the focus ring, which the list clips.
            y: 4
            onOpen: Nav.openPodcast(shelf.tiles.tileAt(index), App.langCode)
        }
    }
}
