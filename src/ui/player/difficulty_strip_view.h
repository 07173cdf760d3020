// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The difficulty strip drawn: a thin bar as long as the seek bar, each line of the film a
// stretch at its time, coloured from green (every word known) to red (half or more new), so
// the hard stretches show before they come. Painted again only when what it shows changed.
//
// QML: DifficultyStripView { session: screen.session; width: …; height: 4 }

#include "ui/player/player_session.h"

#include <QPointer>
#include <QQuickPaintedItem>

class DifficultyStripView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerSession* session READ session WRITE setSession NOTIFY sessionChanged)

public:
    explicit DifficultyStripView(QQuickItem* parent = nullptr);

    PlayerSession* session() const { return _session; }
    void setSession(PlayerSession* session);
    void paint(QPainter* painter) override;

    // The colour of a line whose share of unknown words is `share` (0 to 1).
    static QColor heat(double share);

Q_SIGNALS:
    void sessionChanged();

private:
    void maybeRepaint();

    QPointer<PlayerSession> _session;
    QList<QMetaObject::Connection> _subs;
    // What the last frame was painted from.
    qint64 _duration = -1;
    int _offsetMs = 0;
};
