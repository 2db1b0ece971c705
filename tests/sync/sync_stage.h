#pragma once

// The fourteen boxes opened empty in a data folder of the test's own (change notices from the
// event loop, as the program delivers them), the program clock held by the test, and a
// gateway that records every request and can refuse chosen paths.

#include "app/api/api_provider.h"
#include "storage/nusk/init_nusk.h"
#include "store/nusk.h"
#include "utils/time/manual_clock.h"

#include "shell/shell_test_support.h"
#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <sys/resource.h>

#include <csignal>
#include <string>
#include <vector>

namespace zorv::test {

class RecordingBackend final : public ApiBackend {
public:
    std::vector<std::string> paths;
    // A GET whose path starts with this text fails with the message.
    std::vector<std::pair<std::string, std::string>> failing;

    QCoro::Task<ResponseModel> get(std::string path) override
    {
        paths.push_back(path);
        for (const auto& [prefix, message] : failing) {
            if (path.rfind(prefix, 0) == 0) {
                ResponseModel reply;
                reply.success = false;
                reply.error = ErrorModel {message, 500};
                co_return reply;
            }
        }
        co_return ResponseModel::successReply();
    }
    QCoro::Task<ResponseModel> post(std::string, Json) override
    {
        co_return ResponseModel::successReply();
    }
    QCoro::Task<ResponseModel> patch(std::string, Json) override
    {
        co_return ResponseModel::successReply();
    }
};

// From start() on, no file of this process may grow: every box write fails.
class FileGrowthBlock {
public:
    ~FileGrowthBlock() { stop(); }
    void start()
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit none = saved_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
        active_ = true;
    }
    void stop()
    {
        if (active_) {
            setrlimit(RLIMIT_FSIZE, &saved_);
        }
        active_ = false;
    }

private:
    rlimit saved_ {};
    bool active_ = false;
};

class SyncStage {
public:
    SyncStage()
        : clockScope_(clock)
        , backendScope_(backend)
    {
        store::Nusk().setPost([](std::function<void()> event) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [event = std::move(event)] { event(); },
                Qt::QueuedConnection);
        });
        nusk::initNusk(dir_.path());
    }
    ~SyncStage()
    {
        growth.stop();
        drainEvents();
        store::Nusk().close();
    }
    SyncStage(const SyncStage&) = delete;
    SyncStage& operator=(const SyncStage&) = delete;

    const std::filesystem::path& dataFolder() const { return dir_.path(); }

    ManualClock clock;
    RecordingBackend backend;
    FileGrowthBlock growth;

private:
    TempDir dir_;
    ScopedClock clockScope_;
    ScopedApiBackend backendScope_;
};

} // namespace zorv::test
