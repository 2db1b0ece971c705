// POSIX memory blocks: anonymous mappings, populated at once, in huge pages
// where the system offers them (Linux).
#ifndef _WIN32

#include "store/util/block_arena.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>

#if !defined(ZORV_BLOCKS_FROM_HEAP)

namespace zorv::store {
namespace {

constexpr std::size_t kHugePage = 2 * 1024 * 1024;

void* mapAnonymous(std::size_t bytes)
{
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        throw std::bad_alloc();
    }
    return p;
}

} // namespace

void* allocateSystemBlock(std::size_t bytes)
{
    void* block = nullptr;
    if (bytes % kHugePage == 0) {
        // Over-map by one huge page and trim to an aligned range, so that the
        // whole block can be backed by huge pages.
        auto* raw = static_cast<char*>(mapAnonymous(bytes + kHugePage));
        const auto address = reinterpret_cast<std::uintptr_t>(raw);
        const std::size_t head = (kHugePage - address % kHugePage) % kHugePage;
        if (head > 0) {
            ::munmap(raw, head);
        }
        const std::size_t tail = kHugePage - head;
        if (tail > 0) {
            ::munmap(raw + head + bytes, tail);
        }
        block = raw + head;
#if defined(MADV_HUGEPAGE)
        (void)::madvise(block, bytes, MADV_HUGEPAGE);
#endif
    } else {
        block = mapAnonymous(bytes);
    }
#if defined(__linux__)
    // One call maps every page instead of one fault per page on first use
    // (Linux 5.14 and later; older kernels refuse it and fault as usual).
#if !defined(MADV_POPULATE_WRITE)
#define MADV_POPULATE_WRITE 23
#endif
    (void)::madvise(block, bytes, MADV_POPULATE_WRITE);
#endif
    return block;
}

void freeSystemBlock(void* block, std::size_t bytes) noexcept
{
    ::munmap(block, bytes);
}

} // namespace zorv::store

#endif
#endif
