// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Short messages at the bottom of the window ("Copied…", "Signed in as…"); the app's root
// shows them one at a time. A message may carry one action ("Undo", "Retry"), may change its
// text while it shows ("Downloading… 40%"), and can be closed by the learner or its sender.

#include <QJSValue>
#include <QObject>
#include <QQmlEngine>

#include <functional>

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

    Q_INVOKABLE void show(const QString& text, int ms = 4000)
    {
        showAction(text, ms, {}, std::function<void()>());
    }
    // With an action button that runs `run` and closes the message. `ms` 0 keeps it until it
    // is closed.
    void showAction(const QString& text, int ms, const QString& action, std::function<void()> run)
    {
        _run = std::move(run);
        Q_EMIT shown(text, ms, action);
    }
    Q_INVOKABLE void showAction(const QString& text, int ms, const QString& action, QJSValue run)
    {
        showAction(text, ms, action, [run]() mutable { run.call(); });
    }
    // The message's new text, while it shows.
    Q_INVOKABLE void update(const QString& text) { Q_EMIT updated(text); }
    Q_INVOKABLE void close()
    {
        _run = {};
        Q_EMIT closed();
    }
    // The bar's action button was pressed.
    Q_INVOKABLE void act()
    {
        const std::function<void()> run = std::exchange(_run, {});
        Q_EMIT closed();
        if (run) run();
    }

Q_SIGNALS:
    void shown(const QString& text, int ms, const QString& action);
    void updated(const QString& text);
    void closed();

private:
    // Not constructible from outside, or QML would make an instance of its own instead of
    // asking create(), and the window would never hear the messages C++ shows.
    Messages() = default;
    std::function<void()> _run;
};
