// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QQmlComponent>

#include <memory>
#include <vector>

class QObject;
class QQmlEngine;

// Makes an engine ready for the app's views: `import Mirsa` finds the module's types under
// qrc:/Mirsa/ from a view in any of its folders, and the views' posters load through the image
// cache.
void prepareEngine(QQmlEngine& engine);
// Starts loading the views of the window's first frame on the engine's own thread: the window
// and the Watch tab with the sections it opens by address, each of which would otherwise be
// loaded only when asked for, with the shell's making waiting for it. Keep them until the shell
// is made.
std::vector<std::unique_ptr<QQmlComponent>> loadFirstViews(QQmlEngine& engine);
// The window's shell (its tabs and the Watch tab's first sections), made ahead of the window at
// the window's first size, for MirsaApp.qml's preparedShell: the window needs the graphics
// driver, its content does not, so it is made while the driver loads. Owned by the engine;
// none when it could not be made (the window then makes its own).
QObject* makeShellAhead(QQmlEngine& engine);
