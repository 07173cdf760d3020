// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QQmlEngine;

// Makes an engine ready for the app's views: `import Mirsa` finds the module's types under
// qrc:/Mirsa/ from a view in any of its folders, and the views' posters load through the image
// cache.
void prepareEngine(QQmlEngine& engine);
