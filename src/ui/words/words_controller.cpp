// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/words/words_controller.h"

#include "services/store.h"
#include "ui/shell/messages.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

// Turns the learner's progress into what the Words tab shows, and the saved words into text for
// Anki. Edits are handed to AppState and nothing is updated here directly; its signals come back
// to `refresh`, which computes the level bars and emits `changed` so that bindings read the other
// values again. The two word lists follow AppState by themselves. Copying and saving use the same
// text, so both give the same lines.
QString ankiText(const QList<SavedWord>& words)
{
    // Anki splits fields at tabs and notes at line ends, so neither may stay inside a field.
    static const QRegularExpression breaks(QStringLiteral("\r\n|[\t\r\n]"));
    QStringList lines;
    for (const SavedWord& word : words) {
        QStringList fields{word.w, word.m, word.c, word.s};
        // A carriage return with its line feed is matched as a pair before either alone, so a
        // Windows line end becomes one space and not two.
        for (QString& field : fields)
            field.replace(breaks, QStringLiteral(" "));
        lines << fields.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

WordsController::WordsController(QObject* parent)
    : QObject(parent)
    , _bars(this)
    , _saved(this)
    , _known(this)
{
    connect(&app(), &AppState::progressChanged, this, &WordsController::refresh);
    connect(&app(), &AppState::activeChanged, this, &WordsController::refresh);
    // Fills the bars at once, without waiting for a first signal.
    refresh();
}

QString WordsController::level() const
{
    return app().progressSummary().level;
}

QString WordsController::intro() const
{
    return QStringLiteral("Your ") + app().lang().name +
           QStringLiteral(" level. Pick the one that feels right. It sets which common words "
                          "count as known.");
}

QStringList WordsController::levels() const
{
    QStringList names;
    for (const auto& [name, size] : levelRanks())
        names << name;
    return names;
}

QString WordsController::minutes() const
{
    return QString::number(app().progressSummary().minutes) + QStringLiteral(" min");
}

int WordsController::savedCount() const
{
    return int(app().progressSummary().saved);
}

int WordsController::knownCount() const
{
    return int(app().progressSummary().known);
}

QString WordsController::savedLabel() const
{
    return QStringLiteral("Saved · %1").arg(savedCount());
}

QString WordsController::knownLabel() const
{
    return QStringLiteral("Known · %1").arg(knownCount());
}

void WordsController::setListTab(int tab)
{
    // An unchanged tab emits nothing, so a view that writes the value back does not set off
    // another round.
    if (tab == _listTab) return;
    _listTab = tab;
    Q_EMIT listTabChanged();
}

QStringList WordsController::knownWords() const
{
    return app().progress().known.list();
}

QUrl WordsController::ankiFile() const
{
    // Not every home has a documents folder; the chooser would open on a folder that is not there.
    QDir folder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (!folder.exists()) folder = QDir::home();
    return QUrl::fromLocalFile(folder.filePath(app().lang().name + QStringLiteral(" words.txt")));
}

void WordsController::setLevel(const QString& level)
{
    app().setLevel(level);
}

void WordsController::markKnown(const QString& word)
{
    app().markKnown(word);
}

void WordsController::unsave(const QString& word)
{
    app().unsave(word);
}

void WordsController::forgetKnown(const QString& word)
{
    app().forgetKnown(word);
}

QString WordsController::ankiText() const
{
    // The leading colons reach the free function, which this method's own name would otherwise
    // hide.
    return ::ankiText(app().progress().saved.list());
}

void WordsController::copyForAnki() const
{
    QGuiApplication::clipboard()->setText(ankiText());
    Messages::instance().show(
        QStringLiteral("Copied. In Anki: File › Import, then paste into a .txt file first."), 4000);
}

bool WordsController::saveAnkiFile(const QUrl& file) const
{
    const QString path = file.toLocalFile();
    const QByteArray bytes = ankiText().toUtf8();
    // QSaveFile writes to a temporary file and puts it in place on `commit`. The steps are chained
    // so that a failed open or a short write skips the commit, and a file already at the path
    // keeps its old content.
    QSaveFile out(path);
    const bool ok =
        out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
    Messages::instance().show(ok ? QStringLiteral("Saved ") + QFileInfo(path).fileName()
                                 : QStringLiteral("Couldn’t save the file: ") +
                                       out.errorString().simplified(),
                              4000);
    return ok;
}

void WordsController::refresh()
{
    const ProgressSummary p = app().progressSummary();
    // The base rank and the known words are added up and measured against each level's size. With
    // a base rank of 1000 and 250 known words the reach is 1250: a level of 2000 fills to 0.625,
    // while one of 1000 would give 1.25 and is held at 1. The cast to double keeps the division
    // from dropping the fraction.
    const qint64 reach = p.baseRank() + p.known;
    QList<LevelBar> bars;
    for (const auto& [name, size] : levelRanks())
        bars.append(
            {name, std::clamp(double(reach) / size, 0.0, 1.0), QStringLiteral("~%1").arg(size)});
    // The `bars` property is constant, so new values reach the views through the row list itself
    // and not through `changed`.
    _bars.setRows(std::move(bars));
    Q_EMIT changed();
}
