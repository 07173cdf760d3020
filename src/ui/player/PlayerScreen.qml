// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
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
        value: screen.T.StackView.status === T.StackView.Active && !question.visible && !flow.busy && screen.highlight === ""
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

    // The transcript's place: shown by default on wide windows (measured in the page's own
    // units, so a big screen's enlargement does not make a narrow page wide), by choice
    // otherwise, and only once there are lines.
    readonly property bool wide: width >= 1000
    // The learner's choice, once the transcript button was pressed.
    property bool transcriptChosen: false
    property bool transcriptWanted: false
    readonly property bool transcriptShown: (transcriptChosen ? transcriptWanted : wide) && transcript.hasLines && !session.full
    readonly property real transcriptWidth: wide ? 340 : Math.max(240, Math.min(320, 0.42 * width))
    // The word whose sheet is open, highlighted in every line of the screen.
    property string highlight
    readonly property LineTranslations translations: lineTranslations

    function toggleTranscript() {
        if (!transcript.hasLines) {
            Messages.show("The transcript appears once subtitle lines start coming in.", 4000);
            return;
        }
        transcriptWanted = !(transcriptChosen ? transcriptWanted : wide);
        transcriptChosen = true;
    }
    // Where a word was met, for the word sheet: the title, the episode and the moment.
    function origin(): string {
        return [args.title, args.label, Widgets.fmtDur(ctl.player?.position ?? 0)].filter(s => s !== "").join(" · ");
    }
    // Playback waits while the word's sheet is open, and goes on after only if it was playing.
    function tapWord(word: string, seen: string) {
        const wasPlaying = ctl.player?.playing ?? false;
        ctl.player?.pause();
        highlight = word;
        Study.showWordSheet(screen, WordLists.forLang(session.lang.id), word, session.lang.id, seen, origin(), session.currentTarget).then(() => {
            if (!ctl)
                return;
            screen.highlight = "";
            if (wasPlaying)
                ctl.player?.play();
        });
    }

    TranscriptModel {
        id: transcript
        session: screen.session
    }
    LineTranslations {
        id: lineTranslations
        session: screen.session
    }

    Item {
        id: side
        objectName: "playerSide"
        anchors.top: topBar.bottom
        anchors.bottom: lines.top
        anchors.right: parent.right
        width: screen.transcriptShown ? screen.transcriptWidth : 0
        visible: width > 0
        TranscriptPanel {
            anchors.fill: parent
            rows: transcript
            session: screen.session
            highlight: screen.highlight
            onWordTapped: (word, seen) => screen.tapWord(word, seen)
        }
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
        height: screen.session.full && !screen.session.controlsShown ? 0 : 72
        visible: height > 0
        // Where the hard lines are; it goes under the seek bar.
        DifficultyStripView {
            objectName: "difficultyStrip"
            width: parent.width
            height: 4
            session: screen.session
        }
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
