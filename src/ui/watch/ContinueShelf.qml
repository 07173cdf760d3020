// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Mirsa

// The current language's history as a row of cards to pick up again; nothing at all while
// there is none.
Item {
    id: shelf
    property alias kind: entries.kind
    readonly property bool podcast: kind === "podcast"

    visible: entries.count > 0
    implicitHeight: visible ? heading.implicitHeight + 10 + row.height : 0

    ContinueModel {
        id: entries
    }
    SectionTitle {
        id: heading
        width: parent.width
        title: entries.heading
        subtitle: entries.subtitle
    }
    ListView {
        id: row
        objectName: "continueRow"
        anchors.top: heading.bottom
        anchors.topMargin: 10
        width: parent.width
        height: shelf.podcast ? 200 : 196
        orientation: ListView.Horizontal
        spacing: 12
        leftMargin: 20
        rightMargin: 20
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // One Tab stop; Left and Right move along the cards.
        activeFocusOnTab: true
        keyNavigationEnabled: true
        Accessible.role: Accessible.List
        Accessible.name: entries.heading
        model: entries
        delegate: ContinueCard {
            // Room above for the focus ring, which the list clips.
            y: 4
            podcast: shelf.podcast
            onMenu: confirm.ask(title, key)
            onOpen: {
                if (shelf.podcast)
                    entries.openPodcast(key, episodes);
                else
                    entries.open(key, player.flow());
            }
        }
    }
    // Made on the first card opened, and by file, so that its dialogs (and the controls' style
    // they bring) load only then, not with the Watch tab.
    Loader {
        id: player
        function flow(): PlayFlow {
            if (!item)
                setSource("../title/PlayFlowView.qml");
            return (item as PlayFlowView).flow;
        }
    }
    EpisodeOpener {
        id: episodes
        // Not over a page or tab shown meanwhile.
        onPlayerReady: args => {
            if (shelf.visible)
                Nav.openPlayer(args, false);
        }
    }
    // Made on the first request, and by file, so its types load only then.
    Loader {
        id: confirm
        function ask(title: string, key: string) {
            if (!item)
                setSource("RemoveDialog.qml", { parent: shelf });
            (item as RemoveDialog).ask(title, key, entries.removeQuestion, Math.min(400, shelf.width - 40));
        }

        Connections {
            target: confirm.item as RemoveDialog
            function onRemove(key) {
                entries.remove(key);
            }
        }
    }
}
