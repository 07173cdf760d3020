// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Mirsa

// The sheet that lists a title's streams to pick from, from the bottom of the window: 75 % of
// its height, at most 640 wide. Arrows move, Enter picks, Escape (or a click beside it) leaves
// without a pick.
Popup {
    id: sheet
    objectName: "streamPicker"
    property StreamPickerModel picker

    parent: Overlay.overlay
    width: Math.min(640, parent?.width ?? 640)
    height: (parent?.height ?? 800) * 0.75
    x: ((parent?.width ?? width) - width) / 2
    y: (parent?.height ?? height) - height
    modal: true
    focus: true
    padding: 20
    background: Rectangle {
        color: Theme.surface
        border.color: Theme.line
        radius: 18
    }
    Overlay.modal: Rectangle {
        color: "#99000000"
    }
    onOpened: list.forceActiveFocus()
    onClosed: picker?.choose(-1)

    Column {
        anchors.centerIn: parent
        spacing: 12
        visible: sheet.picker?.state === "loading"
        Spinner {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 28
        }
        BodyText {
            text: "Asking your sources\u2026"
            color: Theme.secondaryText
        }
    }
    BodyText {
        objectName: "pickerError"
        anchors.centerIn: parent
        width: parent.width
        visible: sheet.picker?.state === "failed"
        text: sheet.picker?.error ?? ""
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: Theme.secondaryText
    }

    Column {
        id: top
        width: parent.width
        visible: list.visible
        bottomPadding: 8
        spacing: 4
        DisplayText {
            text: "Pick a stream"
            size: 20
        }
        BodyText {
            objectName: "pickerSummary"
            width: parent.width
            text: sheet.picker?.summary ?? ""
            size: 12
            color: Theme.mutedText
            wrapMode: Text.Wrap
        }
    }
    ListView {
        id: list
        objectName: "pickerList"
        anchors.top: top.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: sheet.picker?.state === "ready"
        clip: true
        spacing: 8
        model: sheet.picker
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollHandle {}
        // Arrows step over the headings.
        function step(by: int) {
            let i = currentIndex + by;
            while (i >= 0 && i < count && !sheet.picker.isStream(i))
                i += by;
            if (i >= 0 && i < count)
                currentIndex = i;
        }
        Keys.onUpPressed: step(-1)
        Keys.onDownPressed: step(1)
        Keys.onReturnPressed: sheet.pick(currentIndex)
        Keys.onEnterPressed: sheet.pick(currentIndex)
        onCountChanged: {
            currentIndex = -1;
            step(1);
        }

        delegate: Item {
            id: row
            required property int index
            required property string heading
            required property string name
            required property string description
            readonly property bool current: ListView.isCurrentItem
            width: ListView.view.width
            height: heading !== "" ? headingText.implicitHeight : card.implicitHeight

            BodyText {
                id: headingText
                visible: row.heading !== ""
                topPadding: 10
                text: row.heading
                size: 11
                weight: Font.Bold
                font.letterSpacing: 1.2
                color: Theme.mutedText
            }
            Rectangle {
                id: card
                objectName: "streamCard"
                visible: row.heading === ""
                width: parent.width
                implicitHeight: texts.implicitHeight + 20
                radius: 12
                color: hover.hovered || row.current ? Theme.card : "transparent"
                border.color: row.current && list.activeFocus ? Theme.accent : Theme.line
                Column {
                    id: texts
                    x: 12
                    y: 10
                    width: parent.width - 24
                    spacing: 2
                    BodyText {
                        width: parent.width
                        text: row.name
                        weight: Font.Bold
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    BodyText {
                        width: parent.width
                        visible: text !== ""
                        text: row.description
                        size: 12
                        color: Theme.secondaryText
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                    }
                }
                HoverHandler {
                    id: hover
                    cursorShape: Qt.PointingHandCursor
                }
                TapHandler {
                    onTapped: sheet.pick(row.index)
                }
            }
        }
    }

    function pick(row: int) {
        if (!picker?.isStream(row))
            return;
        picker.choose(row);
        close();
    }
}
