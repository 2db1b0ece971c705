#pragma once

// A back office for the failure paths the fixed gateway never takes: it records every request
// and answers each path with the replies queued for it (success once the queue is empty), or
// holds a path's reply until the test lets it go.

#include "app/api/api_provider.h"
#include "app/async/completion.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace zorv::test {

inline ResponseModel failureReply(std::string message)
{
    ResponseModel reply;
    reply.success = false;
    reply.error = ErrorModel {std::move(message), 400};
    return reply;
}

class ScriptedBackend final : public ApiBackend {
public:
    struct Request {
        std::string method;
        std::string path;
        Json body;
    };

    ScriptedBackend()
        : scoped_(*this)
    { }

    void failNext(const std::string& path, std::string message)
    {
        queued_[path].push_back(failureReply(std::move(message)));
    }
    // The next request to the path waits until release().
    void holdNext(const std::string& path) { held_[path] = Completion<ResponseModel>(); }
    void release(const std::string& path, ResponseModel reply = ResponseModel::successReply())
    {
        waiting_.at(path).complete(std::move(reply));
    }

    std::vector<Request> requests;
    std::vector<Request> requestsTo(const std::string& path) const
    {
        std::vector<Request> found;
        for (const auto& r : requests) {
            if (r.path == path) {
                found.push_back(r);
            }
        }
        return found;
    }

    QCoro::Task<ResponseModel> get(std::string path) override
    {
        return answer("GET", std::move(path), Json());
    }
    QCoro::Task<ResponseModel> post(std::string path, Json body) override
    {
        return answer("POST", std::move(path), std::move(body));
    }
    QCoro::Task<ResponseModel> patch(std::string path, Json body) override
    {
        return answer("PATCH", std::move(path), std::move(body));
    }

private:
    QCoro::Task<ResponseModel> answer(std::string method, std::string path, Json body)
    {
        requests.push_back({method, path, body});
        if (auto held = held_.find(path); held != held_.end()) {
            const Completion<ResponseModel> reply = held->second;
            held_.erase(held);
            waiting_[path] = reply;
            co_return co_await reply.wait();
        }
        auto& queue = queued_[path];
        if (queue.empty()) {
            co_return ResponseModel::successReply();
        }
        ResponseModel reply = queue.front();
        queue.pop_front();
        co_return reply;
    }

    std::map<std::string, std::deque<ResponseModel>> queued_;
    std::map<std::string, Completion<ResponseModel>> held_;
    std::map<std::string, Completion<ResponseModel>> waiting_; // requested, not yet answered
    ScopedApiBackend scoped_;
};

} // namespace zorv::test
