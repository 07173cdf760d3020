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
               && screen.ownsKeys(screen.Window.activeFocusItem) && screen.highlight === ""
    }
    // A menu or a sheet open over the page has the keyboard: its keys are its own.
    function ownsKeys(item: Item): bool {
        for (let i = item; i; i = i.parent) {
            if (i === screen)
                return true;
        }
        return !item;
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

    // In full screen the controls come back with every move of the mouse and hide again; the
    // pointer hides with them. Only a move counts: the controls going and coming under a still
    // pointer report it again where it was.
    HoverHandler {
        objectName: "fullScreenPointer"
        property point last: Qt.point(-1, -1)
        enabled: screen.session.full
        cursorShape: screen.session.controlsShown ? Qt.ArrowCursor : Qt.BlankCursor
        onPointChanged: {
            const at = point.scenePosition;
            if (at.x === last.x && at.y === last.y)
                return;
            last = at;
            screen.session.showControls();
        }
    }

    // Made for audio only, so a video loads none of it; under the top bar, which it shares.
    Loader {
        anchors.fill: parent
        Component.onCompleted: {
            if (screen.args.audio)
                setSource("AudioLayout.qml", {
                    session: screen.session,
                    args: screen.args,
                    topInset: Qt.binding(() => topBar.height),
                    rightInset: Qt.binding(() => side.width),
                    highlight: Qt.binding(() => screen.highlight)
                });
        }
        onLoaded: (item as AudioLayout).wordTapped.connect(screen.tapWord)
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
        Column {
            anchors.left: back.right
            anchors.leftMargin: 8
            anchors.right: topButtons.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            DisplayText {
                objectName: "playerHeading"
                width: parent.width
                text: ctl.heading
                size: 16
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            // The language, where the lines come from, and whether there are English ones.
            BodyText {
                objectName: "playerSourceLine"
                width: parent.width
                text: screen.session.langName
                      + (screen.session.source !== "" ? " \u00b7 " + screen.session.source : "")
                      + (screen.session.hasEnglish ? " \u00b7 English lines" : "")
                size: 12
                color: Theme.mutedText
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
        Row {
            id: topButtons
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            IconButton {
                objectName: "transcriptButton"
                icon: "notes"
                label: "Transcript"
                tint: screen.transcriptShown ? Theme.accent : Theme.text
                color: screen.transcriptShown ? Theme.current : pressed ? Theme.card : hovered ? Theme.surface : "transparent"
                Accessible.checkable: true
                Accessible.checked: screen.transcriptShown
                ToolTip.visible: hovered
                ToolTip.text: label
                onClicked: screen.toggleTranscript()
            }
            IconButton {
                objectName: "episodesButton"
                visible: screen.session.hasEpisodes
                icon: "collection"
                label: "Episodes"
                ToolTip.visible: hovered
                ToolTip.text: label
                onClicked: episodeSheet.choose(screen.session.series, screen.session.videoId).then(choice => {
                    if (choice && choice.id !== screen.session.videoId)
                        screen.session.switchTo(choice.id, choice.label);
                })
            }
            IconButton {
                objectName: "changeSourceButton"
                visible: screen.session.canChangeSource
                icon: "swap"
                label: "Change source"
                ToolTip.visible: hovered
                ToolTip.text: label
                onClicked: screen.session.changeSource()
            }
            IconButton {
                objectName: "tracksButton"
                icon: "subtitles"
                label: "Subtitles and audio"
                ToolTip.visible: hovered
                ToolTip.text: label
                onClicked: screen.openTrackSheet()
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.line
            visible: !screen.args.audio
        }
    }

    Item {
        id: stage
        objectName: "playerStage"
        visible: !screen.args.audio
        anchors.top: topBar.bottom
        // In full screen the picture fills the window and the controls float over it.
        anchors.bottom: screen.session.full ? screen.bottom : controls.top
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
        // A tap plays or pauses; in full screen it only brings the controls back, and a double
        // tap leaves.
        TapHandler {
            onTapped: {
                screen.session.showControls();
                if (!screen.session.full)
                    ctl.playOrPause();
            }
            onDoubleTapped: {
                if (screen.session.full)
                    screen.session.setFull(false);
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
        anchors.bottom: screen.args.audio ? screen.bottom : controls.top
        anchors.right: parent.right
        width: screen.transcriptShown ? screen.transcriptWidth : 0
        visible: width > 0
        TranscriptPanel {
            anchors.fill: parent
            // Over the audio page's artwork, on a translucent backing.
            color: screen.args.audio ? "#8C0E1116" : Theme.bar
            rows: transcript
            session: screen.session
            highlight: screen.highlight
            onWordTapped: (word, seen) => screen.tapWord(word, seen)
        }
    }

    // The top bar's "Subtitles and audio" opens it.
    function openTrackSheet() {
        trackSheet.open();
    }
    TrackSheet {
        id: trackSheet
        sources: screen.session.sources
        opener: screen
    }

    // The target-language and English lines over the bottom of the picture, or a hint where
    // there are none yet.
    Column {
        id: lines
        objectName: "playerLines"
        visible: !screen.args.audio
        readonly property int mode: screen.session.subMode
        readonly property bool targetShown: mode === PlayerSession.Target || mode === PlayerSession.Both
        readonly property bool englishShown: mode === PlayerSession.English || mode === PlayerSession.Both
        anchors.horizontalCenter: stage.horizontalCenter
        anchors.bottom: stage.bottom
        anchors.bottomMargin: screen.session.full && screen.session.controlsShown ? 150 : 20
        Behavior on anchors.bottomMargin {
            NumberAnimation {
                duration: 200
            }
        }
        width: Math.max(0, stage.width - 48)
        spacing: 8

        Rectangle {
            objectName: "targetLine"
            visible: lines.targetShown && screen.session.currentTarget !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            width: target.width + 28
            height: target.height + 16
            radius: 10
            color: "#99000000"
            TappableLine {
                id: target
                x: 14
                y: 8
                // Rounded up: a width just under its own would wrap the last word.
                width: Math.min(Math.ceil(implicitWidth) + 1, lines.width - 28)
                height: implicitHeight
                text: screen.session.currentTarget
                lang: screen.session.langId
                freq: WordLists.forLang(screen.session.langId)
                fontSize: 26
                color: "#F2F4F7"
                highlight: screen.highlight
                align: TappableLine.Center
                onWordTapped: (word, seen) => screen.tapWord(word, seen)
            }
        }
        Rectangle {
            objectName: "englishLine"
            // Without any English lines, the target line's machine translation stands in.
            readonly property bool translated: screen.session.currentEnglish === "" && screen.session.currentTarget !== "" && !screen.session.hasEnglish
            visible: lines.englishShown && (screen.session.currentEnglish !== "" || translated)
            anchors.horizontalCenter: parent.horizontalCenter
            width: english.width + 24
            height: english.height + 12
            radius: 8
            color: "#99000000"
            BodyText {
                id: english
                x: 12
                y: 6
                width: Math.min(implicitWidth, lines.width - 24)
                text: parent.translated ? (lineTranslations.arrived, lineTranslations.textOf(screen.session.currentTarget)) : screen.session.currentEnglish
                size: 19
                color: "#C9D1DC"
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
        }
        Rectangle {
            objectName: "linesHint"
            visible: lines.targetShown && screen.session.currentTarget === "" && !screen.session.hasLines && !(ctl.player?.buffering ?? true)
            anchors.horizontalCenter: parent.horizontalCenter
            width: hint.width + 24
            height: hint.height + 12
            radius: 8
            color: "#99000000"
            BodyText {
                id: hint
                x: 12
                y: 6
                width: Math.min(implicitWidth, lines.width - 24)
                text: screen.session.autoNote !== "" ? screen.session.autoNote : "No " + screen.session.langName + " subtitles yet. Tap the subtitles button to choose some."
                size: 14
                color: Theme.mutedText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }

    PlayerControls {
        id: controls
        objectName: "playerControls"
        // Under the picture, beside the transcript; in full screen over the picture's foot,
        // sliding away while the controls are hidden.
        readonly property bool away: screen.session.full && !screen.session.controlsShown
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        // Far enough to be wholly out of sight however many rows it wraps to.
        anchors.bottomMargin: away ? -Math.max(220, height) : 0
        width: parent.width - (screen.session.full ? 0 : side.width)
        visible: anchors.bottomMargin > -height && !screen.args.audio
        session: screen.session
        // None in audio mode, so that the position's reports update nothing hidden here.
        player: screen.args.audio ? null : ctl.player
        ranges: screen.session.readyRanges
        onPlayOrPause: ctl.playOrPause()
        Behavior on anchors.bottomMargin {
            NumberAnimation {
                duration: 200
                easing.type: Easing.OutCubic
            }
        }
    }

    IconButton {
        objectName: "exitFullScreen"
        x: 8
        y: 8
        visible: screen.session.full && screen.session.controlsShown
        icon: "fullscreen_exit"
        label: "Exit full screen"
        color: hovered ? Theme.surface : "#99000000"
        onClicked: screen.session.setFull(false)
    }

    EpisodeSheet {
        id: episodeSheet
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
