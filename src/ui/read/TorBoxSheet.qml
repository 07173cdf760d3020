// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Mirsa

// Follows a usenet hit through TorBox until it is ready. Closing it stops the asking; the
// download goes on at TorBox and shows up in My TorBox.
ModalDialog {
    id: sheet
    objectName: "torboxSheet"
    property TorBoxProgress progress
    signal ready(TorBoxProgress progress)
    width: Math.min((parent?.width ?? 0) - 40, 560)
    title: progress?.title ?? ""

    function follow(next: TorBoxProgress) {
        progress = next;
        open();
        next.start();
    }
    onClosed: progress?.stop()

    Connections {
        target: sheet.progress
        function onFinished() {
            const done = sheet.progress;
            sheet.close();
            sheet.ready(done);
        }
    }

    contentItem: Column {
        spacing: 12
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
