// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Mirsa

// A main action: an accent pill like every other button of the app, its label dark like the
// theme's text on colour. The keyboard reaches it by Tab and presses it with Space or Enter.
Button {
    id: control
    highlighted: true
    focusPolicy: Qt.TabFocus
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: control.clicked()
    leftPadding: 20
    rightPadding: 20
    background: Rectangle {
        objectName: "accentPill"
        implicitWidth: 64
        implicitHeight: 40
        radius: height / 2
        color: !control.enabled ? Theme.line
             : control.down ? Qt.darker(Theme.accent, 1.1)
             : control.hovered ? Qt.lighter(Theme.accent, 1.1) : Theme.accent
        FocusRing {
            visible: control.activeFocus
        }
    }
    contentItem: BodyText {
        text: control.text
        size: 14
        weight: Font.DemiBold
        color: control.enabled ? Theme.background : Theme.mutedText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Accessible.ignored: true
    }
}
