// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/records.h"

using namespace jsonr;

// Reads and writes the learner's records as JSON and implements the two word containers a progress
// record is built from. Both containers pair an ordered list with a hash index holding the same
// words, so a change to one has to reach the other. SavedList starts with bare words and fetches
// their texts through its reader when rows are asked for; iterating, sorting or writing it fetches
// whatever is still unread. The keys in each toJson have to match those in its fromJson, or stored
// fields are lost.
Profile Profile::fromJson(const Json& j)
{
    Profile p{requiredStr(j, "id"), requiredStr(j, "name")};
    p.manifest = str(j, "manifest");
    p.langs = optStrList(j, "langs").value_or(defaultLangs());
    p.color = int(integer(j, "color"));
    p.torbox = str(j, "torbox");
    p.tmdb = str(j, "tmdb");
    p.subServer = str(j, "subServer");
    p.groq = str(j, "groq");
    if (const Json* list = field(j, "indexers")) {
        if (!list->is_array()) bad("indexers");
        // The list starts out holding the presets. A stored array replaces them, even an empty
        // one; without the field they stay.
        p.indexers.clear();
        for (const Json& e : *list)
            p.indexers.append({str(e, "name"), str(e, "url"), str(e, "key"), str(e, "id")});
    }
    // Only a JSON true counts: a missing field, 1 or "true" gives false instead of failing.
    const auto isTrue = [&](const char* key) {
        const Json* v = field(j, key);
        return v && v->is_boolean() && v->get<bool>();
    };
    p.pickSource = isTrue("pickSource");
    const Json* autoplay = field(j, "autoplayNext");
    // On by default, so the test is reversed: only a JSON false turns it off.
    p.autoplayNext = !autoplay || !autoplay->is_boolean() || autoplay->get<bool>();
    p.episodeInfoInTarget = isTrue("episodeInfoInTarget");
    p.avatar = str(j, "avatar");
    p.accountEmail = str(j, "accountEmail");
    p.accountName = str(j, "accountName");
    p.session = str(j, "session");
    return p;
}

Json Profile::toJson() const
{
    Json indexerList = Json::array();
    for (const Indexer& i : indexers)
        indexerList.push_back({{"name", sstr(i.name)},
                               {"url", sstr(i.url)},
                               {"key", sstr(i.key)},
                               {"id", sstr(i.id)}});
    return {{"id", sstr(id)},
            {"name", sstr(name)},
            {"manifest", sstr(manifest)},
            {"langs", strList(langs)},
            {"color", color},
            {"torbox", sstr(torbox)},
            {"tmdb", sstr(tmdb)},
            {"subServer", sstr(subServer)},
            {"groq", sstr(groq)},
            {"indexers", indexerList},
            {"pickSource", pickSource},
            {"autoplayNext", autoplayNext},
            {"episodeInfoInTarget", episodeInfoInTarget},
            {"avatar", sstr(avatar)},
            {"accountEmail", sstr(accountEmail)},
            {"accountName", sstr(accountName)},
            {"session", sstr(session)}};
}

// Going through insert drops repeats at their first place: b, a, b becomes b, a.
WordSet::WordSet(const QStringList& words)
{
    for (const QString& w : words)
        insert(w);
}

void WordSet::insert(const QString& w)
{
    if (!_index.contains(w)) {
        _index.insert(w);
        _order.append(w);
    }
}

qsizetype WordSet::remove(const QString& w)
{
    // The index answers for absent words at once; only a word that is present costs the walk
    // through the list, where it is sure to be found.
    if (!_index.remove(w)) return -1;
    const qsizetype row = _order.indexOf(w);
    _order.removeAt(row);
    return row;
}

SavedList::SavedList(const QStringList& words, Reader read)
    : _read(std::move(read))
{
    _words.reserve(words.size());
    for (const QString& w : words)
        if (!_index.contains(w)) {
            // Repeats are skipped because read() finds rows by word and counts on each word having
            // one row.
            _index.insert(w);
            _words.append({w, {}, {}, {}, 0});
        }
    // fill also resizes, which gives every row its flag.
    _unread.fill(true, _words.size());
    _unreadCount = _words.size();
}

void SavedList::prepend(const SavedWord& word)
{
    // Removing first keeps words unique and, if the old row was unread, lowers the unread count.
    // The new row comes with its texts, so its flag is false.
    remove(word.w);
    _words.prepend(word);
    _unread.prepend(false);
    _index.insert(word.w);
}

void SavedList::append(const SavedWord& word)
{
    // The earlier row wins here, the reverse of prepend.
    if (contains(word.w)) return;
    _words.append(word);
    _unread.append(false);
    _index.insert(word.w);
}

qsizetype SavedList::remove(const QString& w)
{
    if (!_index.remove(w)) return -1;
    const auto it =
        std::find_if(_words.cbegin(), _words.cend(), [&](const SavedWord& s) { return s.w == w; });
    const qsizetype row = it - _words.cbegin();
    _words.removeAt(row);
    // Taking the flag out keeps the later flags in line with their rows; the count drops only if
    // this row was still unread.
    if (_unread.takeAt(row)) --_unreadCount;
    return row;
}

void SavedList::sortNewestFirst()
{
    // An unread row has time 0 and would sort last. Once all are read every flag is false, so
    // _unread needs no reordering along with _words.
    list(); // the times are among the texts
    std::stable_sort(_words.begin(), _words.end(),
                     [](const SavedWord& a, const SavedWord& b) { return a.t > b.t; });
}

// The index is not checked here; value() is the form that accepts a row out of range.
const SavedWord& SavedList::operator[](qsizetype i) const
{
    if (_unread[i]) {
        // A page at a time: a list shows the rows around the one it asks for next.
        constexpr qsizetype page = 64;
        // For row 70 of 100, 70 - 70 % 64 is 64, so rows 64 to 99 are read.
        read(i - i % page, std::min(size(), i - i % page + page));
    }
    return _words[i];
}

const QList<SavedWord>& SavedList::list() const
{
    read(0, size());
    return _words;
}

void SavedList::read(qsizetype from, qsizetype to) const
{
    if (_unreadCount == 0) return;
    // Maps each word back to its row, since the reader may answer in any order. All missing texts
    // are asked for in one call.
    QHash<QString, qsizetype> rows;
    for (qsizetype i = from; i < to; ++i)
        if (_unread[i]) rows.insert(_words[i].w, i);
    if (rows.isEmpty()) return;
    const QStringList words = rows.keys();
    for (const SavedWord& w : _read ? _read(words) : QList<SavedWord>())
        if (const auto row = rows.constFind(w.w); row != rows.cend()) _words[*row] = w;
    // A row the file no longer gives keeps its word alone.
    for (const qsizetype row : std::as_const(rows))
        _unread[row] = false;
    // Words are unique, so the size of the hash is exactly the number of flags just cleared.
    _unreadCount -= rows.size();
}

// The match is exact: "b1" gives no rank, and baseRank() then falls back to 500.
std::optional<int> levelRank(const QString& level)
{
    for (const auto& [name, rank] : levelRanks())
        if (name == level) return rank;
    return std::nullopt;
}

bool Progress::isSaved(const QString& word) const
{
    return saved.contains(word);
}

bool Progress::knows(const QString& word, qint64 rank) const
{
    // An explicit known entry wins even if the word is also unknown or saved. Otherwise either of
    // those blocks the rank test. At B1 without a base of its own, rank 2000 passes and 2001 does
    // not.
    if (known.contains(word)) return true;
    return !unknown.contains(word) && !isSaved(word) && rank <= baseRank();
}

SavedWord SavedWord::fromJson(const Json& j)
{
    return {requiredStr(j, "w"), str(j, "m"), str(j, "c"), str(j, "s"), integer(j, "t")};
}

Json SavedWord::toJson() const
{
    return {{"w", sstr(w)}, {"m", sstr(m)}, {"c", sstr(c)}, {"s", sstr(s)}, {"t", t}};
}

Progress Progress::fromJson(const Json& j, int* dropped)
{
    int left = 0;
    // Entries that are not strings are counted in left; a repeated word is merged without being
    // counted.
    const auto words = [&](const char* key) {
        QStringList out;
        for (const Json& e : list(j, key)) {
            if (e.is_string())
                out << qstr(e.get<std::string>());
            else
                ++left;
        }
        return WordSet(out);
    };
    Progress p;
    p.level = str(j, "level", QStringLiteral("A1"));
    p.known = words("known");
    p.unknown = words("unknown");
    for (const Json& e : list(j, "saved")) {
        // Caught per entry, so one bad saved word costs only itself. A FormatError from the other
        // fields leaves this function.
        try {
            p.saved.append(SavedWord::fromJson(e));
        } catch (const FormatError&) {
            ++left;
        }
    }
    p.minutes = integer(j, "min");
    p.base = optInt(j, "base");
    p.checks = integer(j, "checks");
    // Added to, not set, so a caller can total several records; it has to start from a value of
    // its own.
    if (dropped) *dropped += left;
    return p;
}

Json Progress::toJson() const
{
    Json savedList = Json::array();
    // This loop loads texts not read yet, so the record is written with them and not with bare
    // words.
    for (const SavedWord& w : saved)
        savedList.push_back(w.toJson());
    // An unset base is written as null, which keeps it apart from a base of 0.
    return {{"level", sstr(level)},
            {"known", strList(known.list())},
            {"unknown", strList(unknown.list())},
            {"saved", savedList},
            {"min", minutes},
            {"base", base ? Json(*base) : Json()},
            {"checks", checks}};
}

WatchEntry WatchEntry::fromJson(const Json& j)
{
    WatchEntry e;
    e.k = requiredStr(j, "k");
    e.kind = str(j, "kind", QStringLiteral("video"));
    e.t = str(j, "t");
    e.s = str(j, "s");
    e.i = optStr(j, "i");
    e.st = optStr(j, "st");
    e.ty = str(j, "ty");
    e.v = str(j, "v");
    // Stays optional because finished() tests whether it is set, not whether it is empty.
    e.n = optStr(j, "n");
    e.nl = optStr(j, "nl");
    e.tr = optStr(j, "tr");
    e.p = integer(j, "p");
    // A value of 0 stands for an unknown duration: share() then gives 0 and nearlyDone() false.
    e.d = integer(j, "d");
    e.ts = integer(j, "ts");
    return e;
}

Json WatchEntry::toJson() const
{
    return {{"k", sstr(k)},
            {"kind", sstr(kind)},
            {"t", sstr(t)},
            {"s", sstr(s)},
            {"i", nullable(i)},
            {"st", nullable(st)},
            {"ty", sstr(ty)},
            {"v", sstr(v)},
            {"n", nullable(n)},
            {"nl", nullable(nl)},
            {"tr", nullable(tr)},
            {"p", p},
            {"d", d},
            {"ts", ts}};
}
