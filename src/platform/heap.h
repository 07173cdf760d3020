// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Blocks of half a MiB and more (a decoded poster is about 0.55 MiB, and so is its texture where
// OpenGL draws in software) each get a mapping of their own that goes back to the system when
// freed. Left to itself, the C library raises that threshold whenever such a block is freed;
// posters coming and going then leave holes in the heap that stay resident. Smaller blocks stay
// on the heap, where start-up makes many. Called first in main.
void mapLargeBlocksApart();

// After a burst of work (posters arriving while the learner scrolls), the memory it freed inside
// the heap stays resident until handed back. This hands it back 2 s after the last call, on the
// application's event loop. Safe from any thread.
void releaseFreedMemorySoon();
