// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/score_store.h"

#include "platform/private_files.h"
#include "services/state_file.h"

#include <QFile>
#include <QThreadPool>
#include <QUrl>

// Keeps the scores of titles in a hash backed by one JSON file per title in a versioned folder.
// of() fills the hash from disk on first demand, store() writes to both, and estimate() touches
// memory only. An entry holding no score differs from a missing entry: it marks a title that was
// tried, which tried() relies on. Run prepare() before storing, since nothing else here makes the
// folder.
ScoreStore::ScoreStore(StateFile& file)
    : _file(file)
{}

QString ScoreStore::key(const QString& langId, const QString& scoreId)
{
    return langId + QLatin1Char('|') + scoreId;
}

QDir ScoreStore::dir() const
{
    return QDir(_file.dir().filePath(QStringLiteral("scores%1").arg(version)));
}

void ScoreStore::prepare() const
{
    makePrivateDir(dir().path());
    QStringList old{QStringLiteral("scores")};
    // With version 4 the list is scores, scores2 and scores3.
    for (int v = 2; v < version; ++v)
        old << QStringLiteral("scores%1").arg(v);
    for (const QString& name : old) {
        const QString path = _file.dir().filePath(name);
        if (!QFileInfo(path).isDir()) continue;
        // Not waited for; a failure is retried at the next start.
        QThreadPool::globalInstance()->start([path] { QDir(path).removeRecursively(); });
    }
}

QString ScoreStore::file(const QString& langId, const QString& scoreId) const
{
    // Ids come from catalogues, other media and server answers: only a plain name is a file.
    if (scoreId.isEmpty() || scoreId.contains(QLatin1Char('/')) ||
        scoreId.contains(QLatin1Char('\\')) || scoreId.contains(QLatin1String("..")))
        return {};
    QString name = langId + QLatin1Char('_') + scoreId;
    // Done before the loop, which would turn a colon into %3A: "de" with "a:1:2" gives
    // de_a_1_2.json.
    name.replace(QLatin1Char(':'), QLatin1Char('_'));
    QString safe;
    // Other characters are percent-encoded as UTF-8, so é becomes %C3%A9, and % itself becomes
    // %25.
    for (const QChar c : name) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '_' || c == '-' || c == '.')
            safe += c;
        else
            safe += QString::fromLatin1(QUrl::toPercentEncoding(QString(c)));
    }
    return dir().filePath(safe + QStringLiteral(".json"));
}

std::optional<Score> ScoreStore::of(const QString& langId, const QString& scoreId)
{
    const QString k = key(langId, scoreId);
    // Also returns a remembered lack of a score, which spares another read of the file.
    if (const auto it = _scores.constFind(k); it != _scores.cend()) return *it;
    const QString path = file(langId, scoreId);
    // Nothing is remembered here, so the title stays untried and a later call looks at the disk
    // again.
    if (path.isEmpty() || !QFileInfo::exists(path)) return std::nullopt;
    std::optional<Score> score;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        const Json j = jsonr::parse(f.readAll());
        try {
            if (j.is_object()) score = Score::fromJson(j);
        } catch (const Failure&) {
            // An unreadable file is no level for this run.
        }
    }
    // Inserted even when reading failed or the file holds null, as store() writes for no score;
    // the title then counts as tried.
    _scores.insert(k, score);
    return score;
}

bool ScoreStore::tried(const QString& langId, const QString& scoreId)
{
    // Called for its effect: it brings an existing file into the hash.
    of(langId, scoreId);
    return _scores.contains(key(langId, scoreId));
}

void ScoreStore::store(const QString& langId, const QString& scoreId,
                       const std::optional<Score>& score)
{
    const QString k = key(langId, scoreId);
    // Memory comes first, so the result holds for this run even if the id has no file name or
    // writing fails.
    _scores.insert(k, score);
    if (const QString path = file(langId, scoreId); !path.isEmpty()) {
        const Json json = score ? score->toJson() : Json();
        // Written whole or not at all, so a crash or a full disk never leaves half a score.
        if (const auto failure = writeWhole(path, QByteArray::fromStdString(json.dump())))
            _file.logLine(
                QStringLiteral("could not store the level of %1: %2").arg(scoreId, *failure));
    }
    Q_EMIT stored(k);
}

void ScoreStore::estimate(const QString& key, const Score& score)
{
    // A tried title without a score gives way to the estimate, while an earlier estimate stays.
    // The disk is not consulted. A later store() replaces the estimate.
    if (_scores.value(key)) return; // a real score in memory wins
    _scores.insert(key, score);
    Q_EMIT stored(key);
}
