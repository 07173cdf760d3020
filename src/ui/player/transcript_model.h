// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The rows of the transcript beside the picture: the film's lines when there is a list of them,
// else, while the line comes from the file's own track, the lines heard so far (growing a row at
// a time as they come), else none and there is no transcript. Each row has its start, its line
// and the English beside it; the current row is found by index, and by text only for heard lines.
//
// QML: ListView { model: TranscriptModel { session: screen.session } … }

#include "ui/player/player_session.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QQmlEngine>

class TranscriptModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerSession* session READ session WRITE setSession NOTIFY sessionChanged)
    // There is a transcript: a list of lines, or lines heard from the file's track.
    Q_PROPERTY(bool hasLines READ hasLines NOTIFY sourceChanged)
    // The rows are the lines heard so far.
    Q_PROPERTY(bool heardMode READ heardMode NOTIFY sourceChanged)
    // The row playing now, −1 for none.
    Q_PROPERTY(int currentRow READ currentRow NOTIFY currentRowChanged)
    // The words the learner saved in this language.
    Q_PROPERTY(int savedCount READ savedCount NOTIFY savedCountChanged)

public:
    enum Role { StartRole = Qt::UserRole + 1, StartTextRole, LineRole, EnglishRole };
    Q_ENUM(Role)

    // English is paired with a line by its own times, without the English offset: the English
    // line that started last by 300 ms after the line starts, unless it ended more than 499 ms
    // before it.
    static constexpr qint64 pairAfterMs = 300;
    static constexpr qint64 pairGapMs = 499;
    // A heard line is the one showing when its text shows within 10 s of its start.
    static constexpr qint64 heardNearMs = 10000;

    explicit TranscriptModel(QObject* parent = nullptr);

    PlayerSession* session() const { return _session; }
    void setSession(PlayerSession* session);
    bool hasLines() const { return _mode != Mode::None; }
    bool heardMode() const { return _mode == Mode::Heard; }
    int currentRow() const { return _current; }
    int savedCount() const { return _saved; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The English beside a line that starts at `start`, from the list `en`; "" for none.
    static QString pairedEnglish(const QList<Cue>& en, std::chrono::microseconds start);

Q_SIGNALS:
    void sessionChanged();
    void sourceChanged();
    void currentRowChanged();
    void savedCountChanged();

private:
    enum class Mode { None, Cues, Heard };

    void refresh();
    void heardInserted(int index);
    void countSaved();
    Mode modeNow() const;
    const QList<Cue>* englishNow() const;
    int findCurrent() const;
    QString englishOf(int row) const;

    QPointer<PlayerSession> _session;
    QList<QMetaObject::Connection> _subs;
    Mode _mode = Mode::None;
    // Copies of the session's lists the rows were made from (shared, not copied), which also
    // tell a new list from the same one.
    QList<Cue> _cues;
    QList<Cue> _english;
    int _heardRows = 0;
    int _current = -1;
    int _saved = 0;
};
