#pragma once

#include <string>

namespace zorv {

// The calling thread's stack as text, one frame per line, innermost first. Used by the error
// hooks, which run where an error was caught: C++ keeps no trace of where it was thrown.
std::string captureStackTrace();

} // namespace zorv
