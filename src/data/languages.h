// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

// One target language and every per-service code that names it.
struct Lang {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString native MEMBER native CONSTANT)
    Q_PROPERTY(QString abbr MEMBER abbr CONSTANT)
    Q_PROPERTY(bool rtl MEMBER rtl CONSTANT)
    Q_PROPERTY(bool canScore MEMBER canScore CONSTANT)
    Q_PROPERTY(QString note MEMBER note CONSTANT)

public:
    QString id;
    QString name;
    QString native;
    QString abbr;
    QString freqCode;
    QString osCode;
    QString wiktCode;
    QString trCode;
    QStringList flagCountries;
    QString country;
    QStringList podcastTerms;
    QString bookCode;
    bool rtl = false;
    bool canScore = true;
    QString note; // empty when the language has none

    // OpenSubtitles codes whose files count as this language.
    QSet<QString> osAll() const;
    // Whether a subtitle file labelled with this code, in any case, is in this language: a code
    // of osAll, the older three-letter form of osCode (ger for deu) or the two-letter code.
    bool isSubtitleCode(const QString& code) const;
    // English lower-case word used in book and audiobook searches.
    QString searchWord() const;

    bool operator==(const Lang& o) const { return id == o.id; }
};

const QList<Lang>& allLangs();
const Lang& englishLang();
// The row with this exact id, or the German row when there is none (never English).
const Lang& langById(const QString& id);
// Two-letter code for speech recognition and TMDB.
QString whisperLanguage(const Lang& lang);
// The language tags, in lower case, of a video's own audio and subtitle tracks in this language.
QSet<QString> trackCodes(const Lang& lang);
