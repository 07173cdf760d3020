// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Mirsa

// The episodes of the series playing, a season at a time, the one playing marked. choose()
// opens it on the playing episode's season and settles with the episode tapped
// ({id, label}), or null when it was closed without one.
BottomSheet {
    id: sheet
    objectName: "episodeSheet"
    property string seriesName
    property string playingId

    function choose(series: meta, playing: string): var {
        seriesName = series.name;
        playingId = playing;
        result = null;
        seasons.show(series, playing);
        return ask();
    }

    maxWidth: 720
    height: areaHeight * 0.8
    accessibleName: "Episodes of " + seriesName

    SeasonEpisodes {
        id: seasons
    }

    Column {
        width: sheet.availableWidth
        height: sheet.availableHeight
        spacing: 14
        DisplayText {
            width: parent.width
            text: sheet.seriesName
            size: 20
            elide: Text.ElideRight
        }
        Flow {
            id: chips
            width: parent.width
            spacing: 8
            visible: seasons.seasons.length > 1
            Repeater {
                model: seasons.seasons
                delegate: ChoiceChip {
                    required property int modelData
                    objectName: "sheetSeason"
                    text: "Season " + modelData
                    marked: seasons.season === modelData
                    onTapped: seasons.season = modelData
                }
            }
        }
        ListView {
            id: list
            objectName: "sheetEpisodes"
            width: parent.width
            height: sheet.availableHeight - y
            clip: true
            spacing: 4
            model: seasons.episodes
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            delegate: EpisodeCard {
                required property string episodeId
                required property string label
                required property int index
                objectName: "sheetEpisode"
                width: list.width
                current: episodeId === sheet.playingId
                onTap: {
                    sheet.result = {
                        id: episodeId,
                        label: label
                    };
                    sheet.close();
                }
                onActiveFocusChanged: {
                    if (activeFocus)
                        list.positionViewAtIndex(index, ListView.Contain);
                }
            }
        }
    }
}
