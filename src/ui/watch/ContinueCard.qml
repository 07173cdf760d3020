// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// One title or episode to pick up again: its picture with the progress made, its name and
// how much is left. A tap (or Space or Enter) opens it; a long press or a right click asks to
// remove it.
Item {
    id: card
    required property string title
    required property string status
    required property string picture
    required property bool upNext
    required property real share
    required property string key
    property bool podcast
    signal menu
    signal open

    Keys.onSpacePressed: card.open()
    Keys.onReturnPressed: card.open()
    Keys.onEnterPressed: card.open()
    Accessible.onPressAction: card.open()

    implicitWidth: box.width
    implicitHeight: line.y + line.implicitHeight
    // Its row gives it the keyboard; the Menu key or Delete asks to remove it.
    Accessible.role: Accessible.Button
    Accessible.name: title + ", " + status
    Accessible.focusable: true
    Keys.onMenuPressed: card.menu()
    Keys.onDeletePressed: card.menu()

    CardPicture {
        id: box
        width: card.podcast ? 140 : 232
        height: card.podcast ? 140 : 130
        url: card.picture
        filmIcon: false

        Rectangle {
            anchors.fill: parent
            opacity: 0.7
            gradient: Gradient {
                GradientStop { position: 0.45; color: "transparent" }
                GradientStop { position: 1; color: Theme.background }
            }
        }
        PlayCircle {
            anchors.centerIn: parent
            icon: card.upNext ? "next" : "play"
        }
        Tag {
            x: 8
            y: 8
            visible: card.upNext
            text: "UP NEXT"
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 4
            color: Theme.text
            opacity: 0.33
        }
        Rectangle {
            objectName: "progressFill"
            anchors.bottom: parent.bottom
            width: parent.width * card.share
            height: 4
            color: Theme.accent
        }
        // Under the pointer the picture is outlined.
        Rectangle {
            objectName: "cardHover"
            anchors.fill: parent
            radius: box.radius
            color: "transparent"
            border.width: 2
            border.color: Qt.rgba(Theme.text.r, Theme.text.g, Theme.text.b, 0.6)
            visible: hover.hovered
        }
        FocusRing {
            visible: card.activeFocus
        }
    }
    BodyText {
        id: name
        anchors.top: box.bottom
        anchors.topMargin: 8
        width: box.width
        text: card.title
        Accessible.ignored: true
        size: 13
        weight: Font.DemiBold
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    BodyText {
        id: line
        anchors.top: name.bottom
        anchors.topMargin: 2
        width: box.width
        text: card.status
        Accessible.ignored: true
        size: 12
        color: Theme.mutedText
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: card.open()
        onLongPressed: card.menu()
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: card.menu()
    }
}
