// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Mirsa

// A titled row of titles: a thin bar while it loads, one line when it failed, else the row.
Column {
    id: section
    property string title
    property string subtitle
    property bool loading
    property string message
    property TitleList titles
    property bool dub
    default property alias action: heading.action

    topPadding: 24
    spacing: 8

    SectionTitle {
        id: heading
        width: parent.width
        title: section.title
        subtitle: section.subtitle
    }
    ProgressBar {
        x: 20
        width: parent.width - 40
        visible: section.loading
        indeterminate: visible
    }
    BodyText {
        x: 20
        width: parent.width - 40
        visible: !section.loading && section.message !== ""
        text: section.message
        size: 13
        color: Theme.mutedText
        wrapMode: Text.Wrap
    }
    PosterRow {
        width: parent.width
        visible: !section.loading && section.message === ""
        titles: section.titles
        dub: section.dub
    }
}
