// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/heap.h"

#include <QCoreApplication>
#include <QTimer>

// Both tunings are for the GNU C library's allocator; other systems' allocators hand freed
// memory back themselves.
#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace std::chrono_literals;

void mapLargeBlocksApart()
{
#ifdef __GLIBC__
    // Setting the threshold also keeps the library from moving it.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

void releaseFreedMemorySoon()
{
#ifdef __GLIBC__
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
#endif
}
