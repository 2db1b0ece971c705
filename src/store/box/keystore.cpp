#include "store/box/keystore.h"

#include "store/binary/errors.h"
#include "store/object/nusk_list.h"
#include "store/object/nusk_object.h"

#include <algorithm>

namespace zorv::store {

Keystore::Keystore(const BoxBase& box, ChangeNotifier& notifier)
    : box_(box), notifier_(notifier), arena_(BlockArena::create())
{
    entries_.useArena(arena_.get());
}

Keystore::~Keystore() = default;

static bool sameInstance(const Value& a, const Value* b)
{
    return b != nullptr && a.isRecord() && b->isRecord() &&
           a.asRecord().object == b->asRecord().object;
}

void Keystore::unbindIfReplaced(const FramePtr& old, const Value* newValue)
{
    if (!old || old->deleted) {
        return;
    }
    if (NuskObject* o = boundObjectOf(old->value); o != nullptr && !sameInstance(old->value, newValue)) {
        o->dispose();
    }
}

FramePtr Keystore::insert(FramePtr frame, bool notify)
{
    std::optional<FramePtr> old;
    if (frame->deleted) {
        old = entries_.remove(frame->key);
    } else {
        if (frame->key.isInt() && frame->key.asInt() > autoIncrementKey_) {
            autoIncrementKey_ = frame->key.asInt();
        }
        if (NuskObject* o = boundObjectOf(frame->value)) {
            o->bindInternal(box_, frame->key);
        }
        old = entries_.insert(frame->key, frame);
    }
    if (old) {
        ++deletedEntries_;
        unbindIfReplaced(*old, frame->deleted ? nullptr : &frame->value);
    }
    if (notify && (!frame->deleted || old)) {
        notifier_.notify(frame->key, frame->deleted ? std::nullopt
                                                    : std::optional<Value>(frame->value));
    }
    return old ? *old : nullptr;
}

std::vector<FramePtr> Keystore::frames() const
{
    std::vector<FramePtr> out;
    out.reserve(entries_.length());
    for (auto it = entries_.begin(); it; ++it) {
        out.push_back(it.value());
    }
    return out;
}

std::vector<Key> Keystore::keys() const
{
    std::vector<Key> out;
    out.reserve(entries_.length());
    for (auto it = entries_.begin(); it; ++it) {
        out.push_back(it.key());
    }
    return out;
}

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
                            "different keys (\"" +
                            current->toString() + "\" and \"" + f->key.toString() + "\").");
        }
        planned.insert_or_assign(o, f->key);
    }
}

bool Keystore::beginTransaction(const std::vector<FramePtr>& frames)
{
    checkBindings(frames);
    KeyTransaction tx;
    for (const FramePtr& frame : frames) {
        if (!frame->deleted) {
            tx.addedKeys.push_back(frame->key);
        }
        FramePtr old = insert(frame, true);
        if (old) {
            tx.replacedFrames.insert_or_assign(frame->key, std::move(old));
        }
    }
    if (tx.addedKeys.empty() && tx.replacedFrames.empty()) {
        return false;
    }
    pending_.push_back(std::move(tx));
    return true;
}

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

    for (auto& [key, oldFrame] : tx.replacedFrames) {
        bool handedOn = false;
        for (KeyTransaction& later : pending_) {
            if (later.replacedFrames.count(key) != 0 ||
                std::find(later.addedKeys.begin(), later.addedKeys.end(), key) !=
                    later.addedKeys.end()) {
                later.replacedFrames.insert_or_assign(key, oldFrame);
                handedOn = true;
                break;
            }
        }
        if (!handedOn) {
            entries_.insert(key, oldFrame);
            notifier_.notify(key, oldFrame->deleted ? std::nullopt
                                                    : std::optional<Value>(oldFrame->value));
        }
    }

    for (const Key& key : tx.addedKeys) {
        const bool override = tx.replacedFrames.count(key) != 0;
        bool touched = false;
        for (KeyTransaction& later : pending_) {
            if (later.replacedFrames.count(key) != 0) {
                if (!override) {
                    later.replacedFrames.erase(key);
                }
                touched = true;
                break;
            }
            if (std::find(later.addedKeys.begin(), later.addedKeys.end(), key) !=
                later.addedKeys.end()) {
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

std::size_t Keystore::clear()
{
    std::vector<FramePtr> all = frames();
    entries_.clear();
    for (const FramePtr& f : all) {
        if (NuskObject* o = boundObjectOf(f->value)) {
            o->dispose();
        }
        notifier_.notify(f->key, std::nullopt);
    }
    deletedEntries_ = 0;
    autoIncrementKey_ = -1;
    return all.size();
}

} // namespace zorv::store
