#pragma once

// What the payment and client screen tests stand on: all fourteen boxes in a data folder of the
// test's own (change notices from the event loop, as in the program), a gateway backend that
// records what it is sent and answers what the test says, and a host lookup with a fixed answer.

#include "app/api/api_provider.h"
#include "storage/nusk/init_nusk.h"
#include "store/nusk.h"
#include "support/temp_dir.h"
#include "utils/platform/host_lookup.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace zorv::test {

class AllBoxesStage {
public:
    AllBoxesStage()
    {
        store::Nusk().setPost([](std::function<void()> event) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [event = std::move(event)] { event(); },
                Qt::QueuedConnection);
        });
        nusk::nuskRegisterAdapters();
        nusk::nuskOpen(dir_.path());
    }
    ~AllBoxesStage() { store::Nusk().close(); }
    AllBoxesStage(const AllBoxesStage&) = delete;
    AllBoxesStage& operator=(const AllBoxesStage&) = delete;

    const std::filesystem::path& folder() const { return dir_.path(); }

private:
    TempDir dir_;
};

// A back office that answers every request with the reply set for its path (the fixed success
// reply otherwise) and remembers each request.
class RecordingBackend final : public ApiBackend {
public:
    struct Request {
        std::string method;
        std::string path;
        Json body;
    };

    std::vector<Request> requests;
    std::map<std::string, ResponseModel> replies;

    QCoro::Task<ResponseModel> get(std::string path) override
    {
        co_return answer("GET", std::move(path), {});
    }
    QCoro::Task<ResponseModel> post(std::string path, Json body) override
    {
        co_return answer("POST", std::move(path), std::move(body));
    }
    QCoro::Task<ResponseModel> patch(std::string path, Json body) override
    {
        co_return answer("PATCH", std::move(path), std::move(body));
    }

    static ResponseModel failure(std::string message)
    {
        ResponseModel reply;
        reply.success = false;
        reply.error = {std::move(message), 500};
        return reply;
    }

private:
    ResponseModel answer(std::string method, std::string path, Json body)
    {
        requests.push_back({std::move(method), path, std::move(body)});
        const auto found = replies.find(path);
        return found == replies.end() ? ResponseModel::successReply() : found->second;
    }
};

// The network check's answer: reachable, or a lookup that fails as it does without network.
class FixedLookup final : public HostLookup {
public:
    bool reachable = true;
    QCoro::Task<QStringList> lookUp(QString) override
    {
        if (!reachable)
            throw std::runtime_error("no network");
        co_return QStringList {QStringLiteral("192.0.2.1")};
    }
};

} // namespace zorv::test
