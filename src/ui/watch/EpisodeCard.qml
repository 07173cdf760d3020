// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// One episode of a list: still, number and title, anything the screen adds, and synopsis.
// The whole card is one touch target; a long press or a right click is a hold.
Rectangle {
    id: card
    required property string heading
    required property string synopsis
    required property string picture
    property bool current
    // Shown under the title, e.g. how much of the episode was watched.
    default property alias extra: extraBox.data
    readonly property real thumbWidth: width >= 620 ? 220 : width >= 420 ? 168 : 132
    signal tap
    signal hold
    // From the keyboard Enter or Space is a tap and the Menu key a hold; a screen reader's press
    // is a tap.
    activeFocusOnTab: true
    Keys.onReturnPressed: card.tap()
    Keys.onEnterPressed: card.tap()
    Keys.onSpacePressed: card.tap()
    Keys.onMenuPressed: card.hold()
    Accessible.role: Accessible.Button
    Accessible.name: heading
    Accessible.description: synopsis
    Accessible.onPressAction: card.tap()

    implicitHeight: Math.max(thumb.height, texts.implicitHeight) + 16
    radius: 14
    color: current ? Theme.current : "transparent"

    // Under the pointer the card is tinted.
    Rectangle {
        objectName: "episodeHover"
        anchors.fill: parent
        radius: card.radius
        color: Theme.surface
        visible: hover.hovered && !card.current
    }
    CardPicture {
        id: thumb
        objectName: "episodeThumb"
        x: 8
        y: 8
        width: card.thumbWidth
        height: width * 9 / 16
        radius: 10
        url: card.picture

        Rectangle {
            anchors.fill: parent
            opacity: 0.6
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: Theme.background }
            }
        }
        PlayCircle {
            anchors.centerIn: parent
            size: 38
            icon: card.current ? "equalizer" : "play"
            lit: card.current
        }
    }
    Column {
        id: texts
        anchors.left: thumb.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 8
        y: 8
        spacing: 4

        BodyText {
            width: parent.width
            text: card.heading
            size: 14.5
            weight: Font.DemiBold
            color: card.current ? Theme.accent : Theme.text
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Item {
            id: extraBox
            width: parent.width
            height: childrenRect.height
            visible: children.length > 0
        }
        BodyText {
            width: parent.width
            visible: card.synopsis !== ""
            text: card.synopsis
            size: 12.5
            color: Theme.secondaryText
            lineHeight: 1.4
            wrapMode: Text.Wrap
            maximumLineCount: card.thumbWidth > 150 ? 4 : 3
            elide: Text.ElideRight
        }
    }
    TapHandler {
        onTapped: card.tap()
        onLongPressed: card.hold()
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: card.hold()
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    FocusRing {}
}
