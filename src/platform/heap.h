// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Blocks of a quarter MiB and more (a kept poster, decoded at 2.5 times a tile's width for a
// high-density screen, is about 0.4 MiB) each get a mapping of their own that goes back to the system when freed. Left to
// itself, the C library raises that threshold whenever such a block is freed; posters coming and
// going then leave holes in the heap that stay resident. Smaller blocks stay on the heap, where
// start-up makes many. Called first in main.
void mapLargeBlocksApart();

// After a burst of work (posters arriving while the learner scrolls), the memory it freed inside
// the heap stays resident until handed back. This hands it back 2 s after the last call, on the
// application's event loop. Safe from any thread.
void releaseFreedMemorySoon();
