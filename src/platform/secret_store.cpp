// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/secret_store.h"

#include <QCoroSignal>
#include <QEventLoop>
#include <QLoggingCategory>
#include <qt6keychain/keychain.h>
#include <QTimer>

// Reads, stores and deletes keyring entries through QKeychain jobs, which answer later through the
// event loop. read() is a coroutine that waits for its job up to a timeout; write() starts a job
// and counts it in `writing`, and finishWrites() waits for that count to reach zero. After
// markMissing(), neither read() nor write() starts a job.
Q_LOGGING_CATEGORY(lcSecrets, "mirsa.secrets")

namespace secret_store {
namespace {

const QString service = QStringLiteral("mirsa");
bool missing = false;
int writing = 0;                        // writes not answered yet
QEventLoop* waitingForWrites = nullptr; // finishWrites() waits in it

} // namespace

bool persistent()
{
    return !missing;
}
void markMissing()
{
    missing = true;
}

QCoro::Task<Read> read(QString key, std::chrono::milliseconds timeout)
{
    if (missing) co_return Read{};
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->start();
    const auto done = co_await qCoro(job, &QKeychain::Job::finished, timeout);
    if (!done) {
        qCWarning(lcSecrets) << "keyring did not answer in time";
        co_return Read{};
    }
    switch (job->error()) {
    case QKeychain::NoError: co_return Read{job->textData(), true};
    // A missing entry is still an answer from the keyring, so it carries the same `true` as a
    // found one; a timeout or another error gives a default Read.
    case QKeychain::EntryNotFound: co_return Read{std::nullopt, true};
    default: qCWarning(lcSecrets) << "keyring:" << job->errorString(); co_return Read{};
    }
}

void write(const QString& key, const QString& value, const QObject* context,
           std::function<void(bool)> done)
{
    if (missing) return;
    QKeychain::Job* job = nullptr;
    // An empty value deletes the entry. If there was none, the EntryNotFound that follows counts
    // as success below.
    if (value.isEmpty()) {
        job = new QKeychain::DeletePasswordJob(service);
    } else {
        auto* w = new QKeychain::WritePasswordJob(service);
        w->setTextData(value);
        job = w;
    }
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    QObject::connect(
        job, &QKeychain::Job::finished, context ? context : job, [key, done](QKeychain::Job* j) {
            const bool took =
                j->error() == QKeychain::NoError || j->error() == QKeychain::EntryNotFound;
            if (!took)
                qCWarning(lcSecrets) << "keyring: could not store" << key << j->errorString();
            if (done) done(took);
        });
    ++writing;
    // Bound to the job, not to `context`, so the count drops even when the context is gone. It is
    // connected after the callback: a write() started from `done` raises the count to 2 before
    // this lowers it to 1, and finishWrites() waits for that one too.
    QObject::connect(job, &QKeychain::Job::finished, job, [] {
        if (--writing == 0 && waitingForWrites) waitingForWrites->quit();
    });
    job->start();
}

void finishWrites(std::chrono::milliseconds timeout)
{
    if (writing == 0) return;
    QEventLoop loop;
    waitingForWrites = &loop;
    // The loop is the timer's receiver, so a timeout still ahead when the writes finish early dies
    // with it.
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    loop.exec();
    waitingForWrites = nullptr;
}

} // namespace secret_store
