// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts of the demo catalogue: subtitle files and word lists. Real ones come from the data
// folder (MIRSA_DATA_DIR) when it is there, read when asked for; otherwise they are made from a
// small phrasebook of plain sentences in a few languages.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace demo {

struct SubtitleFile {
    QString path; // absolute
    QString lang; // the subtitles add-on's code of its language
};

// The subtitle files of <data>/fixtures/subs whose name starts with a language of the table (or
// "en"), largest first; none without a data folder.
QList<SubtitleFile> realSubtitleFiles();

// The add-on codes of the languages that have a phrasebook.
QStringList madeSubtitleLangs();
// An SRT file of 60 lines in the language of an add-on code; the share of harder lines follows
// from the title id, so titles differ in level. Empty for a code without a phrasebook.
QByteArray madeSubtitles(const QString& lang, const QString& titleId);

// A book of the demo library in the language of a table id, as Gutenberg serves its plain
// texts (its licence frame around paragraphs of the phrasebook); `number` varies the text and
// its share of harder sentences. Empty for a language without a phrasebook.
QByteArray madeBook(const QString& langId, int number);

// The word list of a list code (as the app asks for it): the data folder's file, else one made
// from the phrasebook. Empty for a code of no language, or with neither.
QByteArray wordList(const QString& code, bool from2016);

} // namespace demo
