// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/record_store.h"

#include <QSqlRecord>

#include <sys/resource.h>

using namespace jsonr;

namespace {

// Known and unknown words share one table.
enum WordKind { Known = 0, Unknown = 1 };

// The format of the file; 0 until a whole set of records has been written.
constexpr int format = 1;

// IF NOT EXISTS lets the same list run on a new file and on one already in use. The UNIQUE sets
// matter to the writes below: they decide which row INSERT OR REPLACE replaces and which word
// INSERT OR IGNORE skips.
const QStringList& schema()
{
    // No column refuses NULL: an empty text may come as one, and a refused row would hold
    // every write behind it.
    static const QStringList statements{
        "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT)",
        "CREATE TABLE IF NOT EXISTS profiles (pos INTEGER PRIMARY KEY, record TEXT)",
        "CREATE TABLE IF NOT EXISTS progress (key TEXT PRIMARY KEY, level TEXT, "
        "base INTEGER, checks INTEGER, minutes INTEGER)",
        // In the order the words were added: the order of their row ids.
        "CREATE TABLE IF NOT EXISTS words (key TEXT, kind INTEGER, word TEXT, "
        "UNIQUE (key, kind, word))",
        // Newest first: a word saved now takes an order below every other of its list.
        "CREATE TABLE IF NOT EXISTS saved (key TEXT, word TEXT, meaning TEXT, context TEXT, "
        "source TEXT, time INTEGER, ord INTEGER, UNIQUE (key, word))",
        "CREATE INDEX IF NOT EXISTS saved_order ON saved (key, ord)",
        "CREATE TABLE IF NOT EXISTS history (key TEXT, entry TEXT, ord INTEGER, record TEXT, "
        "UNIQUE (key, entry))",
        "CREATE INDEX IF NOT EXISTS history_order ON history (key, ord)",
        "CREATE TABLE IF NOT EXISTS metas (key TEXT PRIMARY KEY, record TEXT)",
    };
    return statements;
}

// Gives compact text on one line. setProfiles() compares these texts to tell whether a record
// changed.
QString dump(const Json& json)
{
    return QString::fromStdString(json.dump());
}

// A JSON object stored in a row; throws FormatError when it is not one.
Json object(const QVariant& text)
{
    // Valid JSON isn't enough: an array or a bare number parses but is refused here, before a
    // reader looks for fields in it.
    const Json json = jsonr::parse(text.toString().toUtf8());
    if (!json.is_object()) throw FormatError(QStringLiteral("not an object"));
    return json;
}

} // namespace

RecordStore::RecordStore(const QString& path, bool readOnly)
    : _db(path, schema(), readOnly, std::chrono::milliseconds(400))
{}

// Meant for a thread that ends after its read, as in readAside(): an ordinary process may raise
// its nice value but usually can't lower it again.
void RecordStore::yieldToOthers()
{
    // On Linux the nice value is the calling thread's own.
    setpriority(PRIO_PROCESS, 0, 10);
}

// SQLite starts a new file with user_version 0, so an empty file reads as not populated until
// markPopulated() has been written. A file that can't be opened counts as not populated either.
bool RecordStore::populated() const
{
    if (!openError().isEmpty()) return false;
    QSqlQuery q = _db.read(QStringLiteral("PRAGMA user_version"));
    return q.next() && q.value(0).toInt() >= format;
}

namespace {

// Runs `readOne` on each row of `q`; rows another version may have written badly are left out
// one by one, and counted in `dropped`.
template <typename ReadOne> void eachRow(QSqlQuery q, int& dropped, ReadOne&& readOne)
{
    while (q.next()) {
        // The try stands inside the loop, so a bad row costs only itself and the next one is still
        // read. Exceptions of other kinds end the whole read.
        try {
            readOne(q);
        } catch (const Failure&) {
            ++dropped;
        } catch (const nlohmann::json::exception&) {
            ++dropped;
        }
    }
}

} // namespace

// Besides giving the contents, this fills _settings and _profiles, which setSetting() and
// setProfiles() compare against. It should run once, before those writes: _profiles is added to
// rather than reset, and without it setProfiles() would not know of surplus rows to delete.
RecordStore::Contents RecordStore::load()
{
    Contents out;
    const auto each = [&](const QString& sql, auto&& readOne) {
        eachRow(_db.read(sql), out.dropped, readOne);
    };
    each(QStringLiteral("SELECT key, value FROM settings"), [&](const QSqlQuery& q) {
        out.settings.insert(q.value(0).toString(), q.value(1).toString());
    });
    _settings = out.settings;
    each(QStringLiteral("SELECT record FROM profiles ORDER BY pos"), [&](const QSqlQuery& q) {
        // Kept before the text is parsed, so a record that turns out unreadable still holds its
        // place and the later ones stay in step with their positions.
        _profiles << q.value(0).toString();
        out.profiles << object(q.value(0));
    });
    each(QStringLiteral("SELECT key, level, base, checks, minutes FROM progress"),
         [&](const QSqlQuery& q) {
             ProgressFields& p = out.progress[q.value(0).toString()];
             p.level = q.value(1).toString();
             // NULL leaves the base unset. Read without this test it would become 0, a rank that
             // counts as set.
             if (!q.value(2).isNull()) p.base = q.value(2).toLongLong();
             p.checks = q.value(3).toLongLong();
             p.minutes = q.value(4).toLongLong();
         });
    each(QStringLiteral("SELECT key, record FROM metas"), [&](const QSqlQuery& q) {
        // The record is parsed before the insert, so a bad one leaves no empty entry behind.
        out.metas.insert(q.value(0).toString(),
                         Meta::fromJson(object(q.value(1)), QStringLiteral("series")));
    });
    return out;
}

// `texts` is the store that later reads the meanings of saved words, and it must outlive the lists
// given back, which keep the bare pointer. It is apart from this store because one opened by
// readAside() is gone once its read returns.
QHash<QString, RecordStore::Words> RecordStore::loadWords(const RecordStore* texts) const
{
    QHash<QString, Words> out;
    // Key by key, so that the rows carry the words alone.
    const auto keysOf = [&](const QString& table) {
        QStringList keys;
        QSqlQuery q = _db.read(QStringLiteral("SELECT DISTINCT key FROM %1").arg(table));
        while (q.next())
            keys << q.value(0).toString();
        return keys;
    };
    for (const QString& key : keysOf(QStringLiteral("words"))) {
        Words& w = out[key];
        // Row ids grow as words are added, so this order gives each list back as it was built,
        // with new words at the end.
        QSqlQuery q = _db.read(
            QStringLiteral("SELECT kind, word FROM words WHERE key = ? ORDER BY rowid"), {key});
        while (q.next())
            (q.value(0).toInt() == Known ? w.known : w.unknown).insert(q.value(1).toString());
    }
    // Only the words themselves are read here, in list order. A key that has saved words but no
    // known or unknown ones gets its entry at this point.
    for (const QString& key : keysOf(QStringLiteral("saved"))) {
        QStringList saved;
        QSqlQuery q =
            _db.read(QStringLiteral("SELECT word FROM saved WHERE key = ? ORDER BY ord"), {key});
        while (q.next())
            saved << q.value(0).toString();
        // The key is captured by value because the function runs long after this loop has ended.
        out[key].saved = SavedList(
            saved, [texts, key](const QStringList& some) { return texts->loadSaved(key, some); });
    }
    return out;
}

// The rows come in whatever order the database gives them, and words with no row are simply
// absent, so a caller has to match them by word and not by position.
QList<SavedWord> RecordStore::loadSaved(const QString& key, const QStringList& words) const
{
    QList<SavedWord> out;
    // A few hundred at a time: a statement takes only so many values.
    constexpr qsizetype batch = 500;
    // 1200 words take three queries, of 500, 500 and 200. With no words the loop doesn't run, so a
    // batch is never empty.
    for (qsizetype from = 0; from < words.size(); from += batch) {
        const QStringList some = words.mid(from, batch);
        QVariantList values{key};
        for (const QString& w : some)
            values << w;
        // One mark per word: three words give "?, ?, ?". The key's own mark stands before them in
        // the statement, which is why it comes first in the values.
        QString marks = QStringLiteral("?");
        marks += QStringLiteral(", ?").repeated(some.size() - 1);
        QSqlQuery q = _db.read(QStringLiteral("SELECT word, meaning, context, source, time FROM "
                                              "saved WHERE key = ? AND word IN (%1)")
                                   .arg(marks),
                               values);
        while (q.next())
            out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                        q.value(3).toString(), q.value(4).toLongLong()});
    }
    return out;
}

// Lets the database count, so no word is carried over. The first number of a pair is the known
// words and the second the saved ones; a key found in only one table keeps 0 for the other.
RecordStore::WordCounts RecordStore::countWords() const
{
    WordCounts out;
    QSqlQuery q = _db.read(
        QStringLiteral("SELECT key, COUNT(*) FROM words WHERE kind = ? GROUP BY key"), {Known});
    while (q.next())
        out[q.value(0).toString()].first = q.value(1).toLongLong();
    q = _db.read(QStringLiteral("SELECT key, COUNT(*) FROM saved GROUP BY key"));
    while (q.next())
        out[q.value(0).toString()].second = q.value(1).toLongLong();
    return out;
}

RecordStore::History RecordStore::loadHistory(const QString& profileId, bool others) const
{
    History out;
    // The profile's keys are those from "<id>|" up to "<id>}", the character after '|'.
    const QString from = profileId + QLatin1Char('|');
    const QString to = profileId + QLatin1Char('}');
    QString sql = QStringLiteral("SELECT key, record FROM history");
    QVariantList values;
    // Without a profile id there is no condition at all, and `others` then makes no difference.
    if (!profileId.isEmpty()) {
        sql += others ? QStringLiteral(" WHERE key < ? OR key >= ?")
                      : QStringLiteral(" WHERE key >= ? AND key < ?");
        values = {from, to};
    }
    // Sorting by key and then by ord lets each list be filled by appending, newest first.
    sql += QStringLiteral(" ORDER BY key, ord");
    eachRow(_db.read(sql, values), out.dropped, [&](const QSqlQuery& q) {
        // Parsed before the map is touched, so a bad row doesn't leave an empty list under its
        // key.
        const WatchEntry entry = WatchEntry::fromJson(object(q.value(1)));
        out.entries[q.value(0).toString()].append(entry);
    });
    return out;
}

// Every write of this class passes through here. Outside a hold the unit has this one statement
// and goes out at once; inside one it waits for release(). The exchange hands the unit over and
// leaves an empty one for the next write.
void RecordStore::add(const QString& sql, QVariantList values)
{
    _unit.append({sql, std::move(values)});
    if (_holding == 0) _db.write(std::exchange(_unit, {}));
}

// Holds nest, and only the outermost release writes. When a held merge calls setProgress(), the
// count goes 1, 2, 1 and nothing is written until the merge releases its own. Each hold() needs
// its release(), or later writes would keep gathering.
void RecordStore::release()
{
    if (--_holding == 0) _db.write(std::exchange(_unit, {}));
}

void RecordStore::setSetting(const QString& key, const QString& value)
{
    // Looks for the key itself, so a setting not stored yet is written even when its value is
    // empty.
    if (const auto it = _settings.constFind(key); it != _settings.cend() && *it == value) return;
    _settings.insert(key, value);
    add(QStringLiteral("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)"), {key, value});
}

void RecordStore::setProfiles(const QList<Json>& records)
{
    hold();
    for (qsizetype pos = 0; pos < records.size(); ++pos) {
        const QString record = dump(records[pos]);
        // value() gives an empty text past the end, so the size test makes sure that only a row
        // that exists can be skipped.
        if (_profiles.value(pos) == record && pos < _profiles.size()) continue;
        add(QStringLiteral("INSERT OR REPLACE INTO profiles (pos, record) VALUES (?, ?)"),
            {pos, record});
    }
    // Positions start at 0, so going from three profiles to two deletes the row at position 2.
    if (_profiles.size() > records.size())
        add(QStringLiteral("DELETE FROM profiles WHERE pos >= ?"), {records.size()});
    // Replaced only after the comparisons above, which need the old texts.
    _profiles.clear();
    for (const Json& record : records)
        _profiles << dump(record);
    release();
}

// An unset base is written as NULL, which load() turns back into unset. The whole row is replaced,
// so all four fields must be up to date in `p`.
void RecordStore::setProgressFields(const QString& key, const ProgressFields& p)
{
    add(QStringLiteral("INSERT OR REPLACE INTO progress (key, level, base, checks, minutes) "
                       "VALUES (?, ?, ?, ?, ?)"),
        {key, p.level, p.base ? QVariant(*p.base) : QVariant(QMetaType(QMetaType::LongLong)),
         p.checks, p.minutes});
}

void RecordStore::addKnown(const QString& key, const QString& word)
{
    // IGNORE, not REPLACE: a word already there keeps its row id and so its place in the list,
    // while replacing it would move it to the end.
    add(QStringLiteral("INSERT OR IGNORE INTO words (key, kind, word) VALUES (?, ?, ?)"),
        {key, Known, word});
}

void RecordStore::dropKnown(const QString& key, const QString& word)
{
    add(QStringLiteral("DELETE FROM words WHERE key = ? AND kind = ? AND word = ?"),
        {key, Known, word});
}

void RecordStore::dropUnknown(const QString& key, const QString& word)
{
    // The kind is part of the match, so a word just added as known keeps its row when its unknown
    // one goes.
    add(QStringLiteral("DELETE FROM words WHERE key = ? AND kind = ? AND word = ?"),
        {key, Unknown, word});
}

void RecordStore::addSaved(const QString& key, const SavedWord& w)
{
    // The order is one below the lowest of this key. A list at 0, 1, 2 gets -1 and then -2; an
    // empty list starts at -1. No other row has to be renumbered.
    add(QStringLiteral("INSERT OR REPLACE INTO saved (key, word, meaning, context, source, "
                       "time, ord) VALUES (?, ?, ?, ?, ?, ?, (SELECT COALESCE(MIN(ord), 0) - 1 "
                       "FROM saved WHERE key = ?))"),
        {key, w.w, w.m, w.c, w.s, w.t, key});
}

void RecordStore::dropSaved(const QString& key, const QString& word)
{
    add(QStringLiteral("DELETE FROM saved WHERE key = ? AND word = ?"), {key, word});
}

// Clears the words and saved rows of the key and writes them anew in list order. The hold keeps
// the deletes and inserts in one transaction, so a failure between them can't leave the lists half
// written.
void RecordStore::setProgress(const QString& key, const Progress& p)
{
    hold();
    setProgressFields(key, p);
    add(QStringLiteral("DELETE FROM words WHERE key = ?"), {key});
    for (const QString& w : p.known.list())
        addKnown(key, w);
    // There is no method to add a single unknown word, which is why ProgressStore::merge()
    // rewrites the record when it gained some.
    for (const QString& w : p.unknown.list())
        add(QStringLiteral("INSERT OR IGNORE INTO words (key, kind, word) VALUES (?, ?, ?)"),
            {key, Unknown, w});
    add(QStringLiteral("DELETE FROM saved WHERE key = ?"), {key});
    // Numbering starts again at 0 with the first word of the list, so a word saved later by
    // addSaved() gets -1 and stands before it.
    for (qsizetype i = 0; i < p.saved.size(); ++i) {
        const SavedWord& w = p.saved[i];
        add(QStringLiteral("INSERT INTO saved (key, word, meaning, context, source, time, ord) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {key, w.w, w.m, w.c, w.s, w.t, i});
    }
    release();
}

void RecordStore::addWatch(const QString& key, const WatchEntry& entry)
{
    // Numbered as in addSaved(): an entry watched again replaces its old row and moves to the
    // front.
    add(QStringLiteral("INSERT OR REPLACE INTO history (key, entry, ord, record) VALUES (?, ?, "
                       "(SELECT COALESCE(MIN(ord), 0) - 1 FROM history WHERE key = ?), ?)"),
        {key, entry.k, key, dump(entry.toJson())});
}

void RecordStore::dropWatch(const QString& key, const QString& entryKey)
{
    add(QStringLiteral("DELETE FROM history WHERE key = ? AND entry = ?"), {key, entryKey});
}

// Replaces the whole history of the key in one transaction. Entries are numbered from 0 in the
// order given, so the list should come newest first.
void RecordStore::setHistory(const QString& key, const QList<WatchEntry>& entries)
{
    hold();
    add(QStringLiteral("DELETE FROM history WHERE key = ?"), {key});
    for (qsizetype i = 0; i < entries.size(); ++i)
        add(QStringLiteral(
                "INSERT OR REPLACE INTO history (key, entry, ord, record) VALUES (?, ?, ?, ?)"),
            {key, entries[i].k, i, dump(entries[i].toJson())});
    release();
}

void RecordStore::setMeta(const QString& key, const Meta& meta)
{
    add(QStringLiteral("INSERT OR REPLACE INTO metas (key, record) VALUES (?, ?)"),
        {key, dump(meta.toJson())});
}

void RecordStore::markPopulated()
{
    add(QStringLiteral("PRAGMA user_version = %1").arg(format), {});
}
