// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Mirsa

// A segmented control inset like the panels: one stadium of equal segments, the chosen one in
// the accent.
Rectangle {
    id: segments
    property list<string> labels
    property int current
    signal chosen(int index)

    x: 20
    width: (parent?.width ?? 40) - 40
    height: 44
    radius: height / 2
    color: Theme.surface
    border.color: Theme.line
    Row {
        anchors.fill: parent
        anchors.margins: 4
        Repeater {
            model: segments.labels
            delegate: AbstractButton {
                id: segment
                required property string modelData
                required property int index
                readonly property bool selected: segments.current === index
                width: parent.width / segments.labels.length
                height: 36
                text: modelData
                Accessible.role: Accessible.PageTab
                Accessible.selected: selected
                background: Rectangle {
                    radius: height / 2
                    color: segment.selected ? Theme.accent : "transparent"
                    border.color: segment.visualFocus ? Theme.text : "transparent"
                }
                contentItem: BodyText {
                    text: segment.text
                    size: 13
                    weight: Font.DemiBold
                    color: segment.selected ? Theme.background : Theme.text
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
                onClicked: segments.chosen(index)
            }
        }
    }
}
