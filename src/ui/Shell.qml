// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Mirsa

// The five tabs: a rail on the left from 840 px, a bottom bar below. Every tab screen is made
// once and kept, so each keeps its state and scroll position.
Rectangle {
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
    color: Theme.background

    function showProfile() {
        currentTab = 4;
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
                model: shell.tabs
                delegate: NavDestination {
                    required property var modelData
                    required property int index
                    anchors.horizontalCenter: parent.horizontalCenter
                    label: modelData.label
                    icon: modelData.icon
                    selected: shell.currentTab === index
                    labelSize: 12
                    onChosen: shell.currentTab = index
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

        StackLayout {
            id: pages
            objectName: "tabPages"
            width: shell.wide ? Math.min(parent.width, 1440) : parent.width
            height: parent.height
            anchors.horizontalCenter: parent.horizontalCenter
            currentIndex: shell.currentTab

            HomeScreen { onProfile: shell.showProfile() }
            EmptyTab { title: "Listen" }
            EmptyTab { title: "Read" }
            WordsScreen {}
            ProfileScreen {}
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
                model: shell.tabs
                delegate: NavDestination {
                    required property var modelData
                    required property int index
                    width: bottomBar.width / 5
                    label: modelData.label
                    icon: modelData.icon
                    selected: shell.currentTab === index
                    labelSize: 11
                    onChosen: shell.currentTab = index
                }
            }
        }
    }
}
