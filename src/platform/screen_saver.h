// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Keeps the display awake while a picture shows, through the desktop's
// org.freedesktop.ScreenSaver service on the session bus. Without a bus or a service it does
// nothing; the picture plays on either way.

#include <QObject>
#include <QString>

#include <optional>

class ScreenSaverInhibitor : public QObject {
    Q_OBJECT

public:
    explicit ScreenSaverInhibitor(QString reason, QObject* parent = nullptr);
    ~ScreenSaverInhibitor() override;

    // Asks for (true) or gives back (false) the inhibition; repeated calls are cheap.
    void setActive(bool on);
    bool active() const { return _wanted; }
    // The service's cookie while an inhibition is held.
    std::optional<uint> cookie() const { return _cookie; }

signals:
    // After the service answered an Inhibit or an UnInhibit was sent.
    void stateChanged();

private:
    void inhibit();
    void release();

    QString _reason;
    bool _wanted = false;
    bool _pending = false;
    std::optional<uint> _cookie;
};
