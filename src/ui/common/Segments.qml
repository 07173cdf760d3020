// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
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
            // Radio buttons to a screen reader: one of a few, of which one is shown.
            delegate: T.RadioButton {
                id: segment
                required property string modelData
                required property int index
                readonly property bool selected: segments.current === index
                width: parent.width / segments.labels.length
                height: 36
                text: modelData
                autoExclusive: false
                checked: selected
                focusPolicy: Qt.StrongFocus
                Accessible.name: text
                Accessible.onPressAction: segments.chosen(index)
                Keys.onReturnPressed: segments.chosen(index)
                Keys.onEnterPressed: segments.chosen(index)
                background: Rectangle {
                    radius: height / 2
                    color: segment.selected ? Theme.accent : "transparent"
                    border.width: 2
                    border.color: segment.visualFocus ? Theme.accent : "transparent"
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
                onClicked: {
                    // The click's own check gives way to what is chosen.
                    checked = Qt.binding(() => segment.selected);
                    segments.chosen(index);
                }
            }
        }
    }
}
