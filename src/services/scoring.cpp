// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/scoring.h"

#include "services/freq_load.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

constexpr int rare = 3000; // ranks above this are rare enough to need care

// Short vowels, tanween, shadda, sukun, superscript alef and tatweel.
bool arabicMark(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x064B && u <= 0x0652) || u == 0x0670 || u == 0x0640;
}

bool letterOrMark(char32_t c)
{
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const QChar::Category cat = QChar::category(c);
    return (cat >= QChar::Mark_NonSpacing && cat <= QChar::Mark_Enclosing) ||
           (cat >= QChar::Letter_Uppercase && cat <= QChar::Letter_Other);
}

// Whether a letter or mark starts at i; width gets its length in code units. Letters beyond the
// BMP count as one letter, as with Unicode matching.
bool wordCharAt(QStringView s, qsizetype i, qsizetype& width)
{
    const QChar c = s[i];
    if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
        width = 2;
        return letterOrMark(QChar::surrogateToUcs4(c, s[i + 1]));
    }
    width = 1;
    return letterOrMark(c.unicode());
}

bool apostrophe(QChar c)
{
    return c == u'\'' || c == u'\u2019';
}

// Calls found(start, length) for each match of [\p{L}\p{M}]+(?:['’][\p{L}\p{M}]+)* in order:
// runs of letters and marks, joined by apostrophes, so l’homme and don't stay one word. A hand
// scan because the regex engine costs more per match than scoring a whole word.
template <class Found> void forEachWord(QStringView s, Found&& found)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    qsizetype w = 1;
    while (i < n) {
        if (!wordCharAt(s, i, w)) {
            i += w;
            continue;
        }
        const qsizetype start = i;
        for (;;) {
            while (i < n && wordCharAt(s, i, w))
                i += w;
            if (i + 1 < n && apostrophe(s[i]) && wordCharAt(s, i + 1, w)) {
                ++i;
                continue;
            }
            break;
        }
        found(start, i - start);
    }
}

// The first code unit changes when lower-cased: a capital, not a lower-case or caseless letter.
// Whether lower-casing changes this code unit. U+0130 is the one letter whose lower case is
// two units (QChar::toLower leaves it alone); a lone surrogate never changes.
bool lowerChanges(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80) return u >= 'A' && u <= 'Z';
    return !c.isSurrogate() && (u == 0x0130 || QChar::toLower(u) != u);
}

// The word is its own normal form: most words are, and then need no copy to be looked up.
bool isNormal(QStringView word, bool arabic)
{
    for (const QChar c : word)
        if (c.isSurrogate() || c == u'\u2019' || lowerChanges(c) || (arabic && arabicMark(c)))
            return false;
    return true;
}

// The first code unit changes when lower-cased: a capital, not a lower-case or caseless letter.
bool capitalised(QStringView seen)
{
    return lowerChanges(seen.front());
}

bool shouted(QStringView seen)
{
    bool ascii = true;
    for (const QChar c : seen) {
        if (c >= u'a' && c <= u'z') return false;
        ascii = ascii && c.unicode() < 0x80;
    }
    return ascii || seen.toString().toUpper() == seen;
}

// (.)\1\1: a letter three times in a row.
bool tripled(QStringView w)
{
    for (qsizetype i = 2; i < w.size(); ++i)
        if (w[i] == w[i - 1] && w[i] == w[i - 2]) return true;
    return false;
}

// ^(.{1,3})\1+$: one to three letters repeated, as in "hahaha" or "mmm".
bool repeatedSyllable(QStringView w)
{
    for (qsizetype k = 1; k <= 3; ++k) {
        if (w.size() < 2 * k || w.size() % k) continue;
        qsizetype i = k;
        while (i < w.size() && w[i] == w[i - k])
            ++i;
        if (i == w.size()) return true;
    }
    return false;
}

double rankFactor(QStringView code)
{
    static const QHash<QString, double> factors{
        {"es", 1.0}, {"de", 1.0}, {"nl", 0.58}, {"en", 0.51},
        {"ar", 4.5}, {"tr", 3.9}, {"fr", 1.08},
    };
    return factors.value(code.toString(), 1.0);
}

double speedFactor(QStringView code)
{
    static const QHash<QString, double> factors{{"ar", 0.85}, {"tr", 0.83}, {"fr", 1.08}};
    return factors.value(code.toString(), 1.0);
}

bool compoundLanguage(QStringView code)
{
    return code == u"de" || code == u"nl" || code == u"sv" || code == u"da" || code == u"no";
}

// Sound descriptions and speaker labels go; song lines go as a whole (nullopt).
std::optional<QString> cleanLine(const QString& line)
{
    static const QRegularExpression described(QStringLiteral(R"(\[[^\]]*\]|\([^)]*\)|\{[^}]*\})"));
    static const QRegularExpression speaker(QStringLiteral("^[A-Z\\x{C0}-\\x{DD} ]+:"));
    // One look at the line decides whether either pattern can match: most lines have no
    // brackets and no colon, and skipping the engine for them is most of the cleaning time.
    bool bracket = false;
    bool colon = false;
    for (const QChar c : line) {
        switch (c.unicode()) {
        case u'\u266A':
        case u'\u266B': return std::nullopt; // song lyrics
        case u'[':
        case u'(':
        case u'{': bracket = true; break;
        case u':': colon = true; break;
        default: break;
        }
    }
    QString out = line;
    if (bracket) out.replace(described, QStringLiteral(" "));
    if (colon && !out.isEmpty()) {
        const char16_t c = out.front().unicode();
        if ((c >= 'A' && c <= 'Z') || c == ' ' || (c >= 0xC0 && c <= 0xDD))
            out.replace(speaker, QStringLiteral(" "));
    }
    return out;
}

} // namespace

QString normalizeWord(QStringView word, const Lang& lang)
{
    if (isNormalWord(word, lang)) return word.toString();
    QString out = word.toString().toLower();
    out.replace(u'\u2019', u'\'');
    if (arabicScript(lang)) out.removeIf(arabicMark);
    return out;
}

bool arabicScript(const Lang& lang)
{
    return lang.freqCode == u"ar" || lang.id == u"ur";
}

bool isNormalWord(QStringView word, const Lang& lang)
{
    return isNormal(word, arabicScript(lang));
}

QList<Token> tokenize(QStringView line, const Lang& lang)
{
    QList<Token> tokens;
    forEachWord(line, [&](qsizetype start, qsizetype len) {
        const QStringView seen = line.sliced(start, len);
        tokens.append({seen.toString(), normalizeWord(seen, lang)});
    });
    return tokens;
}

int levelIndex(int rank, std::optional<double> wpm)
{
    static constexpr std::array<double, 5> bounds{1200, 2300, 3500, 6000, 10000};
    const double a = rank;
    double c = 0;
    if (a <= bounds[0]) {
        c = a / bounds[0];
    } else if (a > bounds[4]) {
        c = 5 + 0.5 * std::log2(a / bounds[4]);
    } else {
        for (size_t i = 1; i < bounds.size(); ++i) {
            if (bounds[i] >= a) {
                c = double(i) + std::log(a / bounds[i - 1]) / std::log(bounds[i] / bounds[i - 1]);
                break;
            }
        }
    }
    // 140 words a minute is neutral; faster speech adds up to a level, slower takes off less.
    if (wpm) c += std::clamp((*wpm - 140) / 45, -0.75, 1.0);
    return std::clamp(int(std::floor(c)), 0, 5);
}

namespace {
const std::array<QString, 6> levels{"A1", "A2", "B1", "B2", "C1", "C2"};
}

int cefrIndex(const QString& level)
{
    const auto it = std::find(levels.begin(), levels.end(), level);
    return it == levels.end() ? 0 : int(it - levels.begin());
}

QString levelForRank(int rank)
{
    if (rank <= 700) return levels[0];
    if (rank <= 1500) return levels[1];
    if (rank <= 3000) return levels[2];
    if (rank <= 6000) return levels[3];
    if (rank <= 12000) return levels[4];
    return levels[5];
}

std::optional<Score> scoreCueList(const QList<Cue>& cues, const Lang& lang, FreqList& freq,
                                  const QString& source)
{
    if (cues.size() < 10 || !lang.canScore) return std::nullopt;
    QStringList lines;
    lines.reserve(cues.size());
    qint64 ms = 0;
    for (const Cue& cue : cues) {
        lines.append(cue.text);
        ms += std::chrono::duration_cast<std::chrono::milliseconds>(cue.end - cue.start).count();
    }
    return scoreLines(lines, lang, freq, source, double(ms) / 60000.0);
}

namespace {

// The words of a text, each distinct form ranked and judged once however often it occurs.
struct Text {
    struct Tok {
        int seen; // index into seens
        int word; // index into words
        int pos;  // position in its line
    };
    struct Seen {
        int word;
        bool capital;
        int shout = -1; // entirely upper case; -1 until asked
    };

    std::vector<qsizetype> lineEnd; // per kept line, one past its last token
    std::vector<Tok> toks;
    WordTable seenIds;
    std::vector<Seen> seens;
    WordTable wordIds;

    int wordId(QStringView word) { return *wordIds.emplace(word, int(wordIds.size())).first; }
    // Lasts until the next word is added.
    QStringView word(int id) const { return wordIds.keyAt(id); }

    void add(QStringView line, const Lang& lang)
    {
        const bool arabic = arabicScript(lang);
        int pos = 0;
        forEachWord(line, [&](qsizetype start, qsizetype len) {
            const QStringView seen = line.sliced(start, len);
            const auto [id, added] = seenIds.emplace(seen, int(seens.size()));
            if (added)
                seens.push_back(
                    {isNormal(seen, arabic) ? wordId(seen) : wordId(normalizeWord(seen, lang)),
                     capitalised(seen)});
            toks.push_back({*id, seens[size_t(*id)].word, pos++});
        });
        lineEnd.push_back(qsizetype(toks.size()));
    }

    bool isShouted(Seen& s, QStringView seen)
    {
        if (s.shout < 0) s.shout = shouted(seen);
        return s.shout;
    }
};

// The kept lines' words: sound descriptions and speaker labels cleaned away, song lines dropped.
Text readText(const QStringList& lines, const Lang& lang)
{
    Text text;
    for (const QString& line : lines)
        if (const std::optional<QString> c = cleanLine(line)) text.add(*c, lang);
    return text;
}

// The list's rank of each word (rankOf); -1 until it is needed. Most words are listed as they
// stand and are looked up all at once; the others take rankOf's longer ways once each.
class BaseRanks {
public:
    BaseRanks(const Text& text, FreqList& freq, const Lang& lang)
        : text(text)
        , freq(freq)
        , lang(lang)
        , ranks(size_t(text.wordIds.size()))
    {
        std::vector<QStringView> all(ranks.size());
        for (size_t w = 0; w < all.size(); ++w)
            all[w] = text.word(int(w));
        const std::vector<const int*> listed = freq.ranks.findAll(all);
        for (size_t w = 0; w < all.size(); ++w)
            ranks[w] = listed[w] ? *listed[w] : -1;
    }

    int operator()(int w)
    {
        int& r = ranks[size_t(w)];
        if (r < 0) r = freq.rankOf(text.word(w), lang);
        return r;
    }

    // Words added to the text since are looked up when needed.
    void grow() { ranks.resize(size_t(text.wordIds.size()), -1); }

private:
    const Text& text;
    FreqList& freq;
    const Lang& lang;
    std::vector<int> ranks;
};

// Names: capitalised inside lines and never seen in lower case, or often capitalised and rare.
void excludeNames(Text& text, BaseRanks& baseRank, std::vector<char>& excluded)
{
    const size_t words = excluded.size();
    std::vector<char> lower(words, 0), midCaps(words, 0);
    std::vector<int> caps(words, 0);
    for (const Text::Tok& t : text.toks) {
        Text::Seen& s = text.seens[size_t(t.seen)];
        if (!s.capital) {
            lower[size_t(t.word)] = 1;
        } else if (!text.isShouted(s, text.seenIds.keyAt(t.seen))) {
            ++caps[size_t(t.word)];
            if (t.pos > 0) midCaps[size_t(t.word)] = 1;
        }
    }
    for (size_t w = 0; w < words; ++w) {
        if (lower[w]) continue;
        if (midCaps[w] || (caps[w] >= 3 && baseRank(int(w)) > 1000)) // baseRank is rankOf
            excluded[w] = 1;
    }
}

// An unlisted word that comes back is a name or a dialect form the list lacks.
void excludeRecurringUnlisted(const Text& text, BaseRanks& baseRank, std::vector<char>& excluded)
{
    std::vector<int> unlisted(excluded.size(), 0);
    for (const Text::Tok& t : text.toks)
        if (baseRank(t.word) == notFoundRank && ++unlisted[size_t(t.word)] >= 2)
            excluded[size_t(t.word)] = 1;
}

// Unlisted words the list can repair count as their repaired forms, only when the damage is
// widespread enough to be OCR and not chance.
void repairOcr(Text& text, BaseRanks& baseRank, FreqList& freq, std::vector<char>& excluded)
{
    std::vector<std::pair<int, QString>> repairs;
    for (size_t w = 0; w < excluded.size(); ++w)
        if (baseRank(int(w)) == notFoundRank)
            if (auto fixed = freq.ocrFix(text.word(int(w)))) repairs.emplace_back(int(w), *fixed);
    if (repairs.size() < 5) return;
    std::vector<int> to(excluded.size());
    for (size_t w = 0; w < to.size(); ++w)
        to[w] = int(w);
    for (auto& [w, fixed] : repairs)
        to[size_t(w)] = text.wordId(fixed);
    for (Text::Tok& t : text.toks)
        t.word = to[size_t(t.word)];
    baseRank.grow();
    excluded.resize(size_t(text.wordIds.size()), 0);
}

// The rank a word is counted with, or -1 when it is never counted; depends on the word only.
int countedRank(QStringView word, int rank, const Lang& lang, FreqList& freq)
{
    if (lang.freqCode == u"ar" && (tripled(word) || (rank == notFoundRank && word.size() <= 4)))
        return -1;
    if (rank > rare && lang.canScore && (word.size() <= 3 || repeatedSyllable(word))) return -1;
    if (lang.canScore) rank = freq.stemRank(word, rank);
    if (rank > rare && compoundLanguage(lang.freqCode)) rank = freq.compoundRank(word, rank);
    return rank;
}

// The tokens that count, with their ranks, and how often each word counts.
struct Counts {
    std::vector<int> ranks;         // one per counted token
    std::vector<int> count, rankOf; // per word: tokens counted, the rank they count with
    std::vector<int> order;         // words in the order they were first counted
    qsizetype spoken = 0;           // tokens of the kept lines
};

Counts countTokens(const Text& text, BaseRanks& baseRank, const std::vector<char>& excluded,
                   const Lang& lang, FreqList& freq)
{
    const bool german = lang.id == u"de";
    const size_t words = excluded.size();
    std::vector<int> counted(words, -2); // countedRank of each word; -2 until asked
    Counts c;
    c.ranks.reserve(text.toks.size());
    c.count.assign(words, 0);
    c.rankOf.assign(words, 0);
    qsizetype t = 0;
    for (const qsizetype end : text.lineEnd) {
        c.spoken += end - t;
        for (; t < end; ++t) {
            const Text::Tok& tok = text.toks[size_t(t)];
            const size_t w = size_t(tok.word);
            if (excluded[w]) continue;
            // An unlisted word capitalised inside a line is most likely a name.
            if (baseRank(tok.word) == notFoundRank && !german && tok.pos > 0 &&
                text.seens[size_t(tok.seen)].capital)
                continue;
            int& rank = counted[w];
            if (rank == -2) rank = countedRank(text.word(tok.word), baseRank(tok.word), lang, freq);
            if (rank < 0) continue;
            // A rare word that a text repeats adds only a few entries however often it occurs.
            if (rank > rare && c.count[w] >= int(c.ranks.size() / 1000) + 2) {
                ++c.count[w];
                continue;
            }
            c.ranks.push_back(rank);
            if (c.count[w]++ == 0) c.order.push_back(int(w));
            c.rankOf[w] = rank;
        }
    }
    return c;
}

// The ranks at 85 % and 95 %, the share of each band and of unknown words, the speed and the
// level.
void measure(Score& score, std::vector<int>& ranks, qsizetype spoken, std::optional<double> minutes,
             const QString& f)
{
    // Two places of the sorted ranks are needed, not the whole order.
    const size_t n = ranks.size();
    const double dn = double(n);
    const auto at85 = ranks.begin() + qsizetype(std::min(n - 1, size_t(std::floor(0.85 * dn))));
    const auto at95 = ranks.begin() + qsizetype(std::min(n - 1, size_t(std::floor(0.95 * dn))));
    // r85 is read before the second partition, which reorders everything from at85 on.
    std::nth_element(ranks.begin(), at85, ranks.end());
    score.r85 = *at85;
    std::nth_element(at85, at95, ranks.end());
    score.r95 = *at95;
    std::array<size_t, 4> bands{};
    size_t unknown = 0;
    for (const int r : ranks) {
        ++bands[r <= 1000 ? 0 : r <= 2000 ? 1 : r <= 5000 ? 2 : 3];
        if (r >= notFoundRank) ++unknown;
    }
    for (size_t i = 0; i < 4; ++i)
        score.bands[i] = double(bands[i]) / dn;
    score.unk = double(unknown) / dn;
    if (minutes && *minutes > 0.5) score.wpm = double(spoken) / *minutes / speedFactor(f);
    const int adjusted = int(std::round(double(score.r85) / rankFactor(f)));
    score.level = levels[size_t(levelIndex(adjusted, score.wpm))];
}

// The most counted words first (the first counted first among equals), at most 2500, with their
// counts and ranks.
void keepWords(Score& score, Counts& c, const Text& text)
{
    std::stable_sort(c.order.begin(), c.order.end(),
                     [&](int a, int b) { return c.count[size_t(a)] > c.count[size_t(b)]; });
    const size_t keep = std::min<size_t>(c.order.size(), 2500);
    score.words.reserve(qsizetype(keep));
    score.ranks.reserve(qsizetype(keep));
    for (size_t i = 0; i < keep; ++i) {
        const int w = c.order[i];
        const QString word = text.word(w).toString();
        score.words.append({word, c.count[size_t(w)]});
        score.ranks.insert(word, c.rankOf[size_t(w)]);
    }
}

} // namespace

Score scoreLines(const QStringList& lines, const Lang& lang, FreqList& freq, const QString& source,
                 std::optional<double> minutes)
{
    Text text = readText(lines, lang);
    BaseRanks baseRank(text, freq, lang);
    std::vector<char> excluded(size_t(text.wordIds.size()), 0); // words never counted
    // German capitalises every noun.
    if (lang.id != u"de") excludeNames(text, baseRank, excluded);
    if (lang.freqCode == u"ar") excludeRecurringUnlisted(text, baseRank, excluded);
    if (lang.canScore) repairOcr(text, baseRank, freq, excluded);
    Counts counts = countTokens(text, baseRank, excluded, lang, freq);

    Score score;
    score.source = source;
    if (counts.ranks.empty()) return score;
    measure(score, counts.ranks, counts.spoken, minutes, lang.freqCode);
    keepWords(score, counts, text);
    score.tokens = int(counts.ranks.size());
    score.uniques = int(counts.order.size());
    score.avgLine = lines.isEmpty() ? 0 : double(counts.spoken) / double(lines.size());
    return score;
}
