// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Mirsa

// The active profile's languages; a tap makes one the current language.
ListView {
    implicitHeight: 44
    orientation: ListView.Horizontal
    spacing: 8
    leftMargin: 20
    rightMargin: 20
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: App.myLangs
    delegate: LangChip {
        required property var modelData
        anchors.verticalCenter: parent?.verticalCenter
        name: modelData.name
        code: modelData.abbr
        selected: modelData.id === App.langCode
        onClicked: App.setLang(modelData.id)
    }
}
