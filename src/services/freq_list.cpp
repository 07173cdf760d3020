// SPDX-License-Identifier: GPL-3.0-or-later
// FreqList: the list file and the look-ups that reach past its exact forms.
#include "services/freq_load.h"
#include "services/scoring.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace {

bool codeUnitsLess(QStringView a, QStringView b)
{
    return std::lexicographical_compare(a.utf16(), a.utf16() + a.size(), b.utf16(),
                                        b.utf16() + b.size());
}

// Arabic attaches conjunctions, prepositions, the article and the future particle in front and
// pronouns and inflection endings behind; the list mostly holds bare forms.
const std::array<QStringView, 20> arPrefixes{
    u"",    u"و",  u"ف",   u"ب", u"ل",  u"ك",  u"ال", u"وال", u"بال", u"فال",
    u"كال", u"لل", u"ولل", u"س", u"وس", u"فس", u"ول", u"وب",  u"فل",  u"فب",
};
const std::array<QStringView, 27> arSuffixes{
    u"",   u"ها", u"هم",  u"هما", u"هن", u"ه",   u"كم",  u"كن", u"ك",
    u"ني", u"نا", u"ي",   u"وا",  u"ون", u"ين",  u"ان",  u"ات", u"تم",
    u"تي", u"ته", u"تها", u"تك",  u"وه", u"وها", u"وني", u"يه", u"يها",
};

constexpr char16_t teh = u'\u062A';
constexpr char16_t heh = u'\u0647';
constexpr char16_t seen = u'\u0633';

// The letters a verb's present tense starts with; only these may follow the future particle.
bool presentTensePrefix(QChar c)
{
    return c == u'\u0627' || c == u'\u0646' || c == u'\u064A' || c == teh;
}

} // namespace

FreqList::FreqList(FixedWordTable ranks, std::span<const quint32> byText,
                   std::shared_ptr<const void> keeper)
    : ranks(std::move(ranks))
    , _byText(byText)
    , _byTextKeeper(std::move(keeper))
{}

FreqList FreqList::parse(QStringView text, const Lang& lang)
{
    // The accepted lines in order: the i-th one has rank i + 1, and a word repeated after
    // normalising keeps its first rank while its line still takes a number. Most words are
    // their own normal form and are taken from the text as they stand.
    std::vector<QStringView> words;
    std::deque<QString> normalised; // the others; a deque, so the views stay put
    words.reserve(size_t(text.count(u'\n') + 1));
    qsizetype from = 0;
    while (from <= text.size()) {
        qsizetype to = text.indexOf(u'\n', from);
        if (to < 0) to = text.size();
        const QStringView line = text.sliced(from, to - from);
        from = to + 1;
        const qsizetype space = line.indexOf(u' ');
        if (space <= 0) continue; // no "word count" form
        const QStringView word = line.first(space);
        if (isNormalWord(word, lang)) {
            words.push_back(word);
        } else {
            normalised.push_back(normalizeWord(word, lang));
            words.push_back(normalised.back());
        }
    }
    WordTable table;
    table.insertAll(words, 1);
    return FreqList(FixedWordTable(std::move(table)), {}, nullptr);
}

int FreqList::listedRank(QStringView word) const
{
    if (const int* r = ranks.find(word)) return *r;
    return piecesRank(word);
}

int FreqList::rankOf(QStringView word, const Lang& lang)
{
    const int listed = listedRank(word);
    if (listed != notFoundRank || lang.freqCode != u"ar") return listed;
    return arabicRank(word);
}

int FreqList::piecesRank(QStringView word) const
{
    // The lists keep elisions and contractions as pieces (c' est, l' homme, don 't), while the
    // word pattern keeps them whole. The word is split at each apostrophe, the apostrophe kept
    // once with the piece before it and once with the piece after it; a split is as hard as its
    // hardest piece (a missing piece makes it notFoundRank), and the easier split wins.
    if (!word.contains(u'\'')) return notFoundRank;
    int withBefore = 0; // c' est
    int withAfter = 0;  // don 't
    qsizetype start = 0;
    for (;;) {
        const qsizetype at = word.indexOf(u'\'', start);
        const qsizetype end = at < 0 ? word.size() : at;
        if (end == start) return notFoundRank; // not a word the word pattern gives
        const qsizetype before = start == 0 ? 0 : start - 1;
        const int* a = ranks.find(word.sliced(start, (at < 0 ? end : end + 1) - start));
        const int* b = ranks.find(word.sliced(before, end - before));
        withBefore = std::max(withBefore, a ? *a : notFoundRank);
        withAfter = std::max(withAfter, b ? *b : notFoundRank);
        if (at < 0) break;
        start = at + 1;
    }
    return std::min(withBefore, withAfter);
}

std::span<const quint32> FreqList::byText()
{
    if (!_byTextKeeper) {
        std::vector<std::pair<QStringView, quint32>> entries;
        entries.reserve(size_t(ranks.size()));
        for (qsizetype i = 0; i < ranks.size(); ++i)
            entries.emplace_back(ranks.keyAt(i), quint32(i));
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return codeUnitsLess(a.first, b.first); });
        auto order = std::make_shared<std::vector<quint32>>();
        order->reserve(entries.size());
        for (const auto& e : entries)
            order->push_back(e.second);
        _byText = *order;
        _byTextKeeper = std::move(order);
    }
    return _byText;
}

int FreqList::stemRank(QStringView word, int rank)
{
    const qsizetype len = word.size();
    if (len < 6 || rank <= 3000) return rank;
    if (const int* cached = _stemCache.find(word)) return *cached;
    const std::span<const quint32> order = byText();
    int best = rank;
    const qsizetype min = std::max<qsizetype>(5, qsizetype(std::ceil(0.65 * double(len))));
    for (qsizetype i = len - 1; i >= min; --i) {
        const QStringView prefix = word.first(i);
        auto it =
            std::lower_bound(order.begin(), order.end(), prefix, [&](quint32 e, QStringView p) {
                return codeUnitsLess(ranks.keyAt(e), p);
            });
        for (int seenCount = 0;
             it != order.end() && seenCount < 300 && ranks.keyAt(*it).startsWith(prefix);
             ++it, ++seenCount)
            best = std::min(best, ranks.valueAt(*it));
        if (best < rank) break; // shorter prefixes would only match looser relatives
    }
    _stemCache.insert(word, best);
    return best;
}

int FreqList::compoundRank(QStringView word, int rank)
{
    const qsizetype len = word.size();
    if (len < 8) return rank;
    // The best split depends on the word alone, so it is kept: a rare compound comes back in
    // every title that uses it, and finding its parts is many look-ups.
    if (const int* best = _compoundCache.find(word)) return std::min(rank, *best);
    int best = std::numeric_limits<int>::max();
    for (qsizetype i = 4; i <= len - 4; ++i) {
        const QStringView head = word.first(i);
        const QStringView tail = word.sliced(i);
        const int* listed = ranks.find(tail);
        const int tailRank = listed ? *listed : stemRank(tail, notFoundRank);
        if (tailRank >= 20000) continue;
        // The head as it stands, or without a linking s, an -en or -n/-e ending.
        std::array<QStringView, 4> heads{head};
        size_t count = 1;
        if (head.endsWith(u's')) heads[count++] = head.chopped(1);
        if (head.endsWith(u"en")) heads[count++] = head.chopped(2);
        if (head.endsWith(u'n') || head.endsWith(u'e')) heads[count++] = head.chopped(1);
        for (size_t k = 0; k < count; ++k) {
            if (heads[k].size() < 3) continue;
            const int* headRank = ranks.find(heads[k]);
            if (!headRank) continue;
            best = std::min(best, std::max(*headRank, tailRank));
        }
    }
    _compoundCache.insert(word, best);
    return std::min(rank, best);
}

QString FreqList::arNorm(QStringView text)
{
    QString out = text.toString();
    for (QChar& c : out) {
        switch (c.unicode()) {
        case u'\u0623':
        case u'\u0625':
        case u'\u0622':
        case u'\u0671': c = u'\u0627'; break;
        case u'\u0649':
        case u'\u0626': c = u'\u064A'; break;
        case u'\u0629': c = heh; break;
        case u'\u0624': c = u'\u0648'; break;
        default: break;
        }
    }
    return out;
}

int FreqList::arabicRank(QStringView word)
{
    if (const int* cached = _arCache.find(word)) return *cached;
    if (!_arRanks) {
        _arRanks.emplace();
        _arRanks->reserve(ranks.size());
        for (qsizetype i = 0; i < ranks.size(); ++i)
            _arRanks->insertMin(arNorm(ranks.keyAt(i)), ranks.valueAt(i));
    }
    const WordTable& norm = *_arRanks;
    const QString w = arNorm(word);
    int best = norm.value(w, notFoundRank);
    QString fem; // the stem with a final teh read as teh marbuta
    for (const QStringView prefix : arPrefixes) {
        if (!w.startsWith(prefix)) continue;
        for (const QStringView suffix : arSuffixes) {
            if (prefix.isEmpty() && suffix.isEmpty()) continue;
            if (!w.endsWith(suffix)) continue;
            const qsizetype stemLen = w.size() - prefix.size() - suffix.size();
            if (stemLen < 2) continue;
            const QStringView stem = QStringView(w).sliced(prefix.size(), stemLen);
            int a = norm.value(stem, notFoundRank);
            if (!suffix.isEmpty() && stem.endsWith(QChar(teh))) {
                fem = stem.chopped(1).toString();
                fem.append(QChar(heh));
                a = std::min(a, norm.value(fem, notFoundRank));
            }
            if (prefix.endsWith(QChar(seen)) && !presentTensePrefix(stem.front())) continue;
            best = std::min(best, a);
        }
    }
    _arCache.insert(word, best);
    return best;
}

std::optional<QString> FreqList::ocrFix(QStringView word) const
{
    // Subtitles made by OCR read a lower-case l as a capital I, which we see lower-cased.
    std::array<qsizetype, 5> at{};
    int n = 0;
    for (qsizetype k = 0; k < word.size(); ++k) {
        if (word[k] != u'i') continue;
        if (n == 5) return std::nullopt;
        at[size_t(n++)] = k;
    }
    if (n == 0) return std::nullopt;
    QString candidate = word.toString();
    std::optional<QString> best;
    int bestRank = 0;
    for (unsigned mask = 1; mask < (1u << n); ++mask) {
        for (int j = 0; j < n; ++j)
            candidate[at[size_t(j)]] = mask & (1u << j) ? u'l' : u'i';
        const int r = listedRank(candidate);
        if (r != notFoundRank && (!best || r < bestRank)) {
            best = candidate;
            bestRank = r;
        }
    }
    return best;
}
