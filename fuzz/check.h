// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A promise a reader's result must keep: a broken one stops the fuzzer like a crash.

#include <cstdlib>

inline void check(bool ok)
{
    if (!ok) std::abort();
}
