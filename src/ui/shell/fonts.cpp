// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/fonts.h"

#include <QFontDatabase>
#include <QLoggingCategory>
#include <QResource>

namespace {

Q_LOGGING_CATEGORY(lcUi, "mirsa.ui")

QString systemSans()
{
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

// Empty until loadFonts() has run.
QString loadedDisplay;
QString loadedText;
QString loadedIcons;

} // namespace

QString addFontFile(const QString& path)
{
    // A face stored uncompressed in the binary is read in place, not copied onto the heap.
    const QResource resource(path);
    const int id = resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression
                       ? QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                             reinterpret_cast<const char*>(resource.data()), resource.size()))
                       : QFontDatabase::addApplicationFont(path);
    const QString family = QFontDatabase::applicationFontFamilies(id).value(0);
    if (!family.isEmpty()) return family;
    const QString fallback = systemSans();
    qCWarning(lcUi).noquote() << "Could not load the font" << path << "- using" << fallback;
    return fallback;
}

void loadFonts()
{
    loadedDisplay = addFontFile(QStringLiteral(":/fonts/space_grotesk_bold.ttf"));
    loadedText = addFontFile(QStringLiteral(":/fonts/inter_regular.otf"));
    // The heavier cuts join the regular one's family; a missing one only costs synthetic weight.
    addFontFile(QStringLiteral(":/fonts/inter_semibold.otf"));
    addFontFile(QStringLiteral(":/fonts/inter_bold.otf"));
    loadedIcons = addFontFile(QStringLiteral(":/fonts/material_icons.ttf"));
}

QString displayFamily()
{
    return loadedDisplay.isEmpty() ? systemSans() : loadedDisplay;
}

QString textFamily()
{
    return loadedText.isEmpty() ? systemSans() : loadedText;
}

QString iconFamily()
{
    return loadedIcons.isEmpty() ? systemSans() : loadedIcons;
}
