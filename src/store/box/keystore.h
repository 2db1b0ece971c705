#pragma once

#include "store/binary/frame.h"
#include "store/box/change_notifier.h"
#include "store/util/block_arena.h"
#include "store/util/skip_list.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace zorv::store {

class BoxBase;

using FramePtr = std::shared_ptr<Frame>;

struct KeyComparator {
    int operator()(const Key& a, const Key& b) const noexcept { return defaultKeyComparator(a, b); }
};

// The frames of one write that the index can still take back.
struct KeyTransaction {
    std::vector<Key> addedKeys;
    std::unordered_map<Key, FramePtr> replacedFrames;
};

// The in-memory index of one box: key -> latest frame, in key order.
// Changes take effect at once; a write's frames form a transaction that is
// committed or cancelled (oldest first) when the file write has finished.
class Keystore {
public:
    using List = IndexableSkipList<Key, FramePtr, KeyComparator>;

    Keystore(const BoxBase& box, ChangeNotifier& notifier);
    ~Keystore();
    Keystore(const Keystore&) = delete;
    Keystore& operator=(const Keystore&) = delete;

    // Applies one frame; returns the frame it replaced or removed.
    FramePtr insert(FramePtr frame, bool notify = true);

    bool containsKey(const Key& key) const { return entries_.get(key) != nullptr; }
    const FramePtr* get(const Key& key) const { return entries_.get(key); }
    std::size_t length() const noexcept { return entries_.length(); }
    List::Iterator begin() const { return entries_.begin(); }
    List::Iterator end() const { return entries_.end(); }
    std::vector<FramePtr> frames() const;
    std::vector<Key> keys() const;

    std::int64_t deletedEntries() const noexcept { return deletedEntries_; }
    void resetDeletedEntries() noexcept { deletedEntries_ = 0; }
    // After a compaction that dropped `count` obsolete frames.
    void forgetDeletedEntries(std::int64_t count) noexcept
    {
        deletedEntries_ = deletedEntries_ > count ? deletedEntries_ - count : 0;
    }
    std::int64_t autoIncrement() noexcept { return ++autoIncrementKey_; }

    // Applies the frames; false (nothing queued) when none of them changes
    // anything. Bound records are checked for all frames before any applies.
    bool beginTransaction(const std::vector<FramePtr>& frames);
    void commitTransaction();
    void cancelTransaction();
    std::size_t pendingTransactions() const noexcept { return pending_.size(); }

    // Removes everything with one deletion event per key; returns the count.
    std::size_t clear();

    Subscription watch(BoxEventListener listener) { return notifier_.watch(std::move(listener)); }

    // Where the box's nodes, frames and records live (see BlockArena).
    BlockArena* arena() const noexcept { return arena_.get(); }
    void close() { notifier_.close(); }

private:
    void checkBindings(const std::vector<FramePtr>& frames) const;
    void unbindIfReplaced(const FramePtr& old, const Value* newValue);

    const BoxBase& box_;
    ChangeNotifier& notifier_;
    // Before the entries: their nodes go back to it when the list goes.
    BlockArenaHandle arena_;
    List entries_;
    std::deque<KeyTransaction> pending_;
    std::int64_t deletedEntries_ = 0;
    std::int64_t autoIncrementKey_ = -1;
};

} // namespace zorv::store
