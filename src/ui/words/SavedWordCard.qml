// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mirsa

// A saved word with its meaning, the line it came from and where. Dragged right over green
// it becomes known, left over pink it is removed; a right click, the Menu key or Shift+F10
// offer the same two.
SwipeDelegate {
    id: card
    required property string w
    required property string m
    required property string quote
    required property string s
    required property string key
    signal known
    signal removed

    objectName: "card:" + key
    padding: 16
    Accessible.name: w

    // The list drops this card when told, so it is told after the swipe or menu is done.
    function act(knowIt: bool) {
        told.knowIt = knowIt;
        told.start();
    }
    Timer {
        id: told
        property bool knowIt
        interval: 0
        onTriggered: knowIt ? card.known() : card.removed()
    }
    function openMenu(x, y) {
        menu.popup(card, x, y);
    }

    swipe.onCompleted: act(swipe.position > 0)

    background: Rectangle {
        color: Theme.card
        radius: 14
        border.color: card.visualFocus ? Theme.accent : Theme.line
        border.width: card.visualFocus ? 2 : 1
    }
    contentItem: Column {
        spacing: 6
        RowLayout {
            width: parent.width
            spacing: 10
            BodyText {
                Layout.alignment: Qt.AlignBaseline
                text: card.w
                size: 16
                weight: Font.Bold
            }
            BodyText {
                Layout.alignment: Qt.AlignBaseline
                Layout.fillWidth: true
                text: card.m
                size: 14
                color: Theme.accent
                elide: Text.ElideRight
            }
        }
        BodyText {
            width: parent.width
            visible: card.quote !== ""
            text: card.quote
            size: 14
            color: Theme.secondaryText
            wrapMode: Text.Wrap
        }
        BodyText {
            width: parent.width
            visible: card.s !== ""
            text: card.s
            size: 12
            color: Theme.mutedText
            elide: Text.ElideRight
        }
    }

    component Behind: Rectangle {
        property alias label: label.text
        property bool atLeft
        // Made by the swipe inside the card.
        width: parent.width
        height: parent.height
        radius: 14
        BodyText {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.atLeft ? parent.left : undefined
            anchors.right: parent.atLeft ? undefined : parent.right
            anchors.margins: 20
            size: 15
            weight: Font.Bold
            color: Theme.background
        }
    }
    swipe.left: Behind {
        objectName: "knownBehind"
        color: Theme.good
        label: "Known"
        atLeft: true
    }
    swipe.right: Behind {
        objectName: "removeBehind"
        color: Theme.pink
        label: "Remove"
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: point => card.openMenu(point.position.x, point.position.y)
    }
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Menu
                || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
            card.openMenu(16, card.height / 2);
            event.accepted = true;
        }
    }

    component Action: MenuItem {
        id: action
        contentItem: BodyText {
            text: action.text
            size: 14
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            color: action.highlighted ? Theme.line : "transparent"
        }
    }
    Menu {
        id: menu
        objectName: "cardMenu"
        background: Rectangle {
            implicitWidth: 200
            color: Theme.card
            border.color: Theme.line
            radius: 10
        }
        Action {
            objectName: "menuKnown"
            text: "I know this"
            onTriggered: card.act(true)
        }
        Action {
            objectName: "menuRemove"
            text: "Remove"
            onTriggered: card.act(false)
        }
    }
}
