#pragma once

#include "store/backend/storage_backend.h"
#include "store/box/box_base.h"
#include "store/box/change_notifier.h"
#include "store/box/compaction_strategy.h"
#include "store/box/keystore.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorv::store {

class NuskImpl;

// Reports a compaction that failed after the write that set it off was
// stored; the write itself still succeeds.
using CompactionErrorHandler = std::function<void(const std::string& box, std::exception_ptr)>;

// An open box without its record type: the entries in memory, persisted in
// the box file. Every call runs its file work synchronously; reads never
// touch the file. Typed access is Box<T> (box/box.h).
class BoxBaseImpl final : public BoxBase, public std::enable_shared_from_this<BoxBaseImpl> {
public:
    // `recordType` nullptr: the untyped box, any value.
    // `workerPost` runs a task on the box's thread and may be called from the
    // compaction worker; empty: a compaction whose copy has ended is swapped
    // in by the box's next write, compact(), awaitCompaction() or close().
    BoxBaseImpl(NuskImpl& root, std::string name, const RecordType* recordType,
        std::unique_ptr<StorageBackendVm> backend, PostFn post,
        CompactionErrorHandler onCompactionError,
        CompactionStrategy strategy = defaultCompactionStrategy, PostFn workerPost = {});
    ~BoxBaseImpl() override;

    const std::string& name() const noexcept override { return name_; }
    bool isOpen() const noexcept override { return open_; }
    std::optional<Value> getValue(const Key& key) const override;

    const RecordType* recordType() const noexcept { return recordType_; }
    const std::filesystem::path& path() const;

    // The stored value (shared record instance) or nullptr; valid until the
    // entry changes.
    const Value* find(const Key& key) const;
    bool containsKey(const Key& key) const;
    std::size_t length() const;
    std::vector<Key> keys() const;
    // Key order; valid until the box is written.
    Keystore::List::Iterator begin() const;
    Keystore::List::Iterator end() const;

    void put(const Key& key, Value value);
    void putAll(std::vector<std::pair<Key, Value>> entries);
    std::int64_t add(Value value);
    void deleteKey(const Key& key);
    void deleteAll(const std::vector<Key>& keys);
    std::size_t clear();
    // Compacts at once, waiting for a compaction that runs in the background.
    void compact();
    // Waits for a compaction that runs in the background and swaps its file
    // in; a failure goes to the compaction error handler.
    void awaitCompaction();
    bool compactionRunning() const noexcept { return backend_->compactionRunning(); }
    // Waits for a running compaction, then closes the files.
    void close();
    // Marks the box as one its root hands out: closing it then makes the root forget it. A box
    // that was never handed out closes without touching the root, on any thread.
    void markKnown() noexcept { known_ = true; }

    Subscription watch(BoxEventListener listener);

    // Replays the box file (called once, by the root).
    void initialize();

    Keystore& keystore() noexcept { return keystore_; }
    StorageBackendVm& backend() noexcept { return *backend_; }

private:
    void checkOpen() const;
    void writeFrames(std::vector<FramePtr> frames);
    void performCompactionIfNeeded();
    void finishCompaction();
    void reportCompactionError(std::exception_ptr error);

    NuskImpl& root_;
    std::string name_;
    const RecordType* recordType_;
    std::unique_ptr<StorageBackendVm> backend_;
    ChangeNotifier notifier_;
    Keystore keystore_;
    CompactionErrorHandler onCompactionError_;
    CompactionStrategy strategy_;
    PostFn workerPost_;
    std::int64_t deletedWhenCompactionStarted_ = 0;
    bool open_ = true;
    bool known_ = false;
};

} // namespace zorv::store
