// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// ScoreStore: the levels of titles, by "<language id>|<score id>", in memory and one file each
// in the support directory. An entry without a score means the title was tried and has none.

#include "services/scoring.h"

#include <QDir>
#include <QHash>
#include <QObject>

#include <optional>

class StateFile;

class ScoreStore : public QObject {
    Q_OBJECT

public:
    // The version of the score files: raising it discards every stored score at next start.
    // 4: levels read the 85th percentile right, rank contractions through their pieces and use
    // subtitle files labelled with any code of the language.
    static constexpr int version = 4;

    explicit ScoreStore(StateFile& file);

    static QString key(const QString& langId, const QString& scoreId);
    QDir dir() const;
    // Makes the folder of this version and removes those of older ones.
    void prepare() const;
    // The score file of a title; empty when the id cannot name a file safely.
    QString file(const QString& langId, const QString& scoreId) const;

    std::optional<Score> of(const QString& langId, const QString& scoreId);
    // Scored or tried (in memory or on disk).
    bool tried(const QString& langId, const QString& scoreId);
    // Keeps a score (or none) in memory and in its file.
    void store(const QString& langId, const QString& scoreId, const std::optional<Score>& score);
    // Keeps an estimate in memory only, unless a real score is known.
    void estimate(const QString& key, const Score& score);

Q_SIGNALS:
    void stored(const QString& key);

private:
    StateFile& _file;
    QHash<QString, std::optional<Score>> _scores;
};
