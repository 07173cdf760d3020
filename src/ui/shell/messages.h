// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Short messages at the bottom of the window ("Copied…", "Signed in as…"); the app's root
// shows them one at a time.

#include <QObject>
#include <QQmlEngine>

class Messages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static Messages* create(QQmlEngine*, QJSEngine*)
    {
        QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
        return &instance();
    }
    static Messages& instance()
    {
        static Messages one;
        return one;
    }

    Q_INVOKABLE void show(const QString& text, int ms = 4000) { Q_EMIT shown(text, ms); }

Q_SIGNALS:
    void shown(const QString& text, int ms);

private:
    // Not constructible from outside, or QML would make an instance of its own instead of
    // asking create(), and the window would never hear the messages C++ shows.
    Messages() = default;
};
