// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tests run coroutines to their end the way the command line does.

#include "platform/block_on.h"
#include "services/failure.h"

template <typename T> T wait(QCoro::Task<T>&& task)
{
    return blockOn(std::move(task));
}

// The text of the failure a coroutine ends with, or "(no failure)".
template <typename T> QString failureText(QCoro::Task<T>&& task)
{
    try {
        wait(std::move(task));
    } catch (const Failure& f) {
        return f.text();
    }
    return QStringLiteral("(no failure)");
}
