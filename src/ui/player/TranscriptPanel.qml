// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Mirsa

// The transcript beside the picture: every line with its start and its English, the line
// playing outlined and its words tappable. It follows playback until the learner scrolls it by
// hand; "Back to now" (or tapping a row) brings it back.
Rectangle {
    id: panel
    objectName: "transcriptPanel"
    required property TranscriptModel rows
    required property PlayerSession session
    property string highlight
    // Moves with playback; off while the learner reads elsewhere.
    property bool follow: true
    // A word of the line playing was tapped.
    signal wordTapped(string word, string seen)

    // Where the list stands when it is shown: heard lines at their newest, a film's at the line
    // playing.
    readonly property real heardAlign: 0.6
    readonly property real cueAlign: 0.3
    // None until the session knows its language (an unknown id would load the German list).
    readonly property WordList freq: session.lang.id !== "" ? WordLists.forLang(session.lang.id) : null

    color: Theme.bar

    function place() {
        if (rows.heardMode)
            list.moveTo(Math.max(0, list.count - 1), heardAlign, false);
        else
            list.moveTo(Math.max(0, rows.currentRow), cueAlign, false);
    }
    // With playback, to the line playing.
    function scrollToCurrent() {
        if (follow && visible && !rows.heardMode && rows.currentRow >= 0)
            list.moveTo(rows.currentRow, cueAlign, true);
    }
    function backToNow() {
        follow = true;
        if (rows.heardMode)
            list.moveTo(list.count - 1, heardAlign, true);
        else
            scrollToCurrent();
    }
    function seekRow(index: int) {
        follow = true;
        if (rows.heardMode)
            session.seekHeard(index);
        else
            session.seekCue(index);
    }

    onVisibleChanged: if (visible)
        placing.restart()
    Component.onCompleted: if (visible)
        placing.restart()
    // Once the rows are laid out.
    Timer {
        id: placing
        interval: 0
        onTriggered: panel.place()
    }
    Connections {
        target: panel.rows
        function onModelReset() {
            placing.restart();
        }
        function onCurrentRowChanged() {
            panel.scrollToCurrent();
        }
        // A new heard line: straight to the newest once it is laid out.
        function onRowsInserted() {
            if (panel.follow && panel.visible && panel.rows.heardMode)
                placing.restart();
        }
    }

    Rectangle {
        width: 1
        height: parent.height
        color: Theme.line
    }

    Item {
        id: header
        width: parent.width
        height: 60
        DisplayText {
            anchors.left: parent.left
            anchors.leftMargin: 18
            anchors.verticalCenter: parent.verticalCenter
            text: "Transcript"
            size: 17
        }
        BodyText {
            objectName: "transcriptSaved"
            anchors.right: parent.right
            anchors.rightMargin: 18
            anchors.verticalCenter: parent.verticalCenter
            text: panel.rows.savedCount + " saved"
            size: 12
            color: Theme.secondaryText
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.line
        }
    }

    ListView {
        id: list
        objectName: "transcriptList"
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.leftMargin: 1
        anchors.right: parent.right
        clip: true
        model: panel.rows
        // Room for the first and the last rows to stand where the line playing stands.
        topMargin: panel.cueAlign * height
        bottomMargin: (1 - panel.cueAlign) * height
        boundsBehavior: Flickable.StopAtBounds
        // Rows are made as they come into view, a little ahead of it.
        cacheBuffer: 400
        ScrollBar.vertical: ScrollHandle {
            onPositionChanged: if (pressed)
                panel.follow = false
        }
        // Drags, flicks and the wheel move the list; placing it from here does not.
        onMovementStarted: {
            scrolling.stop();
            panel.follow = false;
        }

        // Puts row `index`'s top at `alignment` of the height, as far as the list can go.
        function moveTo(index: int, alignment: real, animated: bool) {
            if (index < 0 || index >= count)
                return;
            let item = itemAtIndex(index);
            // Far away: rows in between are not made just to slide past them.
            if (!animated || !item) {
                scrolling.stop();
                positionViewAtIndex(index, ListView.Beginning);
                item = itemAtIndex(index);
                if (item)
                    contentY = bounded(item.y - alignment * height);
                return;
            }
            scrolling.to = bounded(item.y - alignment * height);
            scrolling.restart();
        }
        function bounded(y: real): real {
            const top = originY - topMargin;
            const end = Math.max(top, originY + contentHeight + bottomMargin - height);
            return Math.max(top, Math.min(end, y));
        }
        NumberAnimation {
            id: scrolling
            target: list
            property: "contentY"
            duration: 300
            easing.type: Easing.OutCubic
        }

        delegate: TranscriptRow {
            required property int index
            width: ListView.view.width
            current: index === panel.rows.currentRow
            langId: panel.session.lang.id
            rtl: panel.session.lang.rtl
            freq: panel.freq
            highlight: panel.highlight
            onTapped: panel.seekRow(index)
            onWordTapped: (word, seen) => panel.wordTapped(word, seen)
        }
    }

    Rectangle {
        objectName: "backToNow"
        visible: !panel.follow
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 14
        width: nowRow.implicitWidth + 28
        height: 36
        radius: 18
        color: Theme.accent
        Row {
            id: nowRow
            anchors.centerIn: parent
            spacing: 6
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "location"
                size: 18
                color: Theme.background
            }
            BodyText {
                anchors.verticalCenter: parent.verticalCenter
                text: "Back to now"
                size: 13
                weight: Font.DemiBold
                color: Theme.background
            }
        }
        // The press stays here: the rows under the button are tappable too.
        MouseArea {
            anchors.fill: parent
        }
        Tappable {
            anchors.fill: parent
            radius: parent.radius
            Accessible.name: "Back to now"
            onClicked: panel.backToNow()
        }
    }
}
