#pragma once

// A gateway backend that records every request and answers with a reply of the test's choice
// (the fixed success reply unless told otherwise), for the failure paths that the program's
// own gateway never takes.

#include "app/api/api_provider.h"
#include "app/async/completion.h"

#include <optional>

#include <string>
#include <vector>

namespace zorv::test {

class RecordingBackend final : public ApiBackend {
public:
    struct Request {
        std::string path;
        Json body;
    };

    ResponseModel reply = ResponseModel::successReply();
    std::vector<Request> posts;
    // While set, a post waits for it: the reply is held at the gateway until the test gives it.
    std::optional<Completion<ResponseModel>> held;

    QCoro::Task<ResponseModel> get(std::string) override { co_return reply; }
    QCoro::Task<ResponseModel> post(std::string path, Json body) override
    {
        posts.push_back({std::move(path), std::move(body)});
        if (held) {
            const Completion<ResponseModel> waiting = *held;
            co_return co_await waiting.wait();
        }
        co_return reply;
    }
    QCoro::Task<ResponseModel> patch(std::string, Json) override { co_return reply; }

    static ResponseModel failure(const std::string& message)
    {
        ResponseModel r;
        r.success = false;
        r.error.message = message;
        r.error.code = 500;
        return r;
    }
};

} // namespace zorv::test
