#pragma once

// GCC 12's optimizer warns about copies inside the standard library's own string and vector code
// that can neither overlap nor read past their source, once that code is inlined into ours:
//  - a short literal put before a temporary string ("-" + text), which the string makes room for
//    at its front, is reported as a memcpy whose source and destination may overlap
//    (-Wrestrict);
//  - a vector grown by an insert of another vector's elements is reported as reading from a
//    region of size 0 (-Wstringop-overread).
// Both are faults of that compiler's range analysis, not of the code, and they come and go with
// its inlining decisions. The pair below turns just these two off for the statement between
// them, with GCC 12 only; every other compiler, and every other warning, still reports there.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#define ZORV_GCC12_FALSE_COPY_WARNINGS_OFF                                                         \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")                \
        _Pragma("GCC diagnostic ignored \"-Wstringop-overread\"")
#define ZORV_GCC12_FALSE_COPY_WARNINGS_ON _Pragma("GCC diagnostic pop")
#else
#define ZORV_GCC12_FALSE_COPY_WARNINGS_OFF
#define ZORV_GCC12_FALSE_COPY_WARNINGS_ON
#endif
