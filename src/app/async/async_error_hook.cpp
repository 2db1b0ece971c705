#include "app/async/async_error_hook.h"

#include "app/async/pending_wait.h"
#include "utils/platform/stack_trace.h"

#include <iostream>

namespace zorv {

namespace {

AsyncErrorHook& installedHook()
{
    static AsyncErrorHook hook;
    return hook;
}

} // namespace

void setAsyncErrorHook(AsyncErrorHook hook)
{
    installedHook() = std::move(hook);
}

const AsyncErrorHook& asyncErrorHook()
{
    return installedHook();
}

std::string describeError(std::exception_ptr error)
{
    if (!error) {
        return "null";
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void reportAsyncError(std::exception_ptr error)
{
    // A wait ended by the closing window is no error, whoever caught it on its way out.
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const WaitEnded&) {
        return;
    } catch (...) { }
    const auto stack = captureStackTrace();
    const auto& hook = installedHook();
    bool handled = false;
    if (hook) {
        try {
            handled = hook(error, stack);
        } catch (...) {
            // A failing hook must not take the error with it: fall through to stderr.
        }
    }
    if (!handled) {
        std::cerr << "Uncaught asynchronous error: " << describeError(error) << "\n"
                  << stack << std::flush;
    }
}

} // namespace zorv
