// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// One glyph of the bundled icon font, by name.
Text {
    property string name
    property real size: 22
    readonly property var glyphs: ({
            "watch": "\ue88a",
            "listen": "\uf01f",
            "read": "\uea19",
            "words": "\ue41d",
            "profile": "\ue7fd",
            "profile_outline": "\ue7ff",
            "search": "\ue8b6",
            "play": "\ue037",
            "next": "\ue044",
            "film": "\ue02c",
            "edit": "\ue3c9",
            "add": "\ue145",
            "sync": "\ue627",
            "cloud_sync": "\ueb5a",
            "verified": "\ue8e8",
            "more": "\ue5d4",
            "equalizer": "\ue01d",
            "back": "\ue5c4",
            "close": "\ue5cd",
            "copy": "\ue14d",
            "save": "\ue161",
            "visibility": "\ue8f4",
            "visibility_off": "\ue8f5",
            "check": "\ue5ca",
            "delete": "\ue872"
        })
    text: glyphs[name] ?? ""
    font.family: Theme.iconFamily
    font.pixelSize: size
    color: Theme.text
}
