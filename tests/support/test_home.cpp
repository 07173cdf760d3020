// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/test_home.h"

#include "platform/prefs.h"
#include "services/record_store.h"

#include <QFileInfo>
#include <QTest>

// Points the app at a temporary folder through MIRSA_HOME for as long as the object lives, and
// reads back what the record file there holds. The variable belongs to the whole process, so homes
// that overlap must end in the reverse order of their making for the right value to return.
// stored() and the free storedIn() take one path: open the record file, load its parts and rebuild
// the older JSON form. The functions after them handle plain files, and each reports failure in
// its own way.
TestHome::TestHome()
    : _previous(qgetenv("MIRSA_HOME"))
{
    qputenv("MIRSA_HOME", _tmp.path().toUtf8());
}

TestHome::~TestHome()
{
    // qgetenv() gives an empty array for an unset variable, so empty is taken as "was not set" and
    // the variable is removed, not left behind as an empty string.
    if (_previous.isEmpty())
        qunsetenv("MIRSA_HOME");
    else
        qputenv("MIRSA_HOME", _previous);
}

std::unique_ptr<QSettings> TestHome::prefs() const
{
    return std::make_unique<QSettings>(prefs::filePath(), QSettings::IniFormat);
}

QString TestHome::stored(const QString& key) const
{
    return storedIn(QDir(prefs::supportDir()), key);
}

QString storedIn(const QDir& support, const QString& key)
{
    const QString path = support.filePath(RecordStore::fileName());
    if (!QFileInfo::exists(path)) return {};
    RecordStore records(path, true);
    RecordStore::Contents c = records.load();
    const auto text = [](const Json& json) { return QString::fromStdString(json.dump()); };
    if (key == "profiles") {
        if (c.profiles.isEmpty()) return {};
        Json list = Json::array();
        for (const Json& p : c.profiles)
            list.push_back(p);
        return text(list);
    }
    Json all = Json::object();
    if (key == "progress") {
        const QHash<QString, RecordStore::Words> words = records.loadWords(&records);
        // Words and the other progress fields are loaded apart, and a key may be in just one of
        // them, so the union of both key sets is walked and value() fills the absent half with
        // defaults.
        QSet<QString> keys(words.keyBegin(), words.keyEnd());
        keys.unite(QSet<QString>(c.progress.keyBegin(), c.progress.keyEnd()));
        for (const QString& k : keys) {
            Progress p;
            // Assigns the ProgressFields part alone; the word lists come from the other load
            // below.
            static_cast<ProgressFields&>(p) = c.progress.value(k);
            const RecordStore::Words w = words.value(k);
            p.known = w.known;
            p.unknown = w.unknown;
            p.saved = w.saved;
            all[jsonr::sstr(k)] = p.toJson();
        }
    } else if (key == "history") {
        const RecordStore::History history = records.loadHistory({}, false);
        for (auto it = history.entries.cbegin(); it != history.entries.cend(); ++it) {
            Json list = Json::array();
            for (const WatchEntry& e : *it)
                list.push_back(e.toJson());
            all[jsonr::sstr(it.key())] = list;
        }
    } else if (key == "metas") {
        for (auto it = c.metas.cbegin(); it != c.metas.cend(); ++it)
            all[jsonr::sstr(it.key())] = it->toJson();
    } else {
        // Settings come back as their plain text, not as JSON.
        return c.settings.value(key);
    }
    return all.empty() ? QString() : text(all);
}

QByteArray fixture(const QString& name)
{
    QFile f(QStringLiteral(MIRSA_FIXTURES "/") + name);
    if (!f.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
    return f.readAll();
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // The marker keeps a file that cannot be opened apart from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // On failure this returns from writeFile() alone: the test is marked failed, but its caller
    // runs on.
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

QFile::Permissions modeOf(const QString& path)
{
    // Without the "User" bits, which repeat the owner's or another's for this process.
    return QFileInfo(path).permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
}
