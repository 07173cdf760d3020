// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/state_file.h"

#include "platform/private_files.h"

#include <QDateTime>
#include <QFile>

void StateFile::open(bool readOnly)
{
    _readOnly = readOnly;
    _dir = QDir(prefs::supportDir());
    _hasDir = true;
    makePrivateDir(_dir.path());
    _prefs = std::make_unique<prefs::Store>(prefs::filePath());
    // Replacing a file that could not be read, or of which no copy is kept, would lose it.
    QString refusal;
    if (const QString error = _prefs->readError(); !error.isEmpty()) {
        refusal = QStringLiteral("the preferences file can't be read (%1)").arg(error);
    } else if (const QByteArray damaged = _prefs->damaged(); !damaged.isEmpty()) {
        const QString copy =
            keepCopy(QStringLiteral("preferences"), QStringLiteral("ini"), damaged);
        logLine(QStringLiteral("start-up: %1 is not a preferences file; %2")
                    .arg(_prefs->path(), copy.isEmpty() ? QStringLiteral("could not keep a copy")
                                                        : QStringLiteral("copy kept in ") + copy));
        if (copy.isEmpty())
            refusal = QStringLiteral("the preferences file can't be read and no copy of it can "
                                     "be kept");
        else
            _startupNotes << QStringLiteral("The preferences file could not be read whole. A "
                                            "copy is in %1.")
                                 .arg(copy);
    }
    if (!refusal.isEmpty()) {
        _prefs->keep(refusal);
        if (!_readOnly) setSaveProblem(refusal);
    }
}

QString StateFile::value(const QString& key, const QString& fallback) const
{
    return _prefs ? _prefs->value(key, fallback) : fallback;
}

void StateFile::write(const QString& key, const QString& value)
{
    if (!_prefs || _readOnly) return;
    _prefs->setValue(key, value);
    // Every save writes every value again, so the next change retries a failed one.
    setSaveProblem(_prefs->save());
}

void StateFile::setSaveProblem(const std::optional<QString>& failure)
{
    // Told once when saving starts failing, and again only after it has worked in between.
    if (failure.has_value() == !_saveProblem.isEmpty()) return;
    if (failure) {
        logLine(
            QStringLiteral("could not save preferences (%1): %2").arg(_prefs->path(), *failure));
        QString reason = *failure;
        // The system's "No space left on device" reads on after the colon.
        if (reason.size() > 1 && reason[1].isLower()) reason[0] = reason[0].toLower();
        _saveProblem = QStringLiteral("mirsa can't save your changes: ") + reason;
    } else {
        _saveProblem.clear();
    }
    Q_EMIT saveProblemChanged();
}

void StateFile::logLine(const QString& message) const
{
    if (!_hasDir) return;
    QFile log(_dir.filePath(QStringLiteral("player.log")));
    if (log.size() > 200000) log.resize(0);
    if (!log.open(QIODevice::Append | QIODevice::Text, QFile::ReadOwner | QFile::WriteOwner))
        return;
    const QString stamp = QDateTime::currentDateTime().toString(Qt::ISODate).left(19);
    log.write((stamp + QLatin1Char(' ') + message + QLatin1Char('\n')).toUtf8());
}

QString StateFile::keepCopy(const QString& name, const QString& suffix, const QByteArray& bytes)
{
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH-mm-ss"));
    const QString path =
        _dir.filePath(QStringLiteral("recovered/%1-%2.%3").arg(name, stamp, suffix));
    const bool kept =
        makePrivateDir(_dir.filePath(QStringLiteral("recovered"))) && !writeWhole(path, bytes);
    return kept ? path : QString();
}

void StateFile::recover(const QString& key, const QString& raw, const QString& what)
{
    const QString copy = keepCopy(key, QStringLiteral("json"), raw.toUtf8());
    logLine(QStringLiteral("start-up: preferences key \"%1\": %2; %3")
                .arg(key, what,
                     !copy.isEmpty() ? QStringLiteral("copy kept in ") + copy
                                     : QStringLiteral("could not keep a copy")));
    _startupNotes << QStringLiteral("Some saved data (%1) could not be read: %2.%3")
                         .arg(key, what,
                              !copy.isEmpty() ? QStringLiteral(" A copy is in ") + copy + '.'
                                              : QString());
}
