// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/difficulty_strip_view.h"

#include "ui/player/difficulty_strip.h"

#include <QPainter>

#include <algorithm>

// Paints the counted lines of a session as coloured stretches along a time axis. Setting a session
// swaps the signal connections; after that, new counts or a new width ask for a repaint directly,
// while the session's own signals pass through maybeRepaint(). That method compares the session
// with the duration and offset stored by the last paint().
DifficultyStripView::DifficultyStripView(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
}

void DifficultyStripView::setSession(PlayerSession* session)
{
    if (session == _session) return;
    // The old session may live on, so its connections are cut by hand; otherwise it would keep
    // asking this view to repaint.
    for (const auto& c : std::as_const(_subs))
        disconnect(c);
    _subs.clear();
    _session = session;
    if (_session) {
        _subs << connect(_session, &PlayerSession::changed, this, &DifficultyStripView::maybeRepaint)
              << connect(_session, &PlayerSession::linesChanged, this,
                         &DifficultyStripView::maybeRepaint)
              << connect(_session->difficulty(), &DifficultyStrip::changed, this,
                         [this] { update(); });
    }
    update();
    Q_EMIT sessionChanged();
}

// The session says `changed` for many reasons; only the duration and the offset move the strip.
void DifficultyStripView::maybeRepaint()
{
    if (_session->duration() != _duration || _session->offsetMs() != _offsetMs) update();
}

QColor DifficultyStripView::heat(double share)
{
    // Green at 0, through amber, to red from half the words new.
    const double t = std::clamp(share / 0.5, 0.0, 1.0);
    // Hue runs from 1/3 (green) down to 0 (red). A share of 0.25 gives t = 0.5 and hue 1/6, which
    // is yellow; shares above 0.5 are clamped to red.
    return QColor::fromHsvF(float((1.0 - t) / 3.0), 0.78f, 0.96f);
}

void DifficultyStripView::paint(QPainter* painter)
{
    if (!_session) return;
    // Stored before the early return below, so that even an empty frame counts as painted from
    // these values.
    _duration = _session->duration();
    _offsetMs = _session->offsetMs();
    const DifficultyStrip& strip = *_session->difficulty();
    const QList<LineWords>& lines = strip.lines();
    if (_duration <= 0 || lines.isEmpty()) return;
    const QList<Cue>& cues = strip.cues();
    // A width of 600 over 600000 ms gives 0.001 pixels per ms, so a cue of 3000 ms is 3 pixels
    // wide.
    const double perMs = width() / double(_duration);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A line without words has a share of 0 and would be drawn green as if fully known; it is
        // left blank instead.
        if (lines[i].words == 0) continue;
        const double from =
            double(std::chrono::duration_cast<std::chrono::milliseconds>(cues[i].start).count() +
                   _offsetMs) *
            perMs;
        const double to =
            double(std::chrono::duration_cast<std::chrono::milliseconds>(cues[i].end).count() +
                   _offsetMs) *
            perMs;
        // However short, a line stays visible.
        painter->fillRect(QRectF(from, 0, std::max(1.0, to - from), height()),
                          heat(lines[i].share()));
    }
}
