// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Mirsa

// Where the two lines come from, the audio track and the lines' timing. It shows the player's
// tracks as they are when it opens; a choice closes it, the timing buttons move the lines at
// once and keep it open.
BottomSheet {
    id: sheet
    objectName: "trackSheet"
    required property LineSources sources
    property var s: ({})
    property bool othersOpen: false
    maxWidth: 640
    accessibleName: "Subtitles and audio"
    onAboutToShow: {
        s = sources.sheet();
        othersOpen = false;
    }

    Flickable {
        id: scroller
        width: sheet.availableWidth
        implicitHeight: sheet.areaHeight * 0.7
        contentHeight: sections.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: sections
            width: scroller.width
            spacing: 2

            component Heading: BodyText {
                width: sections.width
                topPadding: 10
                bottomPadding: 4
                size: 16
                weight: Font.Bold
            }
            component Note: BodyText {
                width: sections.width
                size: 12
                color: Theme.mutedText
                wrapMode: Text.Wrap
            }
            component Tracks: Repeater {
                id: tracks
                property string icon: "subtitles"
                signal picked(string id)
                delegate: TrackTile {
                    required property var modelData
                    icon: tracks.icon
                    label: modelData.label
                    detail: modelData.sub
                    selected: modelData.selected
                    onClicked: {
                        tracks.picked(modelData.id);
                        sheet.close();
                    }
                }
            }
            component Files: Repeater {
                id: files
                signal picked(int index)
                delegate: TrackTile {
                    required property var modelData
                    icon: "download"
                    label: modelData.label
                    selected: modelData.selected
                    onClicked: {
                        files.picked(modelData.index);
                        sheet.close();
                    }
                }
            }
            component Timing: Row {
                id: timing
                property string text
                signal shifted(int steps)
                spacing: 8
                IconButton {
                    icon: "smaller"
                    label: "Earlier"
                    outlined: true
                    onClicked: timing.shifted(-1)
                }
                BodyText {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 72
                    horizontalAlignment: Text.AlignHCenter
                    text: timing.text
                    size: 15
                    weight: Font.DemiBold
                }
                IconButton {
                    icon: "add"
                    label: "Later"
                    outlined: true
                    onClicked: timing.shifted(1)
                }
            }

            Heading {
                text: sheet.s.heading ?? ""
            }
            TrackTile {
                objectName: "makerTile"
                visible: sheet.s.maker ?? false
                icon: "sound_wave"
                label: "Made from the audio"
                detail: "Your VPS listens and writes the lines"
                selected: sheet.s.makerSelected ?? false
                onClicked: {
                    sheet.sources.pickMaker();
                    sheet.close();
                }
            }
            Files {
                model: sheet.s.online ?? []
                onPicked: index => sheet.sources.pickOnline(index)
            }
            Tracks {
                model: sheet.s.tracks ?? []
                onPicked: id => sheet.sources.pickTrack(id)
            }
            TrackTile {
                objectName: "otherTracks"
                visible: (sheet.s.others ?? []).length > 0
                icon: sheet.othersOpen ? "close" : "more"
                label: "Other tracks in the file (" + (sheet.s.others ?? []).length + ")"
                onClicked: sheet.othersOpen = !sheet.othersOpen
            }
            Tracks {
                model: sheet.othersOpen ? sheet.s.others : []
                onPicked: id => sheet.sources.pickTrack(id)
            }
            Note {
                visible: sheet.s.noSubs ?? false
                text: "No subtitles found for this one yet."
            }

            Heading {
                text: "English line"
            }
            Files {
                model: sheet.s.englishOnline ?? []
                onPicked: index => sheet.sources.pickOnlineEnglish(index)
            }
            Tracks {
                model: sheet.s.englishTracks ?? []
                onPicked: id => sheet.sources.pickEnglishTrack(id)
            }

            Heading {
                text: "Audio"
            }
            Tracks {
                icon: "volume_up"
                model: sheet.s.audio ?? []
                onPicked: id => sheet.sources.pickAudio(id)
            }

            Heading {
                text: "Subtitle timing"
            }
            Timing {
                objectName: "targetTiming"
                text: sheet.sources.offsetText
                onShifted: steps => sheet.sources.shiftTarget(steps)
            }
            Note {
                text: "Moves every line. Use it if all subtitles run early or late."
            }
            Heading {
                visible: sheet.sources.enTiming
                text: "English timing"
            }
            Timing {
                objectName: "englishTiming"
                visible: sheet.sources.enTiming
                text: sheet.sources.enOffsetText
                onShifted: steps => sheet.sources.shiftEnglish(steps)
            }
            Note {
                visible: sheet.sources.enTiming
                text: "Online English is often timed for another release. Minus if it shows late, plus if early."
            }
        }
    }
}
