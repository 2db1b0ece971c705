/*
 * Implements the engine root: boxes are opened under lower-cased names, kept in openBoxes_ and
 * handed out only when their record type matches. Opening is split into prepareBoxInternal(),
 * which needs the backend manager made by initForUi(), and adoptBox(), which records repairs and
 * makes the box known. Box events go through the root's current post or, without one, wait in
 * pendingEvents_ for runPendingEvents(). Box and worker closures hold only weak pointers, so tasks
 * posted after the root is gone are dropped.
 */
#include "store/nusk.h"

#include "store/util/utf8.h"

#include <algorithm>

namespace zorv::store {
namespace {

// Box names compare as Unicode text in lower case, whatever the process locale.
std::string lowerCase(const std::string& s)
{
    // The name is checked as UTF-8 text before it is lowered.
    utf8::check(s, "a box name");
    return utf8::toLowerCase(s);
}

std::string recordTypeName(const RecordType* type)
{
    // A null type is the untyped Box<Value>, named dynamic in error messages.
    return type ? type->name : "dynamic";
}

} // namespace

// The base and options_ both fall back to the standard console, so the default error handler below
// captures a non-empty one.
NuskImpl::NuskImpl(NuskOptions options)
    : TypeRegistryImpl(options.console ? options.console : standardConsole())
    , options_(std::move(options))
    , fs_(options_.fileSystem ? options_.fileSystem : osFileSystem())
{
    if (!options_.console) {
        options_.console = standardConsole();
    }
    if (!options_.onCompactionError) {
        ConsoleSink console = options_.console;
        // Rethrows to read the message; errors not derived from std::exception are reported
        // without one.
        options_.onCompactionError = [console](const std::string& box, std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                console("Compaction of box \"" + box + "\" failed: " + e.what());
            } catch (...) {
                console("Compaction of box \"" + box + "\" failed.");
            }
        };
    }
    // Shared so that closures handed to boxes see later setPost() and setWorkerPost() calls.
    post_ = std::make_shared<PostFn>(options_.post);
    workerPost_ = std::make_shared<PostFn>(options_.workerPost);
    registerDefaultAdapters(*this);
}

NuskImpl::~NuskImpl()
{
    try {
        close();
    } catch (...) { // NOLINT(bugprone-empty-catch): a destructor cannot report
    }
}

PostFn NuskImpl::postForBoxes()
{
    // Boxes post through the root's current post, so setPost reaches the
    // boxes that are already open.
    std::weak_ptr<PostFn> weakPost = post_;
    std::weak_ptr<std::deque<std::function<void()>>> weakQueue = pendingEvents_;
    // Tasks are queued only while the root has no post; once the root is gone both locks fail and
    // the task is dropped.
    return [weakPost, weakQueue](std::function<void()> task) {
        auto post = weakPost.lock();
        if (post && *post) {
            (*post)(std::move(task));
        } else if (auto queue = weakQueue.lock()) {
            queue->push_back(std::move(task));
        }
    };
}

void NuskImpl::setFileSystem(std::shared_ptr<FileSystem> fileSystem)
{
    // The next initForUi() then builds a manager over the new file system.
    fs_ = fileSystem ? std::move(fileSystem) : osFileSystem();
    // The manager only opens boxes: the open ones keep the files it gave them.
    backendManager_.reset();
}

void NuskImpl::setPost(PostFn post)
{
    *post_ = std::move(post);
}

void NuskImpl::setWorkerPost(PostFn post)
{
    *workerPost_ = std::move(post);
}

// The loop checks the queue again after each task, so tasks queued by a running task run too;
// returns how many ran.
std::size_t NuskImpl::runPendingEvents()
{
    std::size_t ran = 0;
    while (!pendingEvents_->empty()) {
        auto task = std::move(pendingEvents_->front());
        pendingEvents_->pop_front();
        task();
        ++ran;
    }
    return ran;
}

void NuskImpl::initForUi()
{
    if (!backendManager_) {
        backendManager_ = std::make_unique<BackendManager>(fs_, options_.console);
    }
}

std::shared_ptr<BoxBaseImpl> NuskImpl::openBoxInternal(
    const std::string& rawName, const std::filesystem::path& folder, const RecordType* recordType)
{
    // An open box goes through the type check instead of being opened twice.
    const std::string name = lowerCase(rawName);
    if (openBoxes_.count(name) != 0) {
        return getBoxInternal(name, recordType);
    }
    initForUi();
    std::shared_ptr<BoxBaseImpl> box = prepareBoxInternal(name, folder, recordType);
    adoptBox(box);
    return box;
}

std::shared_ptr<BoxBaseImpl> NuskImpl::prepareBoxInternal(
    const std::string& rawName, const std::filesystem::path& folder, const RecordType* recordType)
{
    // Reads only what stays fixed while boxes are in use: the registry, the file system and
    // the backend manager, which initForUi() made before.
    if (!backendManager_) {
        throw NuskError("The store is not ready: initForUi() comes before a box is prepared.");
    }
    const std::string name = lowerCase(rawName);
    std::unique_ptr<StorageBackendVm> backend = backendManager_->open(name, folder);
    // A worker reaches the root's current worker post; none once the root is gone.
    std::weak_ptr<PostFn> weakWorkerPost = workerPost_;
    PostFn workerPost = [weakWorkerPost](std::function<void()> task) {
        if (auto post = weakWorkerPost.lock(); post && *post) {
            (*post)(std::move(task));
        }
    };
    auto box
        = std::make_shared<BoxBaseImpl>(*this, name, recordType, std::move(backend), postForBoxes(),
            options_.onCompactionError, defaultCompactionStrategy, std::move(workerPost));
    // A failed initialize closes the half-opened box, then rethrows the initialize error.
    try {
        box->initialize();
    } catch (...) {
        try {
            box->close();
        } catch (...) { // NOLINT(bugprone-empty-catch): the open's error is the one reported
        }
        throw;
    }
    return box;
}

void NuskImpl::adoptBox(const std::shared_ptr<BoxBaseImpl>& box)
{
    // A box of the same name adopted in the meantime stays; the new one is closed before the
    // error.
    if (openBoxes_.count(box->name()) != 0) {
        box->close();
        throw NuskError("The box \"" + box->name() + "\" is already open.");
    }
    // Only opens that repaired a file add to repairs_.
    if (const auto& repair = box->backend().repair()) {
        repairs_.push_back(*repair);
    }
    box->markKnown();
    openBoxes_.emplace(box->name(), box);
}

std::shared_ptr<BoxBaseImpl> NuskImpl::getBoxInternal(
    const std::string& rawName, const RecordType* recordType) const
{
    const std::string name = lowerCase(rawName);
    auto it = openBoxes_.find(name);
    if (it == openBoxes_.end()) {
        throw NuskError("Box not found. Did you forget to call Nusk.openBox()?");
    }
    // The type pointers must match exactly, so Box<Value> (null) and a typed box of the same name
    // never match.
    if (it->second->recordType() != recordType) {
        throw NuskError("The box \"" + name + "\" is already open and of type Box<"
            + recordTypeName(it->second->recordType()) + ">.");
    }
    return it->second;
}

bool NuskImpl::isBoxOpen(const std::string& name) const
{
    return openBoxes_.count(lowerCase(name)) != 0;
}

void NuskImpl::close()
{
    std::exception_ptr first;
    // Iterates a copy so closes that change openBoxes_ cannot break the loop; every box is closed
    // after a failure too, and the first error is rethrown once the map is empty.
    auto boxes = openBoxes_;
    for (auto& [name, box] : boxes) {
        try {
            box->close();
        } catch (...) {
            if (!first) {
                first = std::current_exception();
            }
        }
    }
    openBoxes_.clear();
    if (first) {
        std::rethrow_exception(first);
    }
}

void NuskImpl::closeBox(const std::string& name)
{
    auto it = openBoxes_.find(lowerCase(name));
    if (it == openBoxes_.end()) {
        return;
    }
    // Erased before closing, so a failed close still leaves the name unregistered; the local
    // shared_ptr keeps the box alive through close().
    const std::shared_ptr<BoxBaseImpl> box = it->second;
    openBoxes_.erase(it);
    box->close();
}

void NuskImpl::unregisterBox(const std::string& name)
{
    openBoxes_.erase(lowerCase(name));
}

std::shared_ptr<BoxBase> NuskImpl::getBoxWithoutCheckInternal(const std::string& name) const
{
    auto it = openBoxes_.find(lowerCase(name));
    return it == openBoxes_.end() ? nullptr : it->second;
}

NuskImpl& Nusk()
{
    // Built on first call and destroyed at exit, when its destructor closes the open boxes.
    static NuskImpl root;
    return root;
}

} // namespace zorv::store
