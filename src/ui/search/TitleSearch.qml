// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Mirsa

// Search any title; the results level themselves as they show.
Rectangle {
    id: screen
    objectName: "titleSearch"
    property alias controller: ctl
    color: Theme.background
    // The page opens ready to type.
    StackView.onActivated: field.forceActiveFocus()

    TitleSearchController {
        id: ctl
    }

    Item {
        id: bar
        width: parent.width
        height: 76
        IconButton {
            id: back
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            icon: "back"
            label: "Back"
            onClicked: Nav.back()
        }
        TextField {
            id: field
            objectName: "searchField"
            Accessible.name: "Search titles"
            anchors.left: back.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            height: 48
            leftPadding: 44
            rightPadding: 48
            font: Theme.body(15)
            color: Theme.text
            selectByMouse: true
            background: Rectangle {
                radius: 12
                color: Theme.background
                border.color: field.activeFocus ? Theme.accent : Theme.outline
                FocusRing {
                    visible: field.activeFocus
                }
            }
            onAccepted: ctl.search(text)

            Icon {
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 20
                color: Theme.mutedText
            }
            IconButton {
                objectName: "clearButton"
                anchors.right: parent.right
                anchors.rightMargin: 2
                anchors.verticalCenter: parent.verticalCenter
                visible: field.text !== ""
                icon: "close"
                label: "Clear"
                iconSize: 20
                onClicked: {
                    field.clear();
                    ctl.clear();
                    field.forceActiveFocus();
                }
            }
        }
    }

    BodyText {
        anchors.top: bar.bottom
        anchors.topMargin: 24
        x: 20
        width: Math.min(parent.width - 40, 560)
        visible: !ctl.submitted
        text: "Search any film or show. Open it to see how hard it is and whether it has your language’s audio."
        color: Theme.mutedText
        wrapMode: Text.Wrap
    }
    BodyText {
        anchors.top: bar.bottom
        anchors.topMargin: 24
        x: 20
        width: Math.min(parent.width - 40, 560)
        visible: text !== ""
        text: ctl.emptyText
        color: Theme.mutedText
        wrapMode: Text.Wrap
    }
    Spinner {
        anchors.top: bar.bottom
        anchors.topMargin: 32
        anchors.horizontalCenter: parent.horizontalCenter
        visible: ctl.busy
        size: 28
    }
    GridView {
        id: grid
        objectName: "searchGrid"
        readonly property int columns: Math.max(1, Math.ceil(width / 152))
        anchors.top: bar.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        x: 20
        width: parent.width - 28
        visible: ctl.submitted && !ctl.busy
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        cellWidth: width / columns
        cellHeight: 244
        activeFocusOnTab: true
        // Room for the focus ring of the first row and column, which the grid clips.
        topMargin: 4
        leftMargin: 4
        Accessible.role: Accessible.List
        Accessible.name: "Results"
        model: ctl.results
        ScrollBar.vertical: ScrollHandle {}
        delegate: TitleTile {
            width: grid.cellWidth - 12
            titles: ctl.results
        }
    }
}
