// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Adds the bundled typefaces to the application; call once the QGuiApplication exists.
void loadFonts();
// The family for headings and the family for running text: the bundled ones once loaded, the
// system sans otherwise.
QString displayFamily();
QString textFamily();
// The icon font (Material Icons), drawn by name through the views' Icon item.
QString iconFamily();
// Adds one font file and gives its family; when the file is missing or not a font, logs one
// warning and gives the system sans.
QString addFontFile(const QString& path);
