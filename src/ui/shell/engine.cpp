// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/engine.h"

#include "platform/image_cache.h"

#include <QQmlComponent>
#include <QQmlEngine>

void prepareEngine(QQmlEngine& engine)
{
    // The module's qmldir sits at :/Mirsa/qmldir; Qt 6.4 looks for modules in the resources
    // only under :/qt-project.org/imports unless told.
    engine.addImportPath(QStringLiteral("qrc:/"));
    installPosterProvider(engine);
}

std::vector<std::unique_ptr<QQmlComponent>> loadFirstViews(QQmlEngine& engine)
{
    std::vector<std::unique_ptr<QQmlComponent>> views;
    for (const char* view : {"shell/MirsaApp.qml", "watch/HomeScreen.qml", "watch/HomeTop.qml",
                             "watch/CuratedSection.qml", "watch/ShelfSection.qml",
                             "watch/HomeNote.qml"})
        views.push_back(std::make_unique<QQmlComponent>(
            &engine, QUrl(QStringLiteral("qrc:/Mirsa/") + QLatin1String(view)),
            QQmlComponent::Asynchronous));
    return views;
}

QObject* makeShellAhead(QQmlEngine& engine)
{
    QQmlComponent shell(&engine, QUrl(QStringLiteral("qrc:/Mirsa/shell/Shell.qml")));
    // MirsaApp.qml's width and height; a window made larger only lays the shell out again.
    QObject* made = shell.createWithInitialProperties(
        {{QStringLiteral("width"), 1280}, {QStringLiteral("height"), 800}});
    if (made) made->setParent(&engine);
    return made;
}
