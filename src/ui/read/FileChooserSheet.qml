// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Mirsa

// The files of a TorBox item, when it has more than one book or recording: a tap on one that
// can be opened opens it.
ModalDialog {
    id: sheet
    objectName: "fileChooser"
    required property ReadScreenController controller
    width: Math.min((parent?.width ?? 0) - 40, 560)
    contentHeight: Math.min(files.contentHeight, (parent?.height ?? 0) * 0.6 - 120)
    title: controller.chooserTitle

    ListView {
        id: files
        anchors.fill: parent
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
                sheet.close();
                sheet.controller.chooseFile(index);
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
