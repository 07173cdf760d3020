// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Mirsa

// The files of a TorBox item, when it has more than one book or recording. ask() gives the row
// tapped (only rows that can be opened take a tap), or null when the sheet closed otherwise.
BottomSheet {
    id: sheet
    objectName: "fileChooser"
    required property ReadScreenController controller
    onAboutToShow: result = null

    Column {
        width: sheet.availableWidth
        spacing: 12
        Accessible.role: Accessible.Dialog
        Accessible.name: sheet.controller.chooserTitle
        BodyText {
            width: parent.width
            text: sheet.controller.chooserTitle
            size: 17
            weight: Font.Bold
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        ListView {
            width: parent.width
            // At most 60 % of the window, with the title and the paddings.
            height: Math.min(contentHeight, sheet.areaHeight * 0.6 - 100)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: sheet.controller.chooserFiles
            delegate: Rectangle {
                id: file
                required property var modelData
                required property int index
                width: ListView.view.width
                height: texts.implicitHeight + 16
                radius: 10
                color: hover.hovered && modelData.enabled ? Theme.card : "transparent"
                opacity: modelData.enabled ? 1 : 0.5
                activeFocusOnTab: modelData.enabled
                Keys.onReturnPressed: file.choose()
                Keys.onSpacePressed: file.choose()
                Accessible.role: Accessible.Button
                Accessible.name: modelData.name + ", " + modelData.detail

                function choose() {
                    if (!modelData.enabled)
                        return;
                    sheet.result = index;
                    sheet.close();
                }
                Icon {
                    id: icon
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    name: file.modelData.audio ? "listen" : "book"
                    color: Theme.accent
                }
                Column {
                    id: texts
                    anchors.left: icon.right
                    anchors.leftMargin: 12
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    BodyText {
                        width: parent.width
                        text: file.modelData.name
                        size: 14
                        weight: Font.DemiBold
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    BodyText {
                        text: file.modelData.detail
                        size: 12
                        color: Theme.mutedText
                    }
                }
                FocusRing {}
                TapHandler {
                    onTapped: file.choose()
                }
                HoverHandler {
                    id: hover
                    cursorShape: file.modelData.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                }
            }
        }
    }
}
