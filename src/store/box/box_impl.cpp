/*
 * Keeps an open box's entries in the keystore and persists each change through the storage
 * backend. Every write path ends in writeFrames. It checks the box and keys and stages the frames
 * in the keystore. It then writes them to the file and commits, or takes the stage back if the
 * file write throws. A committed write may start a background copy of the live frames.
 * finishCompaction swaps that copy in later, from the next write, compact(), awaitCompaction(),
 * close() or a task posted by the worker.
 */
#include "store/box/box_impl.h"

#include "store/binary/errors.h"
#include "store/nusk.h"

namespace zorv::store {

BoxBaseImpl::BoxBaseImpl(NuskImpl& root, std::string name, const RecordType* recordType,
    std::unique_ptr<StorageBackendVm> backend, PostFn post,
    CompactionErrorHandler onCompactionError, CompactionStrategy strategy, PostFn workerPost)
    : root_(root)
    , name_(std::move(name))
    , recordType_(recordType)
    , backend_(std::move(backend))
    , notifier_(std::move(post))
    , keystore_(*this, notifier_)
    , onCompactionError_(std::move(onCompactionError))
    , strategy_(std::move(strategy))
    , workerPost_(std::move(workerPost))
{ }

BoxBaseImpl::~BoxBaseImpl() = default;

void BoxBaseImpl::checkOpen() const
{
    if (!open_) {
        throw NuskError("Box has already been closed.");
    }
}

const std::filesystem::path& BoxBaseImpl::path() const
{
    return backend_->path();
}

const Value* BoxBaseImpl::find(const Key& key) const
{
    checkOpen();
    const IndexEntry* entry = keystore_.get(key);
    return entry == nullptr ? nullptr : &entry->value;
}

std::optional<Value> BoxBaseImpl::getValue(const Key& key) const
{
    const Value* v = find(key);
    return v == nullptr ? std::nullopt : std::optional<Value>(*v);
}

bool BoxBaseImpl::containsKey(const Key& key) const
{
    checkOpen();
    return keystore_.containsKey(key);
}

std::size_t BoxBaseImpl::length() const
{
    checkOpen();
    return keystore_.length();
}

std::vector<Key> BoxBaseImpl::keys() const
{
    checkOpen();
    return keystore_.keys();
}

Keystore::List::Iterator BoxBaseImpl::begin() const
{
    checkOpen();
    return keystore_.begin();
}

Keystore::List::Iterator BoxBaseImpl::end() const
{
    return keystore_.end();
}

void BoxBaseImpl::put(const Key& key, Value value)
{
    // A single put goes through putAll, so it gets the same type check and a one-frame write.
    std::vector<std::pair<Key, Value>> one;
    one.emplace_back(key, std::move(value));
    putAll(std::move(one));
}

void BoxBaseImpl::putAll(std::vector<std::pair<Key, Value>> entries)
{
    std::vector<FramePtr> frames;
    frames.reserve(entries.size());
    for (auto& [key, value] : entries) {
        // Every entry is checked before any frame reaches writeFrames, so one value of the wrong
        // record type throws and none of the batch is stored.
        if (recordType_ != nullptr) {
            const RecordType* t = value.recordType();
            if (t == nullptr || !t->belongsTo(*recordType_)) {
                throw NuskTypeError("type '" + value.typeName() + "' is not a subtype of type '"
                    + recordType_->name + "'");
            }
        }
        frames.push_back(std::make_shared<Frame>(Frame::valueFrame(key, std::move(value))));
    }
    writeFrames(std::move(frames));
}

std::int64_t BoxBaseImpl::add(Value value)
{
    const std::int64_t key = keystore_.autoIncrement();
    put(key, std::move(value));
    return key;
}

void BoxBaseImpl::deleteKey(const Key& key)
{
    deleteAll({key});
}

void BoxBaseImpl::deleteAll(const std::vector<Key>& keys)
{
    std::vector<FramePtr> frames;
    for (const Key& key : keys) {
        // Keys not in the box yield no frame, so deleting absent keys writes nothing to the file.
        if (keystore_.containsKey(key)) {
            frames.push_back(std::make_shared<Frame>(Frame::deletion(key)));
        }
    }
    if (frames.empty()) {
        checkOpen();
        return;
    }
    writeFrames(std::move(frames));
}

void BoxBaseImpl::writeFrames(std::vector<FramePtr> frames)
{
    checkOpen();
    for (const FramePtr& f : frames) {
        // All keys are checked before any change, so a key refused by checkKey leaves both memory
        // and file untouched.
        checkKey(f->key);
    }
    if (backend_->compactionCopied()) {
        // Swap the finished copy in first, so this write lands in the new file.
        finishCompaction();
    }
    // A false result from the keystore ends the write with no file work.
    if (!keystore_.beginTransaction(frames)) {
        return;
    }
    try {
        backend_->writeFrames(frames);
    } catch (...) {
        // The file write failed, so the staged changes are taken back from memory before the error
        // propagates.
        keystore_.cancelTransaction();
        throw;
    }
    // File places are recorded and the commit made only after the frames are on disk; compaction
    // is considered last, so this write's obsolete frames count.
    keystore_.placeWritten(frames);
    keystore_.commitTransaction();
    performCompactionIfNeeded();
}

void BoxBaseImpl::performCompactionIfNeeded()
{
    // With the default strategy, 400 entries and 70 obsolete frames give a ratio of 0.175, so a
    // copy starts. 400 and 50 do not, since 50 is not above 60.
    if (backend_->compactionRunning()
        || !strategy_(static_cast<std::int64_t>(keystore_.length()), keystore_.deletedEntries())) {
        return;
    }
    // The live frames are copied by a worker; the write that set it off has
    // already returned its result to nobody but is stored, so it never waits.
    std::function<void()> onCopied = [] {};
    if (workerPost_) {
        std::weak_ptr<BoxBaseImpl> weak = weak_from_this();
        // The worker only posts back to the box's thread. The weak pointer lets a box that is gone
        // or closed by then skip the swap.
        onCopied = [weak, post = workerPost_] {
            post([weak] {
                auto self = weak.lock();
                if (self && self->open_ && self->backend_->compactionCopied()) {
                    self->finishCompaction();
                }
            });
        };
    }
    try {
        // Remembers how many obsolete frames the copy drops, so finishCompaction subtracts just
        // those and keeps the count of ones arising during the copy.
        deletedWhenCompactionStarted_ = keystore_.deletedEntries();
        backend_->startCompaction(keystore_.places(), std::move(onCopied));
    } catch (...) {
        // A failure to start is reported, not thrown, because the write that set it off is already
        // stored.
        reportCompactionError(std::current_exception());
    }
}

void BoxBaseImpl::finishCompaction()
{
    try {
        backend_->finishCompaction(keystore_);
        // What became obsolete while the worker copied is still in the file.
        keystore_.forgetDeletedEntries(deletedWhenCompactionStarted_);
    } catch (...) {
        reportCompactionError(std::current_exception());
    }
}

void BoxBaseImpl::reportCompactionError(std::exception_ptr error)
{
    if (onCompactionError_) {
        onCompactionError_(name_, std::move(error));
    }
}

void BoxBaseImpl::awaitCompaction()
{
    checkOpen();
    if (backend_->compactionRunning()) {
        finishCompaction();
    }
}

std::size_t BoxBaseImpl::clear()
{
    checkOpen();
    // The file is emptied before memory, so a throwing backend leaves the entries in place.
    backend_->clear();
    return keystore_.clear();
}

void BoxBaseImpl::compact()
{
    checkOpen();
    if (backend_->compactionRunning()) {
        finishCompaction();
    }
    if (keystore_.deletedEntries() == 0) {
        return;
    }
    backend_->compact(keystore_);
    keystore_.resetDeletedEntries();
}

void BoxBaseImpl::close()
{
    if (!open_) {
        return;
    }
    if (backend_->compactionRunning()) {
        finishCompaction();
    }
    // The pending copy is swapped in while still open; then calls are refused, the keystore
    // closes, the root forgets the box, and the files close last.
    open_ = false;
    keystore_.close();
    if (known_) {
        root_.unregisterBox(name_);
    }
    backend_->close();
}

Subscription BoxBaseImpl::watch(BoxEventListener listener)
{
    checkOpen();
    return keystore_.watch(std::move(listener));
}

void BoxBaseImpl::initialize()
{
    backend_->initialize(root_, keystore_);
}

} // namespace zorv::store
