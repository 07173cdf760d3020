// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Mirsa

// The video's control bar: the times and the seek bar, then the transport (line by line, play,
// replay) and the options (auto-pause, which lines, speed, volume, full screen), wrapping onto
// more rows as the width needs. Over the picture in full screen, on a darkening gradient.
Item {
    id: bar
    required property PlayerSession session
    required property MediaPlayer player
    // The maker's ready stretches for the seek bar: [{start, end}] in ms.
    property var ranges: []
    signal playOrPause

    readonly property real position: Math.max(0, Math.min(player?.position ?? 0, duration))
    readonly property real duration: Math.max(0, player?.duration ?? 0)

    implicitHeight: column.implicitHeight + 20

    // Under the picture, the page's background; over it, a shade darkening to the foot.
    Rectangle {
        anchors.fill: parent
        visible: !bar.session.full
        color: Theme.background
    }
    Rectangle {
        anchors.fill: parent
        anchors.topMargin: -60
        visible: bar.session.full
        gradient: Gradient {
            GradientStop {
                position: 0
                color: "transparent"
            }
            GradientStop {
                position: 0.4
                color: "#B3050608"
            }
            GradientStop {
                position: 1
                color: "#F2050608"
            }
        }
    }
    Rectangle {
        visible: !bar.session.full
        width: parent.width
        height: 1
        color: Theme.line
    }

    Column {
        id: column
        x: 16
        y: 10
        width: parent.width - 32
        spacing: 6

        Item {
            width: parent.width
            height: 32
            BodyText {
                id: positionText
                objectName: "positionText"
                anchors.verticalCenter: parent.verticalCenter
                width: 60
                text: Widgets.fmtDur(bar.position)
                size: 12
                color: Theme.secondaryText
            }
            SeekBar {
                objectName: "seekBar"
                anchors.left: positionText.right
                anchors.right: remainingText.left
                anchors.leftMargin: 4
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                position: bar.position
                duration: bar.duration
                buffered: bar.player?.buffered ?? 0
                ranges: bar.ranges
                onSeek: ms => bar.player.seek(ms)
            }
            // What is left, as "-12:34"; nothing before the duration is known.
            BodyText {
                id: remainingText
                objectName: "remainingText"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 60
                horizontalAlignment: Text.AlignRight
                text: bar.duration > 0 ? "-" + Widgets.fmtDur(bar.duration - bar.position) : ""
                size: 12
                color: Theme.secondaryText
            }
        }

        Flow {
            width: parent.width
            spacing: 10

            Row {
                objectName: "transport"
                height: 56
                spacing: 4
                IconButton {
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "skip_back"
                    label: "Previous line (\u2190)"
                    ToolTip.visible: hovered
                    ToolTip.text: label
                    onClicked: bar.session.seekCue(bar.session.cueIdx - 1)
                }
                Tappable {
                    id: play
                    objectName: "playPause"
                    readonly property bool playing: bar.player?.playing ?? false
                    anchors.verticalCenter: parent.verticalCenter
                    width: 52
                    height: 52
                    radius: 26
                    color: pressed ? Qt.darker(Theme.text, 1.2) : hovered ? "#FFFFFF" : Theme.text
                    Accessible.name: "Play or pause (space)"
                    Accessible.description: playing ? "Playing" : "Paused"
                    ToolTip.visible: hovered
                    ToolTip.text: "Play or pause (space)"
                    onClicked: bar.playOrPause()
                    Icon {
                        anchors.centerIn: parent
                        name: play.playing ? "pause" : "play"
                        size: 30
                        color: Theme.background
                    }
                }
                IconButton {
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "skip_forward"
                    label: "Next line (\u2192)"
                    ToolTip.visible: hovered
                    ToolTip.text: label
                    onClicked: bar.session.seekCue(bar.session.cueIdx + 1)
                }
                LabelButton {
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "replay"
                    text: "Replay line"
                    ToolTip.visible: hovered
                    ToolTip.text: "Replay line (R)"
                    onClicked: bar.session.replay()
                }
            }

            // Each option on a row of the transport's height, so that they line up as they wrap.
            Item {
                width: autoPause.width
                height: 56
                ChoiceChip {
                    id: autoPause
                    objectName: "autoPause"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Auto-pause"
                    marked: bar.session.autoPause
                    Accessible.checkable: true
                    Accessible.checked: marked
                    onTapped: bar.session.autoPause = !bar.session.autoPause
                }
            }
            Item {
                width: modes.width
                height: 56
                LineModes {
                    id: modes
                    objectName: "lineModes"
                    anchors.verticalCenter: parent.verticalCenter
                    abbr: bar.session.langAbbr
                    mode: bar.session.subMode
                    onModeChosen: mode => bar.session.subMode = mode
                }
            }
            Item {
                width: speed.width
                height: 56
                SpeedMenu {
                    id: speed
                    objectName: "speed"
                    anchors.verticalCenter: parent.verticalCenter
                    rate: bar.session.rate
                    onChosen: rate => bar.session.setRate(rate)
                }
            }
            Item {
                width: volume.width + full.width + 4
                height: 56
                VolumeButton {
                    id: volume
                    objectName: "volume"
                    anchors.verticalCenter: parent.verticalCenter
                    volume: bar.session.volume
                    onVolumeMoved: v => bar.session.setVolume(v)
                    onMuteToggled: bar.session.toggleMute()
                }
                IconButton {
                    id: full
                    objectName: "fullScreenButton"
                    anchors.left: volume.right
                    anchors.leftMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    icon: bar.session.full ? "fullscreen_exit" : "fullscreen"
                    label: bar.session.full ? "Exit full screen (F)" : "Full screen (F)"
                    ToolTip.visible: hovered
                    ToolTip.text: label
                    onClicked: bar.session.setFull(!bar.session.full)
                }
            }
        }
    }
}
