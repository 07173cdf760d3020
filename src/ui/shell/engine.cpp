// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/engine.h"

#include "platform/image_cache.h"

#include <QQmlEngine>

void prepareEngine(QQmlEngine& engine)
{
    // The module's qmldir sits at :/Mirsa/qmldir; Qt 6.4 looks for modules in the resources
    // only under :/qt-project.org/imports unless told.
    engine.addImportPath(QStringLiteral("qrc:/"));
    installPosterProvider(engine);
}
