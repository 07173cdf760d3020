// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A usenet hit on its way through TorBox: sent once, then asked after every few seconds until
// it is finished, the asking runs out, or TorBox keeps failing.

#include "services/newznab.h"
#include "services/torbox.h"

#include <QCoroTask>
#include <QQmlEngine>
#include <QTimer>

#include <optional>

class TorBoxProgress : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Read tab for a hit")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    // 0 to 1, or negative while TorBox says nothing of its progress.
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    // Shown in place of the progress; empty while all goes well.
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    static constexpr int tickMs = 3000;
    static constexpr int maxTicks = 200;
    // Failed asks in a row that end the following (a revoked key fails every one).
    static constexpr int maxFailures = 3;

    TorBoxProgress(QString apiKey, NzbResult hit, QObject* parent = nullptr);

    QString title() const { return _hit.title; }
    QString status() const { return _status; }
    double progress() const { return _progress; }
    QString error() const { return _error; }
    const std::optional<TbItem>& item() const { return _item; }

    Q_INVOKABLE void start();
    // The sheet closed: nothing more is asked (the download goes on at TorBox).
    Q_INVOKABLE void stop() { _timer.stop(); }

Q_SIGNALS:
    void changed();
    // The item is ready, with at least one file.
    void finished();

private:
    QCoro::Task<void> send();
    QCoro::Task<void> tick();
    void fail(const QString& text);

    TorBox _box;
    NzbResult _hit;
    QString _status = QStringLiteral("Sending to TorBox…");
    double _progress = -1;
    QString _error;
    qint64 _id = 0;
    int _ticks = 0;
    int _failures = 0;
    std::optional<TbItem> _item;
    QTimer _timer;
};
