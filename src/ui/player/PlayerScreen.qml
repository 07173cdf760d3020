// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Mirsa

// The one player page: the picture with a bar above (back, what plays) and the controls below.
// The two study lines sit between the picture and the controls; the transcript goes beside the
// picture on wide windows. Everything it shows comes from its controller.
Rectangle {
    id: screen
    objectName: "playerScreen"
    required property playerArgs args
    property alias controller: ctl
    color: Theme.background
    focus: true

    PlayerScreenController {
        id: ctl
        args: screen.args
    }

    // The keys are the page's as soon as it shows, whatever had them before.
    StackView.onActivated: forceActiveFocus()
    Keys.onSpacePressed: ctl.playOrPause()
    Keys.onEscapePressed: Nav.back()

    Item {
        id: topBar
        objectName: "playerTopBar"
        width: parent.width
        height: 60
        IconButton {
            id: back
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            icon: "back"
            label: "Back"
            onClicked: Nav.back()
        }
        DisplayText {
            objectName: "playerHeading"
            anchors.left: back.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            text: ctl.heading
            size: 18
            elide: Text.ElideRight
        }
    }

    Item {
        id: stage
        objectName: "playerStage"
        anchors.top: topBar.bottom
        anchors.bottom: lines.top
        anchors.left: parent.left
        anchors.right: side.left

        // Nothing is drawn under the picture: the view paints its whole rectangle.
        MpvItem {
            id: video
            objectName: "videoView"
            anchors.fill: parent
            visible: !screen.args.audio
            player: ctl.player
        }
        TapHandler {
            onTapped: ctl.playOrPause()
        }
    }

    // The transcript's place on wide windows; empty until it has lines to show.
    Item {
        id: side
        objectName: "playerSide"
        anchors.top: topBar.bottom
        anchors.bottom: lines.top
        anchors.right: parent.right
        width: 0
    }

    // The target-language and English lines.
    Column {
        id: lines
        objectName: "playerLines"
        anchors.bottom: controls.top
        width: parent.width
    }

    Item {
        id: controls
        objectName: "playerControls"
        anchors.bottom: parent.bottom
        width: parent.width
        height: 72
        IconButton {
            objectName: "playPause"
            anchors.centerIn: parent
            outlined: true
            icon: ctl.player?.playing ? "pause" : "play"
            label: ctl.player?.playing ? "Pause" : "Play"
            onClicked: ctl.playOrPause()
        }
    }
}
