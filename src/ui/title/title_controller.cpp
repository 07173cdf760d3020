// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/title/title_controller.h"

#include "services/rank.h"
#include "services/store.h"
#include "services/stremio.h"
#include "ui/title/follow_count.h"

#include <QPointer>

#include <cmath>

namespace {

// Supplies a title screen with texts, colours and figures, computed when read from the title's
// Meta, the stored score, the learner's progress and the current language. setMeta() shows the
// Meta it is given, then starts fetching the full details and, if the language can be scored,
// queues the scoring and asks for the frequency list. Later results come back through signals that
// end in changed(), which makes QML read the properties again. panel() decides which kind of score
// panel applies, and panelText() puts that decision into words.
struct Band {
    const char* name;
    QRgb color;
};
// bands() pairs these with the score's bands by index, so the order must match and there must be
// an entry for each band of a score. Colours are 0xAARRGGBB, here fully opaque.
constexpr Band bandsShown[] = {{"Top 1,000", 0xFF86E0A9},
                               {"1,000\u20132,000", 0xFF7FB2FF},
                               {"2,000\u20135,000", 0xFFB39BFF},
                               {"Rarer", 0xFFFF9EC4}};

QVariantMap stat(const QString& value, const QString& label, bool accent = false)
{
    return {{QStringLiteral("value"), value},
            {QStringLiteral("label"), label},
            {QStringLiteral("accent"), accent}};
}

} // namespace

TitleController::TitleController(QObject* parent)
    : QObject(parent)
{
    // Levels arriving, and the learner's words (the known share, the words to learn first).
    const auto refresh = [this] {
        _seasons.episodes()->refreshScores();
        Q_EMIT changed();
    };
    connect(&_seasons, &SeasonEpisodes::changed, this, &TitleController::changed);
    // With this as the context object, the connections end when the controller is destroyed, so
    // the captured pointer is not used afterwards.
    connect(&app(), &AppState::scoreStored, this, refresh);
    connect(&app(), &AppState::progressChanged, this, refresh);
    connect(&app(), &AppState::activeChanged, this, refresh);
}

void TitleController::setMeta(const Meta& meta)
{
    // One controller serves one title: a second call changes nothing and queues no second scoring.
    if (_set) return;
    _set = true;
    _meta = meta;
    _seasons.show(_meta);
    Q_EMIT changed();
    const Lang lang = app().lang();
    fetchDetails(meta.type, meta.id);
    if (lang.canScore) {
        app().queueScore(meta, true);
        _freq = WordLists::instance().forLang(lang.id);
    }
}

// Takes its strings by value, because the coroutine can resume after the caller's own are gone. A
// successful answer replaces the whole Meta and shows the seasons again from it.
QCoro::Task<void> TitleController::fetchDetails(QString type, QString id)
{
    const QPointer<TitleController> alive(this);
    try {
        Meta full = co_await fetchMeta(type, id);
        if (!alive) co_return;
        _meta = std::move(full);
        _seasons.show(_meta);
        Q_EMIT changed();
    } catch (const std::exception&) {
        // The screen keeps the title it was opened with.
    }
}

std::optional<Score> TitleController::score() const
{
    if (!_set) return std::nullopt;
    return app().scoreOf(_meta.scoreId());
}

QString TitleController::header() const
{
    // An empty background string counts as missing, and the poster is used instead.
    if (_meta.background && !_meta.background->isEmpty()) return *_meta.background;
    return _meta.poster.value_or(QString());
}

QString TitleController::level() const
{
    const auto s = score();
    return s ? s->level : QString();
}

// The checks go from the language to the score: “note” when the language cannot be scored, “tried”
// or “working” while there is no score, “estimate” or “full” once there is one.
QString TitleController::panel() const
{
    const Lang& lang = app().lang();
    if (!lang.canScore) return QStringLiteral("note");
    const auto s = score();
    if (!s)
        return _set && app().triedScore(_meta.scoreId()) ? QStringLiteral("tried")
                                                         : QStringLiteral("working");
    return s->estimated() ? QStringLiteral("estimate") : QStringLiteral("full");
}

QString TitleController::panelText() const
{
    const Lang& lang = app().lang();
    const QString name = lang.name;
    // An address made only of spaces counts as no server.
    const bool server = !app().profile().subServer.trimmed().isEmpty();
    const QString kind = panel();
    if (kind == QLatin1String("note")) return lang.note;
    if (kind == QLatin1String("tried"))
        return QStringLiteral("No %1 subtitles found online for this one, so it hasn\u2019t been "
                              "levelled yet. ")
                   .arg(name) +
               (server ? QStringLiteral("When you play it, your VPS makes %1 subtitles from the "
                                        "audio, and it gets levelled from those.")
                             .arg(name)
                       : QStringLiteral("It gets scored from the subtitles inside the file when "
                                        "you play it."));
    if (kind == QLatin1String("working"))
        return QStringLiteral("Working out how hard this is from its %1 subtitles\u2026").arg(name);
    if (kind == QLatin1String("estimate")) {
        // Not tested for a value, because panel() answers “estimate” only when a score exists.
        const Score s = *score();
        if (s.source.startsWith(QLatin1String("other:")))
            return QStringLiteral("Estimated from the %1 subtitles while your server checks the %2 "
                                  "ones. The real level replaces this.")
                .arg(s.estimatedFrom(), name);
        return QStringLiteral("Estimated from the %1 subtitles: there are none in %2 to count your "
                              "words against. ")
                   .arg(s.estimatedFrom(), name) +
               (server ? QStringLiteral("Watch it and your VPS makes %1 subtitles from the audio; "
                                        "the real level replaces this.")
                             .arg(name)
                       : QString());
    }
    // A full score needs no explanation, so the text stays empty.
    return {};
}

int TitleController::known() const
{
    const auto s = score();
    // Rounded before the colour and the verdict are chosen: a share of 0.896 becomes 90 and
    // already reads as comfortable. Without a score the result is 0.
    return s ? int(std::lround(100 * app().knownShare(*s))) : 0;
}

QColor TitleController::knownColorOf(int k)
{
    // The limits match those in verdictOf() and must change together with them: up to 74, 75 to
    // 89, and 90 upwards.
    return QColor::fromRgba(k < 75 ? 0xFFFF9EC4 : k < 90 ? 0xFFF5B544 : 0xFF86E0A9);
}

QString TitleController::verdictOf(int k)
{
    return k < 75   ? QStringLiteral(". Hard going for now.")
           : k < 90 ? QStringLiteral(". A good stretch.")
                    : QStringLiteral(". Comfortable for you.");
}

QString TitleController::speedSuffix(std::optional<double> wpm)
{
    if (!wpm) return {};
    // Both limits are exclusive: exactly 130 or 170 gets no suffix, like the speeds between them.
    return *wpm < 130   ? QStringLiteral(" \u00b7 slow")
           : *wpm > 170 ? QStringLiteral(" \u00b7 fast")
                        : QString();
}

QColor TitleController::knownColor() const
{
    return knownColorOf(known());
}

QString TitleController::verdict() const
{
    return verdictOf(known());
}

int TitleController::levelIndex() const
{
    // A negative index, as for a level that is not recognised, becomes 0 so that the result can be
    // used as a position.
    return std::max(0, cefrIndex(level()));
}

QVariantList TitleController::stats() const
{
    const auto s = score();
    if (!s) return {};
    const Progress& p = app().progress();
    // Counts different words, not occurrences: an unknown word heard 12 times adds 1.
    // One-character words count here, although followCount() does not offer them for learning.
    int unknown = 0;
    for (const auto& [word, count] : s->words)
        if (!p.knows(word, s->ranks.value(word, notFoundRank))) ++unknown;
    return {
        stat(s->wpm ? QStringLiteral("%1 wpm").arg(std::lround(*s->wpm)) : QStringLiteral("\u2013"),
             QStringLiteral("Speech speed") + speedSuffix(s->wpm)),
        stat(QString::number(s->avgLine, 'f', 1) + QStringLiteral(" words"),
             QStringLiteral("Average line length")),
        stat(QString::number(s->uniques), QStringLiteral("Different words")),
        stat(QStringLiteral("%1 new").arg(unknown), QStringLiteral("Words new to you"), true)};
}

QVariantList TitleController::bands() const
{
    const auto s = score();
    if (!s) return {};
    const auto weightOf = [](double share) {
        // A band that occurs at all weighs at least 1, so it does not vanish from the bar: 0.0004
        // rounds to 0 and is raised to 1, while 0.25 gives 250.
        return share <= 0 ? 0 : std::clamp(int(std::lround(1000 * share)), 1, 1000);
    };
    // Summed rather than taken as 1000, since rounding and the minimum shift it. Shares of 0.7,
    // 0.2, 0.0996 and 0.0004 weigh 700, 200, 100 and 1, so the total is 1001 and the first
    // fraction is 700/1001; the fractions thus still add up to 1.
    int total = 0;
    for (const double share : s->bands)
        total += weightOf(share);
    QVariantList out;
    for (size_t i = 0; i < s->bands.size(); ++i) {
        // The percent comes from the share and the fraction from the weight, so a tiny band can
        // read 0 % and still have a sliver of the bar.
        const double share = s->bands[i];
        // The bar's part of this band.
        out << QVariantMap{
            {QStringLiteral("fraction"), total > 0 ? double(weightOf(share)) / total : 0.0},
            {QStringLiteral("name"), QString::fromUtf8(bandsShown[i].name)},
            {QStringLiteral("share"), share},
            {QStringLiteral("percent"), int(std::lround(100 * share))},
            {QStringLiteral("weight"), weightOf(share)},
            {QStringLiteral("color"), QColor::fromRgba(bandsShown[i].color)}};
    }
    return out;
}

QString TitleController::estimateSpeech() const
{
    const auto s = score();
    // Needs a measured speed as well as a score; otherwise the line is left out.
    if (!s || !s->wpm) return {};
    return QStringLiteral("Speech: %1 words a minute in English").arg(std::lround(*s->wpm)) +
           speedSuffix(s->wpm);
}

QVariantList TitleController::words() const
{
    const auto s = score();
    // An estimate is counted from subtitles in another language, so its words are not ones to
    // learn here. followLine() stays empty for the same reason.
    if (!s || s->estimated()) return {};
    const Progress& p = app().progress();
    QVariantList out;
    for (const QString& word : app().newWords(*s))
        out << QVariantMap{{QStringLiteral("word"), word},
                           {QStringLiteral("saved"), p.isSaved(word)}};
    return out;
}

QString TitleController::followLine() const
{
    const auto s = score();
    if (!s || s->estimated()) return {};
    return followCount(*s, app().progress()).line();
}

QString TitleController::episodesSubtitle() const
{
    // This is the same setting by which PlayFlow::run() opens the picker, so the hint matches what
    // a tap does.
    if (app().profile().pickSource)
        return QStringLiteral("Tap one to pick a source. %1 audio is listed first.")
            .arg(app().lang().name);
    return QStringLiteral(
        "Tap one to play. Long-press or right-click to pick the source yourself.");
}
