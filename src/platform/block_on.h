// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs a coroutine to its end on a nested event loop and rethrows its failure, for the
// command line and tests. (QCoro's own waitFor loses an exception and then waits forever.)

#include <QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>

namespace block_on_detail {
template <typename T>
QCoro::Task<void> drive(QCoro::Task<T> task, QEventLoop& loop, std::optional<T>& result,
                        std::exception_ptr& error, bool& done)
{
    try {
        result.emplace(co_await std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}

inline QCoro::Task<void> drive(QCoro::Task<void> task, QEventLoop& loop, std::exception_ptr& error,
                               bool& done)
{
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}
} // namespace block_on_detail

template <typename T> T blockOn(QCoro::Task<T>&& task)
{
    QEventLoop loop;
    std::exception_ptr error;
    bool done = false;
    if constexpr (std::is_void_v<T>) {
        auto runner = block_on_detail::drive(std::move(task), loop, error, done);
        if (!done) loop.exec();
        if (error) std::rethrow_exception(error);
    } else {
        std::optional<T> result;
        auto runner = block_on_detail::drive(std::move(task), loop, result, error, done);
        if (!done) loop.exec();
        if (error) std::rethrow_exception(error);
        return std::move(*result);
    }
}
