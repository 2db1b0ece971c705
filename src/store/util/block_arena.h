#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// Under AddressSanitizer the blocks come from the general heap (see
// allocateSystemBlock).
#if defined(__SANITIZE_ADDRESS__)
#define ZORV_BLOCKS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORV_BLOCKS_FROM_HEAP 1
#endif
#endif

namespace zorv::store {

// Memory for the many small objects of one open box: its index nodes, its
// frames and the records it reads and stores. Pieces are cut from large
// blocks that the system hands over already mapped (pre-faulted, in huge
// pages where it offers them), so that reading a large box file does not take
// one page fault and one allocation per object. A freed piece is kept for the
// next piece of its size. The blocks go back to the system once the owner has
// let go of the arena and every piece it handed out is freed; pieces may be
// freed on any thread.
class BlockArena {
public:
    // Pieces larger than this come from the general heap.
    static constexpr std::size_t kMaxPiece = 1024;
    static constexpr std::size_t kAlignment = 16;

    // A new arena held by its owner, who lets go of it with release().
    static BlockArena* create() { return new BlockArena(); }

    void* allocate(std::size_t bytes);
    void deallocate(void* piece, std::size_t bytes) noexcept;

    // The owner lets go; the arena goes when its last piece is freed.
    void release() noexcept;

    // Bytes taken from the system, and pieces in use.
    std::size_t reservedBytes() const;
    std::size_t piecesInUse() const;
    // Bytes that all arenas of the process hold from the system.
    static std::size_t processReservedBytes() noexcept;

private:
    BlockArena() = default;
    ~BlockArena();
    BlockArena(const BlockArena&) = delete;
    BlockArena& operator=(const BlockArena&) = delete;

    struct FreePiece {
        FreePiece* next;
    };
    struct Block {
        void* memory;
        std::size_t bytes;
    };

    void* cutPiece(std::size_t bytes);

    mutable std::mutex mutex_;
    std::array<FreePiece*, kMaxPiece / kAlignment + 1> free_ {};
    std::vector<Block> blocks_;
    char* cursor_ = nullptr;
    char* end_ = nullptr;
    std::size_t reserved_ = 0;
    std::size_t pieces_ = 0;
    bool owned_ = true;
};

// The owner's hold on an arena.
struct BlockArenaRelease {
    void operator()(BlockArena* arena) const noexcept { arena->release(); }
};
using BlockArenaHandle = std::unique_ptr<BlockArena, BlockArenaRelease>;

// Allocates from an arena, or from the general heap when it has none.
template <class T> class ArenaAllocator {
public:
    using value_type = T;

    explicit ArenaAllocator(BlockArena* arena) noexcept
        : arena_(arena)
    { }
    template <class U>
    ArenaAllocator(const ArenaAllocator<U>& other) noexcept
        : arena_(other.arena()) // NOLINT
    { }

    T* allocate(std::size_t n)
    {
        static_assert(alignof(T) <= BlockArena::kAlignment);
        if (arena_ == nullptr) {
            return std::allocator<T>().allocate(n);
        }
        return static_cast<T*>(arena_->allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (arena_ == nullptr) {
            std::allocator<T>().deallocate(p, n);
        } else {
            arena_->deallocate(p, n * sizeof(T));
        }
    }

    BlockArena* arena() const noexcept { return arena_; }

    template <class U>
    friend bool operator==(const ArenaAllocator& a, const ArenaAllocator<U>& b) noexcept
    {
        return a.arena() == b.arena();
    }

private:
    BlockArena* arena_;
};

// A shared instance whose object and count live in `arena` (the general heap
// when it is nullptr).
template <class T, class... Args> std::shared_ptr<T> makeSharedIn(BlockArena* arena, Args&&... args)
{
    if (arena == nullptr) {
        return std::make_shared<T>(std::forward<Args>(args)...);
    }
    return std::allocate_shared<T>(ArenaAllocator<T>(arena), std::forward<Args>(args)...);
}

// Blocks of memory straight from the system (store/os/), `bytes` a multiple
// of 64 KiB, mapped before they are handed over where the system allows it.
// Under AddressSanitizer they come from the general heap, so that the
// sanitizer sees the pointers the pieces hold.
void* allocateSystemBlock(std::size_t bytes);
void freeSystemBlock(void* block, std::size_t bytes) noexcept;

} // namespace zorv::store
