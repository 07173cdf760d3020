// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Mirsa

// How hard the title is for this learner: a note while it cannot be told, an estimate from
// another language's subtitles, or the known share with the level, four measures and how
// common its words are.
Column {
    id: panel
    required property TitleController controller
    readonly property string kind: controller.panel
    readonly property var levels: ["A1", "A2", "B1", "B2", "C1", "C2"]
    spacing: 14

    BodyText {
        objectName: "panelText"
        width: parent.width
        visible: panel.kind !== "full" && panel.kind !== "estimate"
        text: panel.controller.panelText
        size: 14
        color: panel.kind === "note" ? Theme.mutedText : Theme.secondaryText
        wrapMode: Text.Wrap
    }

    // The estimate.
    Row {
        visible: panel.kind === "estimate"
        width: parent.width
        spacing: 14
        DisplayText {
            id: estimate
            objectName: "estimateLevel"
            text: "\u2248 " + panel.controller.level
            size: 40
            color: Theme.levelColor(panel.controller.level)
        }
        BodyText {
            objectName: "estimateText"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - estimate.width - 14
            text: panel.controller.panelText
            size: 13
            color: Theme.secondaryText
            wrapMode: Text.Wrap
        }
    }

    // The known share with its verdict.
    Row {
        visible: panel.kind === "full"
        width: parent.width
        spacing: 14
        DisplayText {
            id: share
            objectName: "knownShare"
            text: panel.controller.known + "%"
            size: 44
            color: panel.controller.knownColor
        }
        BodyText {
            objectName: "verdict"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - share.width - 14
            textFormat: Text.StyledText
            text: "of the words here are ones <b>you already know</b>" + panel.controller.verdict
            size: 14
            color: Theme.secondaryText
            wrapMode: Text.Wrap
        }
    }

    // The level scale: the title's level and those below it filled.
    Column {
        visible: panel.kind === "full" || panel.kind === "estimate"
        width: parent.width
        spacing: 6
        Row {
            width: parent.width
            spacing: 4
            Repeater {
                model: panel.levels
                delegate: Rectangle {
                    required property int index
                    required property string modelData
                    width: (panel.width - 20) / 6
                    height: 8
                    radius: 4
                    color: index <= panel.controller.levelIndex ? Theme.levelColor(modelData) : Theme.line
                    opacity: panel.kind === "estimate" && index <= panel.controller.levelIndex ? 0.55 : 1
                    border.width: index === panel.controller.levelIndex ? 1.5 : 0
                    border.color: Theme.text
                }
            }
        }
        Row {
            visible: panel.kind === "full"
            width: parent.width
            spacing: 4
            Repeater {
                model: panel.levels
                delegate: BodyText {
                    required property int index
                    required property string modelData
                    width: (panel.width - 20) / 6
                    text: modelData
                    size: 11
                    horizontalAlignment: Text.AlignHCenter
                    weight: index === panel.controller.levelIndex ? Font.Bold : Font.Normal
                    color: index === panel.controller.levelIndex ? Theme.text : Theme.mutedText
                }
            }
        }
    }

    BodyText {
        visible: panel.kind === "estimate" && text !== ""
        text: panel.controller.estimateSpeech
        size: 12
        color: Theme.mutedText
    }

    // Four measures, two a row.
    Grid {
        visible: panel.kind === "full"
        columns: 2
        spacing: 10
        Repeater {
            model: panel.kind === "full" ? panel.controller.stats : []
            delegate: Rectangle {
                id: cell
                required property var modelData
                objectName: "stat"
                width: (panel.width - 10) / 2
                height: width / 2.6
                radius: 12
                color: Theme.card
                Column {
                    x: 12
                    width: parent.width - 24
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    BodyText {
                        objectName: "statValue"
                        width: parent.width
                        text: cell.modelData.value
                        size: 18
                        weight: Font.Bold
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 10
                        color: cell.modelData.accent ? Theme.accent : Theme.text
                    }
                    BodyText {
                        objectName: "statLabel"
                        width: parent.width
                        text: cell.modelData.label
                        size: 12
                        color: Theme.mutedText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }
        }
    }

    // How common the words are.
    Column {
        visible: panel.kind === "full"
        width: parent.width
        spacing: 8
        DisplayText {
            text: "How common the words are"
            size: 16
        }
        Row {
            id: bar
            width: parent.width
            height: 14
            Repeater {
                model: panel.controller.bands
                delegate: Rectangle {
                    required property var modelData
                    visible: modelData.weight > 0
                    width: bar.width * modelData.fraction
                    height: bar.height
                    color: modelData.color
                }
            }
        }
        Flow {
            width: parent.width
            spacing: 14
            Repeater {
                model: panel.controller.bands
                delegate: Row {
                    id: legend
                    required property var modelData
                    spacing: 6
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 10
                        height: 10
                        color: legend.modelData.color
                    }
                    BodyText {
                        text: legend.modelData.name + " \u00b7 " + legend.modelData.percent + "%"
                        size: 12
                        color: Theme.secondaryText
                    }
                }
            }
        }
    }
}
