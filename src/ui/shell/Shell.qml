// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Mirsa

// The five tabs: a rail on the left from 840 px, a bottom bar below. Every tab screen is made
// when its tab is first chosen and kept from then on, so each keeps its state and scroll
// position; screens the learner does not open cost neither start-up time nor memory.
// The tab screens paint no background of their own: the window's colour shows through, so the
// screen is filled once per frame.
Item {
    id: shell
    property int currentTab: 0
    readonly property bool wide: width >= 840
    readonly property var tabs: [
        { label: "Watch", icon: "watch" },
        { label: "Listen", icon: "listen" },
        { label: "Read", icon: "read" },
        { label: "Words", icon: "words" },
        { label: "Profile", icon: "profile" }
    ]

    function showProfile() {
        currentTab = 4;
    }
    // A tab chosen from the keyboard shows at once, also from under a pushed page.
    function chooseTab(tab: int) {
        Nav.home(() => currentTab = tab);
    }

    Repeater {
        model: 5
        delegate: Item {
            id: key
            required property int index
            Shortcut {
                sequence: "Alt+" + (key.index + 1)
                onActivated: shell.chooseTab(key.index)
            }
        }
    }
    Shortcut {
        sequence: "Ctrl+F"
        onActivated: Nav.openSearch()
    }

    // A tab's screen: made when its tab is first chosen, and kept from then on. By address, so
    // the screen's types and imports load only when it is made; `args` are its required
    // properties.
    component Page: Loader {
        required property int tab
        required property url screen
        property var args: ({})
        readonly property bool shown: shell.currentTab === tab
        anchors.fill: parent
        visible: shown
        onShownChanged: make()
        Component.onCompleted: make()

        function make() {
            if (shown && !item)
                setSource(screen, args);
        }
    }

    Rectangle {
        id: rail
        visible: shell.wide
        width: visible ? 88 : 0
        height: parent.height
        color: Theme.bar

        Column {
            width: parent.width
            topPadding: 16
            spacing: 8
            DisplayText {
                anchors.horizontalCenter: parent.horizontalCenter
                bottomPadding: 16
                text: "m."
                size: 26
                color: Theme.accent
            }
            Repeater {
                // Only the bar in use makes its tabs.
                model: shell.wide ? shell.tabs : []
                delegate: NavDestination {
                    required property var modelData
                    required property int index
                    // The parent is gone while the delegates are taken down for the bottom bar.
                    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
                    label: modelData.label
                    icon: modelData.icon
                    selected: shell.currentTab === index
                    labelSize: 12
                    onClicked: shell.currentTab = index
                }
            }
        }
    }

    Item {
        id: area
        anchors.left: rail.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: bottomBar.top

        Item {
            id: pages
            objectName: "tabPages"
            width: shell.wide ? Math.min(parent.width, 1440) : parent.width
            height: parent.height
            anchors.horizontalCenter: parent.horizontalCenter

            Page {
                id: watchTab
                tab: 0
                screen: "../watch/HomeScreen.qml"
            }
            Page {
                tab: 1
                screen: "../listen/ListenScreen.qml"
            }
            Page {
                tab: 2
                screen: "../read/ReadScreen.qml"
                // Connected once made: a binding to the screen's type would load its types
                // and imports (file dialogs, the controls' style) with the window.
                onLoaded: (item as ReadScreen).setup.connect(shell.showProfile)
            }
            Page {
                tab: 3
                screen: "../words/WordsScreen.qml"
            }
            Page {
                tab: 4
                screen: "../profile/ProfileScreen.qml"
            }
            Connections {
                target: watchTab.item as HomeScreen
                function onProfile() {
                    shell.showProfile();
                }
            }
        }
    }

    Rectangle {
        id: bottomBar
        objectName: "bottomBar"
        visible: !shell.wide
        anchors.bottom: parent.bottom
        width: parent.width
        height: visible ? 72 : 0
        color: Theme.bar

        Row {
            anchors.centerIn: parent
            Repeater {
                model: shell.wide ? [] : shell.tabs
                delegate: NavDestination {
                    required property var modelData
                    required property int index
                    width: bottomBar.width / 5
                    label: modelData.label
                    icon: modelData.icon
                    selected: shell.currentTab === index
                    labelSize: 11
                    onClicked: shell.currentTab = index
                }
            }
        }
    }
}
