// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the lists: one download per list and run, a copy on disk for later runs.
#include "services/freq_load.h"

#include "platform/prefs.h"
#include "services/endpoints.h"
#include "services/freq_index.h"
#include "services/net.h"
#include "services/text_decode.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStringTokenizer>

#include <algorithm>
#include <coroutine>
#include <exception>
#include <functional>

Q_LOGGING_CATEGORY(lcFreq, "mirsa.freq")

using namespace std::chrono_literals;

namespace {

using ListPtr = std::shared_ptr<FreqList>;

// One load that every caller arriving meanwhile waits for: a QCoro task can be awaited only
// once, so the later callers park here and are resumed when the load settles.
class SharedLoad {
public:
    void settle(ListPtr list, std::exception_ptr error)
    {
        _done = true;
        _list = std::move(list);
        _error = std::move(error);
        for (const std::coroutine_handle<> h : std::exchange(_waiters, {}))
            h.resume();
    }

    struct Awaiter {
        std::shared_ptr<SharedLoad> load; // keeps the state while we wait
        bool await_ready() const noexcept { return load->_done; }
        void await_suspend(std::coroutine_handle<> h) { load->_waiters.push_back(h); }
        ListPtr await_resume() const
        {
            if (load->_error) std::rethrow_exception(load->_error);
            return load->_list;
        }
    };

private:
    bool _done = false;
    ListPtr _list;
    std::exception_ptr _error;
    std::vector<std::coroutine_handle<>> _waiters;
};

QHash<QString, ListPtr>& cache()
{
    static QHash<QString, ListPtr> lists;
    return lists;
}

QHash<QString, std::shared_ptr<SharedLoad>>& loading()
{
    static QHash<QString, std::shared_ptr<SharedLoad>> loads;
    return loads;
}

QString supportFile(const QString& name)
{
    return QDir(prefs::supportDir()).filePath(name);
}

QString localCopy(const QString& code)
{
    return supportFile(QStringLiteral("freq_%1.txt").arg(code));
}

// A file the learner names has its index in the support folder, under a name that a fixed hash
// makes of the file's path and the way its words are normalised.
QString fileIndex(const freq_index::Source& source)
{
    const QByteArray key = (source.arabic ? "arabic:" : "plain:") + source.path.toUtf8();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex();
    return supportFile(QStringLiteral("freq_file_%1.idx").arg(QLatin1String(hash.left(16))));
}

// Written under a temporary name and renamed when complete: a copy cut short by a crash would
// otherwise be read as the whole list in every later run.
void writeCopy(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        qCWarning(lcFreq) << "could not keep the word list at" << path << file.errorString();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("Could not read %1: %2").arg(path, file.errorString()));
    return file.readAll();
}

QString fromUtf8(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes);
}

// "word count": a word, one space, and digits.
bool isWordCountLine(QStringView line)
{
    const qsizetype space = line.indexOf(u' ');
    if (space <= 0) return false;
    const QStringView count = line.sliced(space + 1).trimmed();
    return !count.isEmpty() &&
           std::all_of(count.begin(), count.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The list in a text file: mapped from its index when the index was made from the file as it
// stands, otherwise parsed from the text and indexed for the next run. `indexOf` names the
// index of a text.
FreqList readList(const QString& path, const Lang& lang,
                  const std::function<QString(const freq_index::Source&)>& indexOf,
                  const std::function<QString(const QByteArray&)>& decode)
{
    // Looked at before the text is read: a change made while it is read then fails the next
    // run's check instead of passing it.
    const std::optional<freq_index::Source> source = freq_index::sourceOf(path, lang);
    if (source)
        if (std::optional<FreqList> list = freq_index::open(indexOf(*source), *source))
            return std::move(*list);
    FreqList list = FreqList::parse(decode(readFile(path)), lang);
    if (source && !freq_index::write(indexOf(*source), *source, list))
        qCDebug(lcFreq) << "no index of" << path << "kept this time";
    return list;
}

QCoro::Task<ListPtr> load(Lang lang)
{
    const QString code = lang.freqCode;
    const QString path = localCopy(code);
    if (QFile::exists(path)) {
        const auto indexOf = [&](const freq_index::Source&) {
            return supportFile(QStringLiteral("freq_%1.idx").arg(code));
        };
        co_return std::make_shared<FreqList>(readList(path, lang, indexOf, fromUtf8));
    }
    const std::optional<QString> url = freqUrl(lang);
    if (!url) throw NoListFail(lang);
    const QString text = co_await net::getText(*url, net::cap::wordList, {}, 60s);
    writeCopy(path, text);
    co_return std::make_shared<FreqList>(FreqList::parse(text, lang));
}

} // namespace

std::optional<QString> freqUrl(const Lang& lang)
{
    return endpoints::freqListUrl(lang.freqCode);
}

QCoro::Task<std::shared_ptr<FreqList>> loadFreq(Lang lang)
{
    const QString code = lang.freqCode;
    if (const auto it = cache().constFind(code); it != cache().cend()) co_return *it;
    if (const auto it = loading().constFind(code); it != loading().cend()) {
        // A named awaiter: g++ 12 destroys a temporary inside `co_return co_await` twice.
        SharedLoad::Awaiter running{*it};
        ListPtr list = co_await running;
        co_return list;
    }

    auto shared = std::make_shared<SharedLoad>();
    loading().insert(code, shared);
    ListPtr list;
    std::exception_ptr error;
    try {
        list = co_await load(lang);
    } catch (...) {
        error = std::current_exception();
    }
    // Gone from the loads in either case: a failure is shared by those who waited for it, and
    // the next call starts afresh instead of repeating it for the rest of the run.
    loading().remove(code);
    if (list) cache().insert(code, list);
    shared->settle(list, error);
    if (error) std::rethrow_exception(error);
    co_return list;
}

std::shared_ptr<FreqList> loadFreqFile(const QString& path, const Lang& lang)
{
    // A file without one "word count" line is no list: it would level every file C2.
    const auto decodeList = [&path](const QByteArray& bytes) {
        QString text = decodeText(bytes);
        for (const QStringView line : QStringTokenizer(text, u'\n'))
            if (isWordCountLine(line)) return text;
        throw Failure(path + QStringLiteral(": no \"word count\" line, not a word list"));
    };
    return std::make_shared<FreqList>(readList(path, lang, fileIndex, decodeList));
}
