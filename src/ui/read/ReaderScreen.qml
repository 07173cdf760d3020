// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Mirsa

// A book as a column of paragraphs: levelled the first time it opens, every word tappable, and
// back at the learner's place next time.
Rectangle {
    id: screen
    objectName: "readerScreen"
    required property string key
    required property string title
    required property string langId
    required property BookLoader loader
    property alias controller: ctl
    color: Theme.background

    ReaderController {
        id: ctl
        key: screen.key
        title: screen.title
        langId: screen.langId
        loader: screen.loader
        Component.onCompleted: open()
    }
    Component.onDestruction: ctl.close()
    StackView.onActivated: list.forceActiveFocus()

    // Back to the saved place once the list has its paragraphs. Heights of paragraphs not yet
    // laid out are estimates, so the list is placed again, frame after frame, until it stays
    // put; only then do its offsets count as the learner's.
    function place(): bool {
        const end = Math.max(0, list.contentHeight + list.bottomMargin - list.height);
        const y = list.originY + Math.min(ctl.savedOffset, end);
        if (Math.abs(list.contentY - y) < 0.5)
            return true;
        list.contentY = y;
        return false;
    }
    Timer {
        id: restoring
        property int tries
        property int still
        interval: 16
        repeat: true
        onTriggered: {
            still = screen.place() ? still + 1 : 0;
            if (still >= 2 || ++tries > 60) {
                stop();
                ctl.restoreSettled();
            }
        }
    }
    // The word's sheet, with the sentence it stands in; highlighted while the sheet is open.
    function tap(word: string, seen: string, paragraph: int) {
        ctl.highlight = word;
        Study.showWordSheet(list, ctl.wordList, word, screen.langId, seen, screen.title,
                            ctl.contextOf(paragraph, seen)).then(() => {
            if (ctl)
                ctl.highlight = "";
        });
    }
    Timer {
        id: firstLayout
        interval: 0
        onTriggered: screen.restore()
    }
    function restore() {
        if (ctl.savedOffset > 0) {
            screen.place();
            restoring.start();
        } else {
            ctl.restoreSettled();
        }
    }

    Item {
        id: bar
        width: parent.width
        height: 64
        IconButton {
            id: back
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            icon: "back"
            label: "Back"
            onClicked: Nav.back()
        }
        DisplayText {
            anchors.left: back.right
            anchors.leftMargin: 8
            anchors.right: tools.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: screen.title
            size: 20
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Row {
            id: tools
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            BodyText {
                objectName: "knownText"
                anchors.verticalCenter: parent.verticalCenter
                visible: text !== ""
                text: ctl.knownText
                size: 13
                color: Theme.secondaryText
            }
            LevelChip {
                objectName: "readerLevel"
                anchors.verticalCenter: parent.verticalCenter
                visible: ctl.level !== ""
                level: ctl.level
                size: 11
            }
            Item {
                width: 8
                height: 1
            }
            IconButton {
                icon: "smaller"
                label: "Smaller text"
                ToolTip.visible: hoverTip.hovered
                ToolTip.text: label
                HoverHandler {
                    id: hoverTip
                }
                onClicked: ctl.smaller()
            }
            IconButton {
                icon: "add"
                label: "Bigger text"
                ToolTip.visible: hoverTip2.hovered
                ToolTip.text: label
                HoverHandler {
                    id: hoverTip2
                }
                onClicked: ctl.bigger()
            }
        }
    }

    Column {
        anchors.centerIn: parent
        visible: ctl.loading
        spacing: 12
        Spinner {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 28
        }
        BodyText {
            text: "Opening the book…"
            color: Theme.secondaryText
        }
    }
    BodyText {
        objectName: "readerError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 720)
        visible: text !== ""
        text: ctl.error
        color: Theme.error
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }

    ListView {
        id: list
        objectName: "readerList"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 40, 720)
        spacing: 16
        topMargin: 8
        bottomMargin: 24
        boundsBehavior: Flickable.StopAtBounds
        // A little ahead of the view, so scrolling rarely waits for a paragraph's layout.
        cacheBuffer: 800
        model: ctl.paragraphs
        ScrollBar.vertical: ScrollHandle {}
        onCountChanged: if (count > 0) firstLayout.start()
        onContentYChanged: ctl.setOffset(contentY - originY)

        Keys.onPressed: event => {
            const page = height - 40;
            if (event.key === Qt.Key_PageDown || (event.key === Qt.Key_Space && !(event.modifiers & Qt.ShiftModifier)))
                scrollBy(page);
            else if (event.key === Qt.Key_PageUp || (event.key === Qt.Key_Space && (event.modifiers & Qt.ShiftModifier)))
                scrollBy(-page);
            else if ((event.modifiers & Qt.ControlModifier) && (event.key === Qt.Key_Plus || event.key === Qt.Key_Equal))
                ctl.bigger();
            else if ((event.modifiers & Qt.ControlModifier) && event.key === Qt.Key_Minus)
                ctl.smaller();
            else
                return;
            event.accepted = true;
        }
        function scrollBy(dy: real) {
            const top = originY - topMargin;
            const end = Math.max(top, originY + contentHeight + bottomMargin - height);
            contentY = Math.max(top, Math.min(end, contentY + dy));
        }

        delegate: TappableLine {
            required property string display
            required property int index
            width: ListView.view.width
            text: display
            lang: screen.langId
            freq: ctl.wordList
            fontSize: ctl.textSize
            color: Theme.text
            highlight: ctl.highlight
            align: TappableLine.Start
            onWordTapped: (word, seen) => screen.tap(word, seen, index)
        }
    }
}
