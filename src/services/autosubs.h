// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The client of the learner's own subtitle-maker server: it starts a transcription job for a
// media URL and reports the job's timed lines as they are made.

#include "data/languages.h"
#include "services/subs.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <utility>

struct AutoStatus {
    QList<Cue> cues;
    bool done = false;
    QString engine; // "local" when the learner's own server made the lines
    QString error;
    QList<Cue> english; // the lines that came with an English version, in English
    QList<std::pair<std::chrono::milliseconds, std::chrono::milliseconds>> ready;
};

class AutoSubs {
public:
    AutoSubs(const QString& subServer, QString groqKey);

    // The key of the new job; `video` names the title, `release` the file.
    QCoro::Task<QString> start(std::chrono::milliseconds at, Lang lang, QString release,
                               QString url, QString video) const;
    // The job's progress; a job the server no longer knows fails with HttpFail 404.
    QCoro::Task<AutoStatus> status(QString key, std::chrono::milliseconds at) const;

    QString base;
    QString groqKey;
};
