// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/line_translations.h"

#include "services/dictionary.h"

// Answers from a cache keyed by the cleaned text. The first request stores an empty entry and
// starts the translation; its arrival fills the entry and raises a count, so that views reading
// the count ask again. Asking for a line also requests the ones soon to follow.
QString LineTranslations::textOf(const QString& line)
{
    const QString clean = cleanCueText(line);
    if (clean.isEmpty() || !_session) return {};
    ask(clean);
    prefetch();
    // Taken after prefetch(), whose inserts could rehash the table and leave this reference
    // dangling.
    const std::optional<QString>& done = _lines[clean];
    if (!done) return QStringLiteral("…");
    return done->isEmpty() ? QStringLiteral("Translation unavailable") : *done;
}

bool LineTranslations::asked(const QString& line) const
{
    return _lines.contains(cleanCueText(line));
}

void LineTranslations::ask(const QString& clean)
{
    if (_lines.contains(clean) || !_session) return;
    // Inserted before the request starts, so a repeated call while it runs finds the key and
    // stops.
    _lines.insert(clean, std::nullopt);
    [](QPointer<LineTranslations> self, QString text, Lang lang) -> QCoro::Task<void> {
        const std::optional<QString> english = co_await translate(text, lang);
        if (!self) co_return;
        self->_lines[text] = english.value_or(QString());
        ++self->_arrived;
        Q_EMIT self->arrivedChanged();
    }(this, clean, _session->args().lang);
}

// Only while a line plays: between lines the next one is not known to be wanted yet.
void LineTranslations::prefetch()
{
    if (!_session || !_session->cues()) return;
    const QList<Cue>& cues = *_session->cues();
    const auto at = std::chrono::milliseconds(_session->position() - _session->offsetMs());
    const qsizetype k = cueIndexAt(cues, at);
    if (k < 0) return;
    for (qsizetype i = k + 1; i <= k + 2 && i < cues.size(); ++i)
        if (const QString next = cleanCueText(cues[i].text); !next.isEmpty()) ask(next);
}
