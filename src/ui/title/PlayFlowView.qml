// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Mirsa

// What the play flow shows for its screen: the "finding" dialog while it looks for the best
// stream, the picking sheet when the learner chooses, and then the player.
Item {
    id: view
    property alias flow: flow
    readonly property bool busy: flow.busy

    function play(label: string, meta: meta, videoId: string, choose: bool) {
        flow.play(label, meta, videoId, choose, false, -1);
    }

    PlayFlow {
        id: flow
        onFindingShown: text => {
            finding.text = text;
            finding.open();
        }
        onFindingClosed: {
            finding.byFlow = true;
            finding.close();
        }
        onPickerShown: picker => {
            sheet.picker = picker;
            sheet.open();
        }
        onPickerClosed: sheet.close()
        onPlayerReady: (args, replace) => Nav.openPlayer(args, replace)
    }

    ModalDialog {
        id: finding
        objectName: "findingDialog"
        property string text
        // Closed by the flow itself, not by the learner.
        property bool byFlow
        onClosed: {
            if (!byFlow)
                flow.cancel();
            byFlow = false;
        }
        contentItem: Row {
            spacing: 14
            Spinner {
                anchors.verticalCenter: parent.verticalCenter
                size: 22
                color: Theme.accent
            }
            BodyText {
                anchors.verticalCenter: parent.verticalCenter
                width: finding.availableWidth - 36
                text: finding.text
                wrapMode: Text.Wrap
            }
        }
        footer: Item {
            implicitHeight: buttons.implicitHeight + 32
            Row {
                id: buttons
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                PillButton {
                    filled: false
                    text: "Cancel"
                    onClicked: flow.cancel()
                }
                PillButton {
                    filled: false
                    text: "Choose myself"
                    onClicked: flow.chooseMyself()
                }
            }
        }
    }

    StreamPicker {
        id: sheet
    }
}
