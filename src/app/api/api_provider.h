#pragma once

#include "features/common/data/models/response_model.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <string>

namespace zorv {

// Where the gateway's requests go. The program's one backend answers every request at once
// with the fixed success reply and sends nothing; tests put in their own to reach the failure
// paths that reply never takes.
class ApiBackend {
public:
    virtual ~ApiBackend() = default;
    virtual QCoro::Task<ResponseModel> get(std::string path) = 0;
    virtual QCoro::Task<ResponseModel> post(std::string path, Json body) = 0;
    virtual QCoro::Task<ResponseModel> patch(std::string path, Json body) = 0;
};

// The answer of this system's gateway: the fixed success reply, whatever was asked.
class FixedReplyBackend final : public ApiBackend {
public:
    QCoro::Task<ResponseModel> get(std::string path) override;
    QCoro::Task<ResponseModel> post(std::string path, Json body) override;
    QCoro::Task<ResponseModel> patch(std::string path, Json body) override;
};

// The back-office gateway: every exchange with the back office goes through it. A feature
// assembles the path (ids and query values included) and the body and reads the reply's
// success flag and data.
class ApiProvider {
public:
    static QCoro::Task<ResponseModel> getResponse(std::string path);
    static QCoro::Task<ResponseModel> postResponse(std::string path, Json body);
    static QCoro::Task<ResponseModel> patchResponse(std::string path, Json body);

    static ApiBackend& backend();
};

// Puts a backend in place of the installed one for its own lifetime.
class ScopedApiBackend {
public:
    explicit ScopedApiBackend(ApiBackend& backend);
    ~ScopedApiBackend();
    ScopedApiBackend(const ScopedApiBackend&) = delete;
    ScopedApiBackend& operator=(const ScopedApiBackend&) = delete;

private:
    ApiBackend* previous_;
};

} // namespace zorv
