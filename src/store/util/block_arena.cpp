/*
 * Cuts small pieces for an open box from system blocks that double from 64 KiB up to 2 MiB, keeps
 * each freed piece on a free list for its 16-byte size class, and sends larger requests to the
 * general heap. One mutex guards the lists, cursor and counters. The arena deletes itself once
 * release() has been called and the piece count is zero, whichever of the two happens last.
 */
#include "store/util/block_arena.h"

#include <algorithm>
#include <atomic>
#include <new>

#if defined(ZORV_BLOCKS_FROM_HEAP)
#include <sanitizer/asan_interface.h>
// Under the sanitizer a freed piece is poisoned, so any access to it before it is handed out again
// is reported; otherwise both macros only evaluate their arguments.
#define ZORV_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ZORV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ZORV_POISON(p, n) ((void)(p), (void)(n))
#define ZORV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace zorv::store {
namespace {

// Small boxes take one small block; a large one grows to blocks of the size
// of a huge page.
constexpr std::size_t kFirstBlock = 64 * 1024;
constexpr std::size_t kLargestBlock = 2 * 1024 * 1024;

std::atomic<std::size_t> processReserved {0};

std::size_t pieceSize(std::size_t bytes)
{
    // The size is at least a pointer so a freed piece can hold its FreePiece link, then rounded up
    // to kAlignment: 1 byte becomes 16, and 17 bytes become 32.
    const std::size_t n = std::max(bytes, sizeof(void*));
    return (n + BlockArena::kAlignment - 1) / BlockArena::kAlignment * BlockArena::kAlignment;
}

} // namespace

BlockArena::~BlockArena()
{
    for (const Block& block : blocks_) {
        freeSystemBlock(block.memory, block.bytes);
    }
    processReserved.fetch_sub(reserved_, std::memory_order_relaxed);
}

void* BlockArena::allocate(std::size_t bytes)
{
    // Large pieces are not counted in pieces_, so deallocate must get the same byte count to take
    // the same route.
    if (bytes > kMaxPiece) {
        return ::operator new(bytes);
    }
    const std::size_t size = pieceSize(bytes);
    const std::lock_guard lock(mutex_);
    FreePiece*& head = free_[size / kAlignment];
    void* piece = nullptr;
    if (head != nullptr) {
        ZORV_UNPOISON(head, size);
        piece = head;
        head = head->next;
    } else {
        piece = cutPiece(size);
    }
    ++pieces_;
    return piece;
}

void* BlockArena::cutPiece(std::size_t size)
{
    if (static_cast<std::size_t>(end_ - cursor_) < size) {
        const std::size_t bytes
            = blocks_.empty() ? kFirstBlock : std::min(kLargestBlock, blocks_.back().bytes * 2);
        // Reserving first means push_back cannot throw once the system block is taken, so that
        // block is never lost.
        blocks_.reserve(blocks_.size() + 1);
        void* memory = allocateSystemBlock(bytes);
        blocks_.push_back(Block {memory, bytes});
        reserved_ += bytes;
        processReserved.fetch_add(bytes, std::memory_order_relaxed);
        cursor_ = static_cast<char*>(memory);
        end_ = cursor_ + bytes;
    }
    void* piece = cursor_;
    cursor_ += size;
    return piece;
}

void BlockArena::deallocate(void* piece, std::size_t bytes) noexcept
{
    if (bytes > kMaxPiece) {
        ::operator delete(piece);
        return;
    }
    const std::size_t size = pieceSize(bytes);
    bool last = false;
    {
        const std::lock_guard lock(mutex_);
        FreePiece*& head = free_[size / kAlignment];
        auto* freed = static_cast<FreePiece*>(piece);
        freed->next = head;
        head = freed;
        ZORV_POISON(piece, size);
        --pieces_;
        last = pieces_ == 0 && !owned_;
    }
    // The delete comes after the lock is dropped because the mutex belongs to the arena being
    // deleted.
    if (last) {
        delete this;
    }
}

void BlockArena::release() noexcept
{
    bool last = false;
    {
        const std::lock_guard lock(mutex_);
        owned_ = false;
        last = pieces_ == 0;
    }
    if (last) {
        delete this;
    }
}

std::size_t BlockArena::reservedBytes() const
{
    const std::lock_guard lock(mutex_);
    return reserved_;
}

std::size_t BlockArena::processReservedBytes() noexcept
{
    return processReserved.load(std::memory_order_relaxed);
}

std::size_t BlockArena::piecesInUse() const
{
    const std::lock_guard lock(mutex_);
    return pieces_;
}

#if defined(ZORV_BLOCKS_FROM_HEAP)
void* allocateSystemBlock(std::size_t bytes)
{
    return ::operator new(bytes);
}
void freeSystemBlock(void* block, std::size_t) noexcept
{
    ::operator delete(block);
}
#endif

} // namespace zorv::store
