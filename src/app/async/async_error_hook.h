#pragma once

#include <exception>
#include <functional>
#include <string>

namespace zorv {

// The process-wide hook for errors that escaped asynchronous work (spawned tasks, controller
// handlers, timer callbacks). It returns true when it handled the error. Until start-up
// installs one, escaped errors are written to standard error, so none is ever dropped.
using AsyncErrorHook = std::function<bool(std::exception_ptr error, const std::string& stackTrace)>;

void setAsyncErrorHook(AsyncErrorHook hook);
const AsyncErrorHook& asyncErrorHook();

// Hands an escaped error to the hook, with the stack of the place that caught it.
void reportAsyncError(std::exception_ptr error);

// The text form of an error: what() for standard exceptions.
std::string describeError(std::exception_ptr error);

} // namespace zorv
