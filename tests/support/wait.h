// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tests run coroutines to their end the way the command line does.

#include "platform/block_on.h"

template <typename T> T wait(QCoro::Task<T>&& task)
{
    return blockOn(std::move(task));
}
