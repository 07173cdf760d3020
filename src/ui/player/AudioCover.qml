// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Qt5Compat.GraphicalEffects
import Mirsa

// The artwork as a rounded square with a soft shadow, glowing faintly while it plays and a
// little smaller while paused; a sound wave where there is no artwork or it fails to load.
Item {
    id: cover
    objectName: "audioCover"
    property string source
    property real size
    property bool playing

    width: size
    height: size
    scale: playing ? 1 : 0.9
    Behavior on scale {
        NumberAnimation {
            duration: 350
            easing.type: Easing.OutBack
        }
    }

    RectangularGlow {
        anchors.fill: face
        anchors.topMargin: 14
        glowRadius: 28
        spread: 0.1
        cornerRadius: face.radius + glowRadius
        color: "#99000000"
    }
    RectangularGlow {
        anchors.fill: face
        visible: cover.playing
        glowRadius: 30
        spread: 0.05
        cornerRadius: face.radius + glowRadius
        color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.18)
    }
    Rectangle {
        id: face
        anchors.fill: parent
        radius: 0.08 * cover.size
        color: Theme.card
        Icon {
            anchors.centerIn: parent
            visible: picture.status !== Image.Ready
            name: "sound_wave"
            size: 96
            color: Theme.mutedText
        }
        RoundedImage {
            id: picture
            objectName: "coverPicture"
            anchors.fill: parent
            radius: face.radius
            source: cover.source ? Widgets.posterImage(cover.source, cover.size) : ""
        }
    }
}
