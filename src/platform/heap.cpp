// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/heap.h"

#include <malloc.h>

void mapLargeBlocksApart()
{
    // Setting the threshold also keeps the library from moving it.
    mallopt(M_MMAP_THRESHOLD, 512 * 1024);
}
