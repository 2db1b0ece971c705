#pragma once

#include "store/adapters/builtin_adapters.h"
#include "store/backend/storage_backend.h"
#include "store/binary/errors.h"
#include "store/box/box.h"
#include "store/box/box_impl.h"
#include "store/registry/type_registry.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace zorv::store {

struct NuskOptions {
    // Delivers change events; empty: they wait in the root until
    // runPendingEvents() is called.
    PostFn post = {};
    // The files; empty: the operating system's.
    std::shared_ptr<FileSystem> fileSystem = {};
    // The console lines; empty: standard output.
    ConsoleSink console = {};
    // A compaction that failed after its write was stored; empty: a console
    // line naming the box and the error.
    CompactionErrorHandler onCompactionError = {};
    // Runs a task on the thread that uses the store; called from a compaction
    // worker when its copy has ended, so the new file is swapped in soon.
    // Empty: the box swaps it in at its next write, compact() or close().
    PostFn workerPost = {};
};

// The engine root: the type registry of record adapters, the boxes opened
// in folders given by the caller, handed out by name with a check of their
// record type. Names are compared in lower case.
class NuskImpl : public TypeRegistryImpl {
public:
    explicit NuskImpl(NuskOptions options = {});
    ~NuskImpl() override;

    // Opens (or returns the already open) box `name` for record type T in
    // `folder`; Box<Value> opens the untyped box. Creates the folder, locks
    // the box, tidies and replays its file.
    template <class T> Box<T> openBox(const std::string& name, const std::filesystem::path& folder)
    {
        return Box<T>(openBoxInternal(name, folder, recordTypeOf<T>()));
    }
    // The open box `name` for record type T.
    template <class T> Box<T> box(const std::string& name) const
    {
        return Box<T>(getBoxInternal(name, recordTypeOf<T>()));
    }

    bool isBoxOpen(const std::string& name) const;
    // Closes every open box.
    void close();
    // Closes the open box of that name; nothing when none is open.
    void closeBox(const std::string& name);
    void unregisterBox(const std::string& name);
    // Makes the root ready for the user interface; chooses the backend manager.
    void initForUi();

    // The files of the boxes opened from now on (boxes already open keep theirs); empty: the
    // operating system's. Tests fail chosen writes of the process-wide root with it.
    void setFileSystem(std::shared_ptr<FileSystem> fileSystem);

    void setPost(PostFn post);
    // Sets NuskOptions::workerPost; call it before boxes are written.
    void setWorkerPost(PostFn post);
    // Runs the events waiting for delivery (when no post was given).
    std::size_t runPendingEvents();

    // The damaged box files repaired by the opens so far, in the order they
    // were opened; takeRepairs() hands them over and forgets them.
    const std::vector<BoxRepair>& repairs() const noexcept { return repairs_; }
    std::vector<BoxRepair> takeRepairs() { return std::exchange(repairs_, {}); }

    std::shared_ptr<BoxBase> getBoxWithoutCheckInternal(const std::string& name) const override;

    std::shared_ptr<BoxBaseImpl> openBoxInternal(
        const std::string& name, const std::filesystem::path& folder, const RecordType* recordType);
    std::shared_ptr<BoxBaseImpl> getBoxInternal(
        const std::string& name, const RecordType* recordType) const;

    // The two halves of an open, for a box opened on another thread than the one that uses
    // the root. prepareBox locks and replays the box without making it known; it touches no
    // state of the root but what stays fixed while boxes are in use (the registry once its
    // adapters are registered, and the backend manager: call initForUi() first), so it may
    // run on any thread while the root's thread goes on. A prepared box that is dropped is
    // closed with close() on any thread. adoptBox, on the root's thread once the preparing
    // thread has handed the box over (joined), makes it known as openBox would have, its
    // repair among the repairs; a box of that name already open fails it, the prepared one
    // closed.
    template <class T>
    std::shared_ptr<BoxBaseImpl> prepareBox(
        const std::string& name, const std::filesystem::path& folder)
    {
        return prepareBoxInternal(name, folder, recordTypeOf<T>());
    }
    std::shared_ptr<BoxBaseImpl> prepareBoxInternal(
        const std::string& name, const std::filesystem::path& folder, const RecordType* recordType);
    void adoptBox(const std::shared_ptr<BoxBaseImpl>& box);

    template <class T> static const RecordType* recordTypeOf()
    {
        if constexpr (std::is_same_v<T, Value>) {
            return nullptr;
        } else {
            return &RecordType::of<T>();
        }
    }

private:
    PostFn postForBoxes();

    NuskOptions options_;
    std::shared_ptr<FileSystem> fs_;
    std::unique_ptr<BackendManager> backendManager_;
    std::map<std::string, std::shared_ptr<BoxBaseImpl>> openBoxes_;
    std::shared_ptr<std::deque<std::function<void()>>> pendingEvents_
        = std::make_shared<std::deque<std::function<void()>>>();
    std::shared_ptr<PostFn> post_;
    std::shared_ptr<PostFn> workerPost_;
    std::vector<BoxRepair> repairs_;
};

// The process-wide engine root, made at first use.
NuskImpl& Nusk();

} // namespace zorv::store
