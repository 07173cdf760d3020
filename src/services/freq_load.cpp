// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the lists: one download per list and run, a copy on disk for later runs.
#include "services/freq_load.h"

#include "platform/prefs.h"
#include "services/endpoints.h"
#include "services/net.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QSaveFile>

#include <coroutine>
#include <exception>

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

QString localCopy(const QString& code)
{
    return QDir(prefs::supportDir()).filePath(QStringLiteral("freq_%1.txt").arg(code));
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

QCoro::Task<ListPtr> load(Lang lang)
{
    const QString path = localCopy(lang.freqCode);
    QString text;
    if (QFile file(path); file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            throw Failure(QStringLiteral("Could not read %1: %2").arg(path, file.errorString()));
        text = QString::fromUtf8(file.readAll());
    } else {
        const std::optional<QString> url = freqUrl(lang);
        if (!url) throw NoListFail(lang);
        text = co_await net::getText(*url, net::cap::wordList, {}, 60s);
        writeCopy(path, text);
    }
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
