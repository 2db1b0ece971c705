#pragma once

#include "features/common/data/models/json_read.h"
#include "features/shift/data/models/sell_ofd_response_model.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>

#include <chrono>
#include <stdexcept>

namespace zorv {

// A failed exchange with the fiscal module. The message starts with the kind of failure:
// "TimeoutException: ", "SocketException: " (nothing listening, connection lost) or
// "Catch: " (a reply that is not the expected JSON object).
class OfdError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How long the fiscal module may take and how much it may answer. A fiscal reply is a few
// kilobytes; a module that says nothing or never stops is cut off, so neither the call nor the
// memory it holds grows for good. The reply is read as it arrives, so a limit ends the call
// however fast the module sends.
struct OfdLimits {
    std::chrono::milliseconds timeout {std::chrono::seconds(60)}; // on the program clock
    qint64 maxReplyBytes = 256 * 1024; // the body
    qint64 maxHeaderBytes = 64 * 1024; // the status line and the header fields
};

// The HTTP exchange with the fiscal module on this machine: one POST of the sale document
// to http://127.0.0.1:8347/qaxel/ over a connection of its own. The call is not sent again
// after a time-out (a sale sent twice would be fiscalised twice); the reply's status code is
// not looked at.
class OfdProvider {
public:
    static constexpr quint16 kPort = 8347;

    // Throws OfdError: "TimeoutException: " when no whole reply came within the time-out,
    // "Catch: " for a reply or a header longer than its limit.
    static QCoro::Task<SellOfdResponseModel> sell(Json document, OfdLimits limits = {});

    // The reply body as text: in the charset its content type names, else UTF-8 (the
    // encoding of JSON), else Latin-1 when the bytes are not valid UTF-8.
    static QString decodeBody(const QByteArray& body, const QByteArray& contentType);
};

} // namespace zorv
