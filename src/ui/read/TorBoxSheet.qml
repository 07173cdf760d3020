// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Mirsa

// Follows a usenet hit through TorBox until it is ready. Closing it stops the asking; the
// download goes on at TorBox and shows up in My TorBox.
BottomSheet {
    id: sheet
    objectName: "torboxSheet"
    property TorBoxProgress progress

    // Opens the sheet for a hit just sent; the promise gives the progress once its item is
    // ready, or null when the sheet was closed before.
    function follow(next: TorBoxProgress): var {
        progress = next;
        result = null;
        next.start();
        return ask();
    }
    onClosed: progress?.stop()

    Connections {
        target: sheet.progress
        function onFinished() {
            sheet.result = sheet.progress;
            sheet.close();
        }
    }

    Column {
        width: sheet.availableWidth
        spacing: 12
        Accessible.role: Accessible.Dialog
        Accessible.name: sheet.progress?.title ?? ""
        BodyText {
            width: parent.width
            text: sheet.progress?.title ?? ""
            size: 17
            weight: Font.Bold
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
        BodyText {
            width: parent.width
            visible: sheet.progress?.error === ""
            text: sheet.progress?.status ?? ""
            size: 14
            color: Theme.secondaryText
            wrapMode: Text.Wrap
        }
        ProgressBar {
            width: parent.width
            visible: sheet.progress?.error === ""
            indeterminate: (sheet.progress?.progress ?? -1) < 0
            value: Math.max(0, sheet.progress?.progress ?? 0)
        }
        BodyText {
            objectName: "torboxError"
            width: parent.width
            visible: text !== ""
            text: sheet.progress?.error ?? ""
            size: 14
            color: Theme.error
            wrapMode: Text.Wrap
        }
        BodyText {
            width: parent.width
            visible: sheet.progress?.error === ""
            text: "You can close this. It keeps downloading in TorBox and shows up in My TorBox."
            size: 12
            color: Theme.mutedText
            wrapMode: Text.Wrap
        }
    }
}
