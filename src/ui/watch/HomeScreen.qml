// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Mirsa

// The Watch tab: one list of sections (the top, the two curated rows, each TMDB shelf, the
// closing note), so sections far below the fold make no tiles until they come near.
Item {
    id: screen
    signal profile
    property alias controller: ctl

    HomeController {
        id: ctl
    }

    KeepInView {
        flickable: page
    }
    FirstFrame {
        id: firstFrame
        item: page
    }
    ListView {
        id: page
        objectName: "homePage"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        cacheBuffer: firstFrame.shown ? 400 : 0
        // A page, not a selection: nothing may pull the view towards a current section.
        currentIndex: -1
        highlightFollowsCurrentItem: false
        model: ctl.sections
        T.ScrollBar.vertical: ScrollHandle {}

        // Each kind of section is a view of its own, loaded by address as it comes near.
        delegate: Loader {
            id: section
            required property int index
            required property int kind
            required property ShelfRow shelf
            width: page.width
            Component.onCompleted: {
                takePlace();
                switch (kind) {
                case HomeSections.Top:
                    setSource("HomeTop.qml", { controller: ctl });
                    break;
                case HomeSections.Made:
                case HomeSections.Dub:
                    setSource("CuratedSection.qml", { controller: ctl, dubbed: kind === HomeSections.Dub });
                    break;
                case HomeSections.ShelfSection:
                    setSource("ShelfSection.qml", { shelf: shelf });
                    break;
                default:
                    setSource("HomeNote.qml", { controller: ctl });
                }
            }
            // The keyboard walks the sections in the order of their items: one made again on
            // scrolling back up goes before those below it, not after the last.
            function takePlace() {
                const others = page.contentItem.children;
                for (let i = 0; i < others.length; ++i) {
                    const other = others[i];
                    if (other !== section && other.index > section.index) {
                        Widgets.stackBefore(section, other);
                        return;
                    }
                }
            }
            Connections {
                target: section.item as HomeTop
                function onProfile() {
                    screen.profile();
                }
            }
        }
    }
}
