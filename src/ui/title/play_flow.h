// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The road from a Play press to a running player, for one calling screen: the add-on's streams,
// the best of them or the learner's pick, and where to start. One attempt at a time: taps while
// one runs are ignored. The screen's view shows what it asks for (the "finding" dialog, the
// picking sheet) and opens the player it hands over.

#include "services/meta.h"
#include "ui/player/player_args.h"
#include "ui/title/stream_picker_model.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <memory>
#include <optional>

// Where to pick a title up again from its watch history, in ms: none when there is no entry
// for this video, when it was finished, or when less than a minute had been watched.
std::optional<qint64> resumeFor(const Meta& meta, const QString& videoId);

class PlayFlow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit PlayFlow(QObject* parent = nullptr);
    ~PlayFlow() override;

    bool busy() const { return _busy; }
    // startAtMs < 0: none, so the history decides.
    Q_INVOKABLE void play(const QString& label, const Meta& meta, const QString& videoId,
                          bool choose = false, bool replace = false, qint64 startAtMs = -1);
    // The "finding" dialog closed, by its Cancel or any other way: a late answer does nothing.
    Q_INVOKABLE void cancel();
    // Cancels the search and asks again with the picker, keeping label, start and replace.
    Q_INVOKABLE void chooseMyself();

Q_SIGNALS:
    void busyChanged();
    void findingShown(const QString& text);
    void findingClosed();
    void pickerShown(StreamPickerModel* picker);
    void pickerClosed();
    void playerReady(const PlayerArgs& args, bool replace);

private:
    struct Call {
        QString label;
        Meta meta;
        QString videoId;
        bool choose = false;
        bool replace = false;
        std::optional<qint64> startAt;
        bool cancelled = false;
    };
    QCoro::Task<void> run(std::shared_ptr<Call> call);
    QCoro::Task<void> awaitBest(std::shared_ptr<Call> call, Lang lang,
                                QCoro::Task<QList<StreamItem>> streams);
    void openPicker(std::shared_ptr<Call> call, const Lang& lang,
                    QCoro::Task<QList<StreamItem>> streams);
    void open(const Call& call, const Lang& lang, const StreamItem& stream);
    void closeFinding();
    void end();

    bool _busy = false;
    std::shared_ptr<Call> _finding; // the call whose dialog is shown
    QPointer<StreamPickerModel> _picker;
};
