// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Mirsa

// The one player page: the picture with a bar above (back, what plays) and the controls below.
// The two study lines sit between the picture and the controls; the transcript goes beside the
// picture on wide windows. Podcasts and audio files have a layout of their own under the bar.
// Everything it shows comes from its controller.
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
    readonly property PlayerSession session: ctl.session

    // The screen's keys reach it before any of its controls, while nothing is open over it.
    Binding {
        target: screen.session
        property: "window"
        value: screen.Window.window
    }
    Binding {
        target: screen.session
        property: "keysEnabled"
        value: screen.T.StackView.status === T.StackView.Active && !question.visible && !flow.busy
    }
    Keys.onPressed: event => event.accepted = screen.session.handleKey(event.key, event.modifiers)
    // The keys are the page's as soon as it shows, whatever had them before.
    StackView.onActivated: forceActiveFocus()

    // The navigator asks before the page goes: the first tries run the closing question, and the
    // session says when the page may leave.
    function closeGuard(): bool {
        if (session.canLeave)
            return true;
        session.attemptClose();
        return false;
    }
    // Another episode or source opens in this page's place through the play flow.
    PlayFlowView {
        id: flow
        onBusyChanged: {
            if (!busy)
                screen.session.switchEnded();
        }
    }
    Connections {
        target: screen.session
        function onLeaveRequested() {
            Nav.back();
        }
        function onSwitchRequested(label: string, meta: meta, videoId: string, choose: bool, startAtMs: real) {
            flow.flow.play(label, meta, videoId, choose, true, startAtMs);
        }
        function onQuestionAsked() {
            question.open();
        }
    }

    // In full screen the controls come back with every move of the mouse and hide again.
    HoverHandler {
        enabled: screen.session.full
        onPointChanged: screen.session.showControls()
    }

    // Made for audio only, so a video loads none of it; under the top bar, which it shares.
    Loader {
        anchors.fill: parent
        Component.onCompleted: {
            if (screen.args.audio)
                setSource("AudioLayout.qml", { session: screen.session, args: screen.args, topInset: Qt.binding(() => topBar.height) });
        }
    }

    Item {
        id: topBar
        objectName: "playerTopBar"
        width: parent.width
        height: screen.session.full ? 0 : 60
        visible: !screen.session.full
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
        visible: !screen.args.audio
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
            onTapped: {
                screen.session.showControls();
                ctl.playOrPause();
            }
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
        visible: !screen.args.audio
        anchors.bottom: controls.top
        width: parent.width
    }

    Item {
        id: controls
        objectName: "playerControls"
        anchors.bottom: parent.bottom
        width: parent.width
        height: screen.session.full && !screen.session.controlsShown ? 0 : 72
        visible: height > 0 && !screen.args.audio
        IconButton {
            objectName: "playPause"
            anchors.centerIn: parent
            outlined: true
            icon: ctl.player?.playing ? "pause" : "play"
            label: ctl.player?.playing ? "Pause" : "Play"
            onClicked: ctl.playOrPause()
        }
    }

    // The countdown to the next episode, with its way out.
    Rectangle {
        objectName: "nextEpisodeBar"
        visible: screen.session.nextText !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: controls.top
        anchors.bottomMargin: 16
        width: nextRow.implicitWidth + 32
        height: 48
        radius: 8
        color: Theme.surface
        border.color: Theme.line
        Row {
            id: nextRow
            anchors.centerIn: parent
            spacing: 16
            BodyText {
                anchors.verticalCenter: parent.verticalCenter
                text: screen.session.nextText
            }
            PillButton {
                anchors.verticalCenter: parent.verticalCenter
                filled: false
                text: "Cancel"
                onClicked: screen.session.cancelNext()
            }
        }
    }

    // How much the learner followed, asked once when they leave after a real stretch.
    ModalDialog {
        id: question
        objectName: "followQuestion"
        title: "How much did you follow?"
        closePolicy: Popup.CloseOnEscape
        // Closed any way but by an answer, it is a Skip.
        property real followed: -1
        function answerWith(value: real) {
            followed = value;
            close();
        }
        onAboutToShow: followed = -1
        onClosed: screen.session.answer(followed)
        contentItem: Column {
            spacing: 10
            BodyText {
                width: question.availableWidth
                wrapMode: Text.Wrap
                size: 13
                color: Theme.mutedText
                text: "Just the " + screen.session.langName + ", not the English. This tunes your level."
            }
            PillButton {
                width: question.availableWidth
                filled: false
                border.color: Theme.line
                border.width: 1
                text: "Nearly all of it"
                onClicked: question.answerWith(0.95)
            }
            PillButton {
                width: question.availableWidth
                filled: false
                border.color: Theme.line
                border.width: 1
                text: "Most of it"
                onClicked: question.answerWith(0.75)
            }
            PillButton {
                width: question.availableWidth
                filled: false
                border.color: Theme.line
                border.width: 1
                text: "About half"
                onClicked: question.answerWith(0.5)
            }
            PillButton {
                width: question.availableWidth
                filled: false
                border.color: Theme.line
                border.width: 1
                text: "Very little"
                onClicked: question.answerWith(0.2)
            }
            PillButton {
                anchors.horizontalCenter: parent.horizontalCenter
                filled: false
                text: "Skip"
                onClicked: question.close()
            }
        }
    }
}
