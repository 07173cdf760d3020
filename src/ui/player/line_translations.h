// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Machine translations of the lines of one viewing, for when a line has no English beside it:
// each line translated at most once while the screen is open, and the two lines after the one
// playing asked for ahead, so that stepping on finds them ready.
//
// QML: LineTranslations { id: translations; session: screen.session }
//      Text { text: { translations.arrived; return translations.textOf(line); } }
// (reading `arrived` shows each translation as it comes)

#include "ui/player/player_session.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <optional>

class LineTranslations : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerSession* session MEMBER _session NOTIFY sessionChanged)
    // Counts the translations that came in, for views to show them as they come.
    Q_PROPERTY(int arrived READ arrived NOTIFY arrivedChanged)

public:
    using QObject::QObject;

    int arrived() const { return _arrived; }
    // The English of the line: "…" while it is on its way, "Translation unavailable" when the
    // service gave none. Asks for it, and for the next two lines of the cues, when not yet asked.
    Q_INVOKABLE QString textOf(const QString& line);
    // Whether the line was asked for (done or not).
    bool asked(const QString& line) const;

Q_SIGNALS:
    void sessionChanged();
    void arrivedChanged();

private:
    void ask(const QString& clean);
    void prefetch();

    QPointer<PlayerSession> _session;
    // By the cleaned text: none while the translation runs, then its text ("" for none).
    QHash<QString, std::optional<QString>> _lines;
    int _arrived = 0;
};
