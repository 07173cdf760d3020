// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Mirsa

// "Speed": the playback speed as "1.0×", and a menu of the speeds offered.
LabelButton {
    id: button
    property real rate: 1
    property list<real> speeds: [0.6, 0.75, 0.85, 1.0, 1.25]
    signal chosen(real rate)

    // 1 as "1.0×", 0.75 as "0.75×".
    function speedText(r: real): string {
        return r.toFixed(2).replace(/0$/, "") + "\u00d7";
    }

    icon: "speed"
    text: speedText(rate)
    Accessible.name: "Speed " + text
    ToolTip.visible: hovered && !menu.visible
    ToolTip.text: "Speed"
    onClicked: menu.visible ? menu.close() : menu.open()

    Menu {
        id: menu
        objectName: "speedMenu"
        y: -height
        Repeater {
            model: button.speeds
            delegate: MenuItem {
                id: item
                required property real modelData
                readonly property bool current: Math.abs(modelData - button.rate) < 0.001
                text: button.speedText(modelData)
                checkable: true
                checked: current
                onTriggered: {
                    // The click's own toggle gives way to the speed chosen.
                    checked = Qt.binding(() => item.current);
                    button.chosen(modelData);
                }
            }
        }
    }
}
