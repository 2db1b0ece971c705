// The gateway's fixed reply, and exception reports that go out without waiting and always
// reach standard error.
#include "app/api/api_provider.h"
#include "app/async/completion.h"
#include "utils/exception/exception_use_case.h"

#include "shell_test_support.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

namespace zorv {
namespace {

// Captures standard error while it lives.
class CapturedStderr {
public:
    // buffer_ is declared before previous_, so it already exists when previous_'s initializer
    // hands its buffer to std::cerr.
    CapturedStderr()
        : previous_(std::cerr.rdbuf(buffer_.rdbuf()))
    { }
    ~CapturedStderr() { std::cerr.rdbuf(previous_); }
    std::string text() const { return buffer_.str(); }

private:
    std::ostringstream buffer_;
    std::streambuf* previous_;
};

QCoro::Task<> collect(QCoro::Task<ResponseModel> call, std::vector<ResponseModel>& into)
{
    // The reply is pushed only once the call finishes, so the vector's size counts the finished
    // calls.
    into.push_back(co_await call);
}

TEST(ApiProvider, EveryCallGetsTheFixedSuccessReplyAtOnce)
{
    std::vector<ResponseModel> replies;
    spawn(collect(ApiProvider::getResponse("/orders?search=12"), replies));
    spawn(collect(ApiProvider::postResponse("/orders", Json {{"total_price", 5}}), replies));
    spawn(collect(ApiProvider::patchResponse("/clients/7", Json::object()), replies));
    // All three replies are present straight after spawning, so each call completed without
    // suspending.
    ASSERT_EQ(replies.size(), 3u) << "no call waits for anything";
    for (const auto& reply : replies) {
        EXPECT_TRUE(reply.success);
        EXPECT_TRUE(reply.data.empty());
        EXPECT_EQ(reply.error.message, "");
        // The fixed reply has success set, empty data, an empty message and code -1.
        EXPECT_EQ(reply.error.code, -1);
        EXPECT_EQ(reply, ResponseModel::successReply());
    }
}

// A back office that answers only when told to.
class HeldBackend final : public ApiBackend {
public:
    // Records each post's path and body in call order. Every method then waits on the shared
    // answer until the test completes it.
    std::vector<std::pair<std::string, Json>> posts;
    Completion<ResponseModel> answer;

    QCoro::Task<ResponseModel> get(std::string) override { co_return co_await answer.wait(); }
    QCoro::Task<ResponseModel> post(std::string path, Json body) override
    {
        posts.emplace_back(path, body);
        co_return co_await answer.wait();
    }
    QCoro::Task<ResponseModel> patch(std::string, Json) override
    {
        co_return co_await answer.wait();
    }
};

TEST(ExceptionUseCase, SendsTheReportAsMessageWithoutWaitingAndWritesItToStderr)
{
    HeldBackend backend;
    ScopedApiBackend scoped(backend);
    CapturedStderr err;

    // The report must be posted and written to standard error before the gateway answers.
    ExceptionUseCase::sendException("<b>boom</b>");
    // Back in the caller before the gateway has answered.
    ASSERT_EQ(backend.posts.size(), 1u);
    // The body is an object holding the report under "message".
    EXPECT_EQ(backend.posts[0].second, (Json {{"message", "<b>boom</b>"}}));
    EXPECT_NE(err.text().find("<b>boom</b>"), std::string::npos);
    // Completing and draining lets the suspended post finish before the backend and its scope are
    // destroyed at the end of the test.
    backend.answer.complete(ResponseModel::successReply());
    test::drainEvents();
}

// A back office whose post fails outright.
class FailingBackend final : public ApiBackend {
public:
    QCoro::Task<ResponseModel> get(std::string) override { co_return ResponseModel {}; }
    QCoro::Task<ResponseModel> post(std::string, Json) override
    {
        // The throw is inside a coroutine body, so it reaches whoever awaits the post rather than
        // the caller of post.
        throw std::runtime_error("no route to host");
        co_return ResponseModel {};
    }
    QCoro::Task<ResponseModel> patch(std::string, Json) override { co_return ResponseModel {}; }
};

TEST(ExceptionUseCase, AFailedSendIsWrittenOutAndNeverReportedAgain)
{
    FailingBackend backend;
    ScopedApiBackend scoped(backend);
    test::CapturedAsyncErrors reported;
    CapturedStderr err;
    EXPECT_NO_THROW(ExceptionUseCase::sendException("report"));
    EXPECT_NE(err.text().find("no route to host"), std::string::npos);
    // The failure text goes to standard error and nothing reaches the asynchronous error hook, so
    // a failing send cannot start another report.
    EXPECT_TRUE(reported.texts.empty());
}

} // namespace
} // namespace zorv
