// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The title screen's state: the title (replaced by its full details once they arrive), how hard
// it is for this learner, the words to learn first, and for a series its seasons and episodes.
// It follows AppState, so a score that arrives, or a word learnt, shows at once.

#include "services/meta.h"
#include "services/scoring.h"
#include "ui/study/word_list.h"
#include "ui/watch/episode_list.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

class TitleController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Set once, when the screen is made.
    Q_PROPERTY(Meta meta READ meta WRITE setMeta NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString header READ header NOTIFY changed)
    Q_PROPERTY(QString releaseInfo READ releaseInfo NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    Q_PROPERTY(QStringList genres READ genres NOTIFY changed)
    Q_PROPERTY(bool film READ film NOTIFY changed)
    Q_PROPERTY(QString level READ level NOTIFY changed)
    // "note", "tried", "working", "estimate" or "full": which difficulty panel shows.
    Q_PROPERTY(QString panel READ panel NOTIFY changed)
    // The sentence of the note, tried, working and estimate panels.
    Q_PROPERTY(QString panelText READ panelText NOTIFY changed)
    Q_PROPERTY(int known READ known NOTIFY changed)
    Q_PROPERTY(QColor knownColor READ knownColor NOTIFY changed)
    Q_PROPERTY(QString verdict READ verdict NOTIFY changed)
    Q_PROPERTY(int levelIndex READ levelIndex NOTIFY changed)
    // Four {value, label, accent} records: speed, line length, different words, new words.
    Q_PROPERTY(QVariantList stats READ stats NOTIFY changed)
    // {name, share, weight, color} for each of the four frequency bands.
    Q_PROPERTY(QVariantList bands READ bands NOTIFY changed)
    Q_PROPERTY(QString estimateSpeech READ estimateSpeech NOTIFY changed)
    // {word, saved} for each word to learn first.
    Q_PROPERTY(QVariantList words READ words NOTIFY changed)
    Q_PROPERTY(QString followLine READ followLine NOTIFY changed)
    Q_PROPERTY(QList<int> seasons READ seasons NOTIFY changed)
    Q_PROPERTY(int season READ season WRITE setSeason NOTIFY changed)
    Q_PROPERTY(EpisodeList* episodes READ episodes CONSTANT)
    Q_PROPERTY(QString episodesSubtitle READ episodesSubtitle NOTIFY changed)
    // The language's frequency list for the word sheet; it loads from when the screen opens.
    Q_PROPERTY(WordList* freq READ freq NOTIFY changed)

public:
    explicit TitleController(QObject* parent = nullptr);

    const Meta& meta() const { return _meta; }
    void setMeta(const Meta& meta);
    QString name() const { return _meta.name; }
    QString header() const;
    QString releaseInfo() const { return _meta.releaseInfo.value_or(QString()); }
    QString description() const { return _meta.description.value_or(QString()); }
    QStringList genres() const { return _meta.genres.mid(0, 2); }
    bool film() const { return _meta.type == QLatin1String("movie"); }
    QString level() const;
    QString panel() const;
    QString panelText() const;
    int known() const;
    QColor knownColor() const;
    QString verdict() const;
    int levelIndex() const;
    QVariantList stats() const;
    QVariantList bands() const;
    QString estimateSpeech() const;
    QVariantList words() const;
    QString followLine() const;
    QList<int> seasons() const { return _seasons.seasons(); }
    int season() const { return _seasons.season(); }
    void setSeason(int season) { _seasons.setSeason(season); }
    EpisodeList* episodes() { return _seasons.episodes(); }
    QString episodesSubtitle() const;
    WordList* freq() const { return _freq; }

    // Below 75 pink, to 89 amber, from 90 green.
    static QColor knownColorOf(int k);
    static QString verdictOf(int k);
    // " · slow" below 130 words a minute, " · fast" above 170, on the unrounded speed.
    static QString speedSuffix(std::optional<double> wpm);

Q_SIGNALS:
    void changed();

private:
    std::optional<Score> score() const;
    QCoro::Task<void> fetchDetails(QString type, QString id);

    Meta _meta;
    bool _set = false;
    SeasonEpisodes _seasons;
    WordList* _freq = nullptr;
};
