/*
 * Keeps a box's in-memory index of each key's latest value and file place, and records enough
 * about each write to undo it. Every change goes through apply(). insert() and replay() apply
 * single frames. beginTransaction() checks bound objects, applies a write's frames with change
 * events and queues a KeyTransaction. commitTransaction() and cancelTransaction() then settle the
 * oldest queued write. A cancelled write hands a key's old entry to a later pending write that
 * touched the same key rather than restoring it, so undo follows write order.
 */
#include "store/box/keystore.h"

#include "store/binary/errors.h"
#include "store/object/nusk_list.h"
#include "store/object/nusk_object.h"

#include <algorithm>
#include <unordered_set>

namespace zorv::store {

// entries_ is pointed at the arena in the body, once both members exist; arena_ is declared first
// so it outlives the list.
Keystore::Keystore(const BoxBase& box, ChangeNotifier& notifier)
    : box_(box)
    , notifier_(notifier)
    , arena_(BlockArena::create())
{
    entries_.useArena(arena_.get());
}

Keystore::~Keystore() = default;

namespace {

// True only when both values are records holding the same object pointer; a null b, as for a
// deletion, never counts as the same instance.
bool sameInstance(const Value& a, const Value* b)
{
    return b != nullptr && a.isRecord() && b->isRecord()
        && a.asRecord().object == b->asRecord().object;
}

// Rebuilds a frame from an index entry with deleted set to false, turning length 0 (never written)
// back into an empty optional, the inverse of entryOf's value_or(0); e.g. length 24 at offset 100
// gives length 24, offset 100.
FramePtr frameOf(const Key& key, IndexEntry entry)
{
    return std::make_shared<Frame>(Frame {key, std::move(entry.value), false,
        entry.length == 0 ? std::nullopt : std::optional<std::uint32_t>(entry.length),
        entry.offset});
}

IndexEntry entryOf(const Frame& frame)
{
    return IndexEntry {frame.value, frame.offset, frame.length.value_or(0)};
}

} // namespace

// Disposes the object bound to the old value unless the new value holds that same instance, so
// rewriting a record under its key keeps it, while replacing or deleting it releases it.
void Keystore::unbindIfReplaced(const IndexEntry& old, const Value* newValue)
{
    if (NuskObject* o = boundObjectOf(old.value);
        o != nullptr && !sameInstance(old.value, newValue)) {
        o->dispose();
    }
}

// Every change goes through here; it returns the entry that was replaced or removed, or nothing
// when the key was new or absent.
std::optional<IndexEntry> Keystore::apply(
    const Key& key, bool deleted, IndexEntry entry, bool notify)
{
    std::optional<IndexEntry> old;
    const Value* stored = nullptr;
    if (deleted) {
        // Removing an absent key yields nothing, which below suppresses both the counter and the
        // event.
        old = entries_.remove(key);
    } else {
        // Tracks the highest integer key so autoIncrement() skips used keys; e.g. storing key 7
        // while the counter is 3 makes the next autoIncrement() return 8.
        if (key.isInt() && key.asInt() > autoIncrementKey_) {
            autoIncrementKey_ = key.asInt();
        }
        // The object is bound to this box and key before the entry is moved into the list.
        if (NuskObject* o = boundObjectOf(entry.value)) {
            o->bindInternal(box_, key);
        }
        IndexEntry* at = nullptr;
        old = entries_.insert(IndexKey(key), std::move(entry), &at);
        // stored points into the list node, so the event and the instance check below see the
        // value as kept after the move.
        stored = &at->value;
    }
    if (old) {
        // Each replaced or removed entry leaves one obsolete frame behind; deletedEntries_ counts
        // them.
        ++deletedEntries_;
        unbindIfReplaced(*old, stored);
    }
    // Deleting a missing key sends no event; a store always sends one carrying the stored value.
    if (notify && (!deleted || old)) {
        notifier_.notify(key, deleted ? std::nullopt : std::optional<Value>(*stored));
    }
    return old;
}

// Deleted frames pass an empty entry; the result rebuilds the old entry under the same key, or is
// null when the key held nothing.
FramePtr Keystore::insert(const FramePtr& frame, bool notify)
{
    auto old = apply(
        frame->key, frame->deleted, frame->deleted ? IndexEntry {} : entryOf(*frame), notify);
    return old ? frameOf(frame->key, std::move(*old)) : nullptr;
}

// Moves the read value straight into the entry and sends no event.
void Keystore::replay(Frame&& frame)
{
    apply(frame.key, frame.deleted,
        IndexEntry {std::move(frame.value), frame.offset, frame.length.value_or(0)}, false);
}

std::vector<FramePtr> Keystore::frames() const
{
    std::vector<FramePtr> out;
    out.reserve(entries_.length());
    for (auto it = entries_.begin(); it; ++it) {
        out.push_back(frameOf(it.key().toKey(), it.value()));
    }
    return out;
}

std::vector<Key> Keystore::keys() const
{
    std::vector<Key> out;
    out.reserve(entries_.length());
    for (auto it = entries_.begin(); it; ++it) {
        out.push_back(it.key().toKey());
    }
    return out;
}

// Entries still at offset -1 were never written and are skipped, so the result can be shorter than
// length().
std::vector<FramePlace> Keystore::places() const
{
    std::vector<FramePlace> out;
    out.reserve(entries_.length());
    for (auto it = entries_.begin(); it; ++it) {
        const IndexEntry& e = it.value();
        if (e.offset >= 0) {
            out.push_back({static_cast<std::uint64_t>(e.offset), e.length});
        }
    }
    return out;
}

// Each frame is looked up in turn, so a key written twice ends with its last frame's place; keys
// since removed are skipped by the null check.
void Keystore::placeWritten(const std::vector<FramePtr>& frames)
{
    for (const FramePtr& frame : frames) {
        if (frame->deleted) {
            continue;
        }
        if (IndexEntry* e = entries_.get(frame->key)) {
            e->offset = frame->offset;
            e->length = frame->length.value_or(0);
        }
    }
}

// Runs over all frames before any is applied, so a failing write throws with the index untouched;
// planned follows each object through the batch, so one stored under key A and then under key B in
// the same write fails.
void Keystore::checkBindings(const std::vector<FramePtr>& frames) const
{
    // Where each bound instance will be after the frames before it.
    std::unordered_map<const NuskObject*, Key> planned;
    for (const FramePtr& f : frames) {
        if (f->deleted) {
            continue;
        }
        const NuskObject* o = boundObjectOf(f->value);
        if (o == nullptr) {
            continue;
        }
        // A null box means the object is bound to no box yet.
        if (o->box() != nullptr && o->box() != &box_) {
            throw NuskError("The same instance of an NuskObject cannot be stored in two "
                            "different boxes.");
        }
        const Key* current = nullptr;
        if (auto it = planned.find(o); it != planned.end()) {
            current = &it->second;
        } else if (o->key()) {
            current = &*o->key();
        }
        if (current != nullptr && !(*current == f->key)) {
            throw NuskError("The same instance of an NuskObject cannot be stored with two "
                            "different keys (\""
                + current->toString() + "\" and \"" + f->key.toString() + "\").");
        }
        planned.insert_or_assign(o, f->key);
    }
}

bool Keystore::beginTransaction(const std::vector<FramePtr>& frames)
{
    checkBindings(frames);
    KeyTransaction tx;
    // A key may come twice: only what it held before this write is taken back on a cancel,
    // and it is taken back once.
    // (The sets are left empty for the usual write of one frame.)
    const bool single = frames.size() == 1;
    std::unordered_set<Key> touched;
    std::unordered_set<Key> added;
    for (const FramePtr& frame : frames) {
        // first is true only for a key's earliest frame in this write, so replacedEntries keeps
        // what the key held before the write, not a value set by an earlier frame of the same
        // batch.
        const bool first = single || touched.insert(frame->key).second;
        if (!frame->deleted && (single || added.insert(frame->key).second)) {
            tx.addedKeys.push_back(frame->key);
        }
        auto old = apply(
            frame->key, frame->deleted, frame->deleted ? IndexEntry {} : entryOf(*frame), true);
        if (old && first) {
            tx.replacedEntries.emplace(frame->key, std::move(*old));
        }
    }
    // When every frame deletes an absent key, nothing changed and nothing is queued.
    if (tx.addedKeys.empty() && tx.replacedEntries.empty()) {
        return false;
    }
    pending_.push_back(std::move(tx));
    return true;
}

// The changes are already in the index; committing only drops the undo record of the oldest write,
// and an empty queue is ignored.
void Keystore::commitTransaction()
{
    if (!pending_.empty()) {
        pending_.pop_front();
    }
}

void Keystore::cancelTransaction()
{
    if (pending_.empty()) {
        return;
    }
    KeyTransaction tx = std::move(pending_.front());
    pending_.pop_front();

    auto touches = [](const KeyTransaction& t, const Key& key) {
        return std::find(t.addedKeys.begin(), t.addedKeys.end(), key) != t.addedKeys.end();
    };
    // Each old entry goes to the first later pending write that also touched the key, replacing
    // what that write recorded (this write's value); otherwise it is restored now with a change
    // event.
    for (auto& [key, oldEntry] : tx.replacedEntries) {
        bool handedOn = false;
        for (KeyTransaction& later : pending_) {
            if (later.replacedEntries.count(key) != 0 || touches(later, key)) {
                later.replacedEntries.insert_or_assign(key, std::move(oldEntry));
                handedOn = true;
                break;
            }
        }
        if (!handedOn) {
            IndexEntry* at = nullptr;
            entries_.insert(IndexKey(key), std::move(oldEntry), &at);
            notifier_.notify(key, std::optional<Value>(at->value));
        }
    }

    // For a key this write stored: a later write that recorded this write's value has that record
    // erased, so cancelling it removes the key; if a later write only stored it, that value
    // stands; with neither, the key is removed with a deletion event.
    for (const Key& key : tx.addedKeys) {
        // Keys that had an entry before were settled by the loop above and are not removed.
        const bool override = tx.replacedEntries.count(key) != 0;
        bool touched = false;
        for (KeyTransaction& later : pending_) {
            if (later.replacedEntries.count(key) != 0) {
                if (!override) {
                    later.replacedEntries.erase(key);
                }
                touched = true;
                break;
            }
            if (touches(later, key)) {
                touched = true;
                break;
            }
        }
        if (!touched && !override) {
            entries_.remove(key);
            notifier_.notify(key, std::nullopt);
        }
    }
}

// Keys and values are collected first, so disposal and events come only after every entry is gone.
std::size_t Keystore::clear()
{
    std::vector<std::pair<Key, Value>> all;
    all.reserve(entries_.length());
    for (auto it = entries_.begin(); it; ++it) {
        all.emplace_back(it.key().toKey(), std::move(it.value().value));
    }
    entries_.clear();
    for (const auto& [key, value] : all) {
        if (NuskObject* o = boundObjectOf(value)) {
            o->dispose();
        }
        notifier_.notify(key, std::nullopt);
    }
    // No obsolete frames are counted any more, and the next autoIncrement() returns 0.
    deletedEntries_ = 0;
    autoIncrementKey_ = -1;
    return all.size();
}

} // namespace zorv::store
