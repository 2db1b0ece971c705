/*
 * Sends the gateway's static calls to whichever backend is installed at call time, else to a
 * function-local fixed backend that answers every call with the success reply. ScopedApiBackend
 * saves the installed pointer and puts it back when destroyed, so nested scopes restore in reverse
 * order.
 */
#include "app/api/api_provider.h"

namespace zorv {

namespace {

// A function-local static, so the pointer is null until a scope installs a backend.
ApiBackend*& installedBackend()
{
    static ApiBackend* backend = nullptr;
    return backend;
}

} // namespace

QCoro::Task<ResponseModel> FixedReplyBackend::get(std::string)
{
    co_return ResponseModel::successReply();
}

QCoro::Task<ResponseModel> FixedReplyBackend::post(std::string, Json)
{
    co_return ResponseModel::successReply();
}

QCoro::Task<ResponseModel> FixedReplyBackend::patch(std::string, Json)
{
    co_return ResponseModel::successReply();
}

ApiBackend& ApiProvider::backend()
{
    if (auto* backend = installedBackend()) {
        return *backend;
    }
    // Made on the first call that finds nothing installed and kept until exit.
    static FixedReplyBackend fixed;
    return fixed;
}

QCoro::Task<ResponseModel> ApiProvider::getResponse(std::string path)
{
    // The backend is chosen when the call is made, so a later scope does not redirect a task
    // already returned.
    return backend().get(std::move(path));
}

QCoro::Task<ResponseModel> ApiProvider::postResponse(std::string path, Json body)
{
    return backend().post(std::move(path), std::move(body));
}

QCoro::Task<ResponseModel> ApiProvider::patchResponse(std::string path, Json body)
{
    return backend().patch(std::move(path), std::move(body));
}

ScopedApiBackend::ScopedApiBackend(ApiBackend& backend)
    : previous_(installedBackend())
{
    installedBackend() = &backend;
}

ScopedApiBackend::~ScopedApiBackend()
{
    installedBackend() = previous_;
}

} // namespace zorv
