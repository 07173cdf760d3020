// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Watch tab: the learner's level, background levelling, the level filter, the curated rows
// and the TMDB shelves of the current language.

#include "services/records.h"
#include "ui/watch/home_sections.h"
#include "ui/watch/shelf_rows.h"

#include <QCoroTask>
#include <QQmlEngine>

// The filled share of the level bar, 0.03 to 1: how far the words known have come from the
// learner's level towards the next one.
double toNext(const ProgressSummary& progress);
// The line under the level bar.
QString levelHint(const Lang& lang, const ProgressFields& progress);
// The line beside the levelling spinner while `left` titles wait to be levelled.
QString levellingLine(int left, bool paused, bool onServer, int done);

class HomeController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString level READ level WRITE setLevel NOTIFY changed)
    Q_PROPERTY(TitleList* made READ made CONSTANT)
    Q_PROPERTY(TitleList* dub READ dub CONSTANT)
    // The curated rows were stored at least once (until then they show a loading bar).
    Q_PROPERTY(bool rowsLoaded READ rowsLoaded NOTIFY changed)
    // A curated row is empty because the catalogue could not be asked, not because it found
    // nothing.
    Q_PROPERTY(bool madeUnreachable READ madeUnreachable NOTIFY changed)
    Q_PROPERTY(bool dubUnreachable READ dubUnreachable NOTIFY changed)
    Q_PROPERTY(ShelfRows* shelves READ shelves CONSTANT)
    Q_PROPERTY(HomeSections* sections READ sections CONSTANT)
    Q_PROPERTY(QString madeTitle READ madeTitle NOTIFY changed)
    Q_PROPERTY(QString madeSubtitle READ madeSubtitle NOTIFY changed)
    Q_PROPERTY(QString dubSubtitle READ dubSubtitle NOTIFY changed)
    Q_PROPERTY(QString langLine READ langLine NOTIFY changed)
    Q_PROPERTY(QString wordsLine READ wordsLine NOTIFY progressChanged)
    Q_PROPERTY(QString learnerLevel READ learnerLevel NOTIFY progressChanged)
    Q_PROPERTY(double toNext READ toNextShare NOTIFY progressChanged)
    Q_PROPERTY(QString hint READ hint NOTIFY progressChanged)
    Q_PROPERTY(bool levelling READ levelling NOTIFY levellingChanged)
    Q_PROPERTY(QString levellingText READ levellingText NOTIFY levellingChanged)
    Q_PROPERTY(bool needsManifest READ needsManifest NOTIFY changed)
    Q_PROPERTY(bool needsTmdbKey READ needsTmdbKey NOTIFY changed)
    Q_PROPERTY(QString tmdbPanelText READ tmdbPanelText NOTIFY changed)
    Q_PROPERTY(QString trailingNote READ trailingNote NOTIFY changed)

public:
    explicit HomeController(QObject* parent = nullptr);

    QString level() const { return _level; }
    void setLevel(const QString& level);
    TitleList* made() { return &_made; }
    TitleList* dub() { return &_dub; }
    bool rowsLoaded() const { return _rowsLoaded; }
    bool madeUnreachable() const { return _madeUnreachable; }
    bool dubUnreachable() const { return _dubUnreachable; }
    // Asks the catalogue for the curated rows again.
    Q_INVOKABLE void retryRows();
    ShelfRows* shelves() { return &_shelves; }
    HomeSections* sections() { return &_sections; }
    QString madeTitle() const;
    QString madeSubtitle() const;
    QString dubSubtitle() const;
    QString langLine() const;
    QString wordsLine() const;
    QString learnerLevel() const;
    double toNextShare() const;
    QString hint() const;
    bool levelling() const;
    QString levellingText() const;
    bool needsManifest() const;
    bool needsTmdbKey() const;
    QString tmdbPanelText() const;
    QString trailingNote() const;

Q_SIGNALS:
    // The rows, the level filter, the language or the keys changed.
    void changed();
    // The learner's progress in the language changed.
    void progressChanged();
    // Titles joined or left the levelling queue.
    void levellingChanged();

private:
    void onActiveChanged();
    QCoro::Task<void> load();
    void rebuildShelvesIfNeeded();

    QString _level = QStringLiteral("All");
    TitleList _made;
    TitleList _dub;
    bool _rowsLoaded = false;
    bool _madeUnreachable = false;
    bool _dubUnreachable = false;
    QString _requested; // the language the rows were last asked for
    ShelfRows _shelves;
    HomeSections _sections{&_shelves};
    QString _shelvesFor; // language code, "|", hash of the TMDB key
};
