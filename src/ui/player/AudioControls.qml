// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Mirsa

// The audio page's controls: where playback is and what is left; speed, the jumps, the lines,
// play and the sleep timer; then which lines show, auto-pause, the line again and the volume.
Column {
    id: controls
    objectName: "audioControls"
    required property PlayerSession session
    readonly property MediaPlayer player: session.player
    readonly property bool playing: player?.playing ?? false
    // The window can be seen. The place is read only then: hidden or minimised, as while the
    // learner just listens, the position's reports cost nothing here.
    property bool seen: true
    readonly property real position: seen ? (player?.position ?? 0) : 0
    readonly property real duration: player?.duration ?? 0

    spacing: 6
    padding: 16
    topPadding: 4

    SeekBar {
        objectName: "audioSeekBar"
        width: controls.width - 2 * controls.padding
        position: Math.min(controls.position, controls.duration)
        duration: controls.duration
        buffered: controls.seen ? (controls.player?.buffered ?? 0) : 0
        onSeek: ms => controls.player.seek(ms)
    }
    Item {
        width: controls.width - 2 * controls.padding
        height: times.height
        BodyText {
            id: times
            objectName: "audioPosition"
            text: Widgets.fmtDur(controls.position)
            size: 12
            color: Theme.secondaryText
        }
        BodyText {
            objectName: "audioLeft"
            anchors.right: parent.right
            text: controls.duration > 0 ? "-" + Widgets.fmtDur(Math.max(0, controls.duration - controls.position)) : ""
            size: 12
            color: Theme.secondaryText
        }
    }

    // Scaled down as a whole where the page is too narrow for it.
    Item {
        width: controls.width - 2 * controls.padding
        height: transport.height * transport.scale
        Row {
            id: transport
            anchors.horizontalCenter: parent.horizontalCenter
            scale: Math.min(1, parent.width / implicitWidth)
            transformOrigin: Item.Top
            spacing: 10

            SpeedMenu {
                objectName: "audioSpeed"
                anchors.verticalCenter: parent.verticalCenter
                rate: controls.session.rate
                speeds: [0.6, 0.75, 0.85, 1.0, 1.25, 1.5]
                onChosen: rate => controls.session.setRate(rate)
            }
            IconButton {
                anchors.verticalCenter: parent.verticalCenter
                icon: "replay_10"
                label: "Back 10 seconds"
                onClicked: controls.session.jumpBy(-10)
            }
            IconButton {
                anchors.verticalCenter: parent.verticalCenter
                icon: "skip_back"
                label: "Previous line (\u2190)"
                onClicked: controls.session.seekCue(controls.session.cueIdx - 1)
            }
            Tappable {
                objectName: "audioPlayPause"
                anchors.verticalCenter: parent.verticalCenter
                width: 70
                height: 70
                radius: 35
                color: hovered ? Qt.lighter(Theme.accent, 1.1) : Theme.accent
                Accessible.name: controls.playing ? "Pause" : "Play"
                onClicked: controls.player.playOrPause()
                Icon {
                    id: playIcon
                    anchors.centerIn: parent
                    name: controls.playing ? "pause" : "play"
                    size: 42
                    color: Theme.background
                    // The new icon grows into place.
                    onNameChanged: grow.restart()
                    NumberAnimation on scale {
                        id: grow
                        from: 0.6
                        to: 1
                        duration: 180
                    }
                }
            }
            IconButton {
                anchors.verticalCenter: parent.verticalCenter
                icon: "skip_forward"
                label: "Next line (\u2192)"
                onClicked: controls.session.seekCue(controls.session.cueIdx + 1)
            }
            IconButton {
                anchors.verticalCenter: parent.verticalCenter
                icon: "forward_30"
                label: "Forward 30 seconds"
                onClicked: controls.session.jumpBy(30)
            }
            SleepButton {
                anchors.verticalCenter: parent.verticalCenter
                timer: controls.session.sleep
            }
        }
    }

    // Which lines show, auto-pause, the line again and the volume, wrapping as they need.
    Flow {
        id: options
        objectName: "audioOptions"
        width: Math.min(implicitOptionsWidth, controls.width - 2 * controls.padding)
        x: (controls.width - width) / 2
        spacing: 10
        readonly property real implicitOptionsWidth: modes.width + autoPause.width + replay.width + volume.width + 3 * spacing

        LineModes {
            id: modes
            objectName: "audioLineModes"
            abbr: controls.session.langAbbr
            mode: controls.session.subMode
            onModeChosen: mode => controls.session.subMode = mode
        }
        Item {
            width: autoPause.width
            height: modes.height
            ChoiceChip {
                id: autoPause
                objectName: "audioAutoPause"
                anchors.verticalCenter: parent.verticalCenter
                text: "Auto-pause"
                marked: controls.session.autoPause
                Accessible.checkable: true
                Accessible.checked: marked
                onTapped: controls.session.autoPause = !controls.session.autoPause
            }
        }
        LabelButton {
            id: replay
            icon: "replay"
            text: "Replay line"
            ToolTip.visible: hovered
            ToolTip.text: "Replay line (R)"
            onClicked: controls.session.replay()
        }
        VolumeButton {
            id: volume
            objectName: "audioVolume"
            volume: controls.session.volume
            onVolumeMoved: v => controls.session.setVolume(v)
            onMuteToggled: controls.session.toggleMute()
        }
    }
}
