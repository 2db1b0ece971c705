#pragma once

#include "store/binary/frame.h"
#include "store/box/change_notifier.h"
#include "store/box/index_key.h"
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

// What the index keeps of a key's latest frame: its value, and where the
// frame lies in the box file (what compaction copies). Nothing else of the
// frame outlives its write: a box holds one entry per key, and a large box
// many of them.
struct IndexEntry {
    Value value;
    std::int64_t offset = -1; // -1 until the frame is written
    std::uint32_t length = 0; // 0 until the frame is written (a frame has at least 8 bytes)
};

// Where one frame lies in the box file.
struct FramePlace {
    std::uint64_t offset = 0;
    std::uint32_t length = 0;
};

struct KeyComparator {
    template <class A, class B> int operator()(const A& a, const B& b) const noexcept
    {
        return compareKeys(a, b);
    }
};

// The frames of one write that the index can still take back: the keys the
// write stored (each once), and what each key held before the write.
struct KeyTransaction {
    std::vector<Key> addedKeys;
    std::unordered_map<Key, IndexEntry> replacedEntries;
};

// The in-memory index of one box: key -> the latest frame's value and place,
// in key order. Changes take effect at once; a write's frames form a
// transaction that is committed or cancelled (oldest first) when the file
// write has finished.
class Keystore {
public:
    using List = IndexableSkipList<IndexKey, IndexEntry, KeyComparator>;

    Keystore(const BoxBase& box, ChangeNotifier& notifier);
    ~Keystore();
    Keystore(const Keystore&) = delete;
    Keystore& operator=(const Keystore&) = delete;

    // Applies one frame; returns (as a frame) what it replaced or removed.
    FramePtr insert(const FramePtr& frame, bool notify = true);
    // Applies a frame read back from the box file, without change events.
    void replay(Frame&& frame);

    bool containsKey(const Key& key) const { return entries_.get(key) != nullptr; }
    const IndexEntry* get(const Key& key) const { return entries_.get(key); }
    std::size_t length() const noexcept { return entries_.length(); }
    // Key order. The entries may be changed in place (their offsets, by a
    // compaction), not their keys.
    List::Iterator begin() const { return entries_.begin(); }
    List::Iterator end() const { return entries_.end(); }
    // The current frames in key order, each made afresh from its entry.
    std::vector<FramePtr> frames() const;
    std::vector<Key> keys() const;
    // Where the written frames lie, in key order.
    std::vector<FramePlace> places() const;
    // Gives the entries of a write that has just reached the file the places
    // of its frames (a key written twice takes its last frame's).
    void placeWritten(const std::vector<FramePtr>& frames);

    std::int64_t deletedEntries() const noexcept { return deletedEntries_; }
    void resetDeletedEntries() noexcept { deletedEntries_ = 0; }
    // After a compaction that dropped `count` obsolete frames.
    void forgetDeletedEntries(std::int64_t count) noexcept
    {
        deletedEntries_ = deletedEntries_ > count ? deletedEntries_ - count : 0;
    }
    std::int64_t autoIncrement() noexcept { return ++autoIncrementKey_; }
    // The highest integer key stored or handed out by autoIncrement() since the box was opened
    // or cleared (-1: none): every integer key of the box is at most this.
    std::int64_t lastAutoIncrement() const noexcept { return autoIncrementKey_; }

    // Applies the frames; false (nothing queued) when none of them changes
    // anything. Bound records are checked for all frames before any applies.
    bool beginTransaction(const std::vector<FramePtr>& frames);
    void commitTransaction();
    void cancelTransaction();
    std::size_t pendingTransactions() const noexcept { return pending_.size(); }

    // Removes everything with one deletion event per key; returns the count.
    std::size_t clear();

    Subscription watch(BoxEventListener listener) { return notifier_.watch(std::move(listener)); }

    // Where the box's nodes and records live (see BlockArena).
    BlockArena* arena() const noexcept { return arena_.get(); }
    void close() { notifier_.close(); }

private:
    std::optional<IndexEntry> apply(const Key& key, bool deleted, IndexEntry entry, bool notify);
    void checkBindings(const std::vector<FramePtr>& frames) const;
    void unbindIfReplaced(const IndexEntry& old, const Value* newValue);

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
