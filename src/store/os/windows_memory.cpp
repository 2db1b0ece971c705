// Windows memory blocks: committed virtual memory.
#ifdef _WIN32

#include "store/util/block_arena.h"

#include <new>
#include <windows.h>

#if !defined(ZORV_BLOCKS_FROM_HEAP)

namespace zorv::store {

// Reserves and commits in one call, so the whole block is usable at once; the size is rounded up
// to whole pages.
void* allocateSystemBlock(std::size_t bytes)
{
    void* block = ::VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

// MEM_RELEASE needs size 0 and frees the whole reservation, so the size is not used.
void freeSystemBlock(void* block, std::size_t) noexcept
{
    ::VirtualFree(block, 0, MEM_RELEASE);
}

} // namespace zorv::store

#endif
#endif
