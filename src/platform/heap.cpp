// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/heap.h"

#include <QCoreApplication>
#include <QTimer>

#include <malloc.h>

using namespace std::chrono_literals;

void mapLargeBlocksApart()
{
    // Setting the threshold also keeps the library from moving it.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
}

void releaseFreedMemorySoon()
{
    QMetaObject::invokeMethod(
        qApp,
        [] {
            static QTimer* const settle = [] {
                auto* timer = new QTimer(qApp);
                timer->setSingleShot(true);
                timer->setInterval(2s);
                QObject::connect(timer, &QTimer::timeout, [] { malloc_trim(0); });
                return timer;
            }();
            settle->start();
        },
        Qt::QueuedConnection);
}
