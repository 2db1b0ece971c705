/*
 * On Linux, takes up to 64 return addresses with backtrace and writes them as numbered lines,
 * leaving out its own frame.
 */
#include "utils/platform/stack_trace.h"

#include "utils/platform/compiler_warnings.h"

#if defined(__linux__)
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace zorv {

std::string captureStackTrace()
{
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    // The symbol array is one block released with free; when it is null, the loop adds nothing and
    // the text stays empty.
    std::unique_ptr<char*, decltype(&std::free)> symbols(
        ::backtrace_symbols(frames, count), &std::free);
    std::string text;
    // Frame 0 is this function.
    for (int i = 1; i < count && symbols; ++i) {
        ZORV_GCC12_FALSE_COPY_WARNINGS_OFF
        text += "#" + std::to_string(i - 1) + " " + symbols.get()[i] + "\n";
        ZORV_GCC12_FALSE_COPY_WARNINGS_ON
    }
    return text;
}

} // namespace zorv
#endif
