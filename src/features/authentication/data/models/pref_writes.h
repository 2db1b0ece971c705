#pragma once

#include <exception>
#include <functional>
#include <initializer_list>

namespace zorv {

// Runs every preference write in order, also after one has failed, and then
// rethrows the first failure: the writes that succeeded stay done.
inline void runAllWrites(std::initializer_list<std::function<void()>> writes)
{
    std::exception_ptr first;
    for (const auto& write : writes) {
        try {
            write();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

} // namespace zorv
