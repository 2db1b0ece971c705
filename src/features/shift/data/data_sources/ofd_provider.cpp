#include "features/shift/data/data_sources/ofd_provider.h"

#include "app/api/my_http_overrides.h"
#include "app/async/completion.h"
#include "features/shift/data/data_sources/bounded_http_reply.h"
#include "utils/time/clock.h"

#include <QHostAddress>
#include <QStringDecoder>
#include <QTcpSocket>

#include <memory>
#include <optional>
#include <string>

namespace zorv {

namespace {

std::optional<QByteArray> charsetOf(const QByteArray& contentType)
{
    for (const QByteArray& part : contentType.split(';')) {
        const QByteArray item = part.trimmed();
        if (item.toLower().startsWith("charset=")) {
            QByteArray name = item.mid(8).trimmed();
            if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"')) {
                name = name.mid(1, name.size() - 2);
            }
            if (!name.isEmpty()) {
                return name;
            }
        }
    }
    return std::nullopt;
}

// What one exchange came to: the reply's body and content type, or why there is none.
struct ExchangeOutcome {
    enum class Kind { reply, timeout, socket, other } kind = Kind::reply;
    QByteArray body;
    QByteArray contentType;
    std::string error;
};

// The socket's buffer, and the most that one read takes from it: what the connection holds
// beside the reply itself stays this small however fast the module sends.
constexpr qint64 kReadChunk = 64 * 1024;

QByteArray requestOf(const QByteArray& body)
{
    return "POST /qaxel/ HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(OfdProvider::kPort)
        + "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// Posts the body to the module over a connection of its own and reads the reply as it
// arrives, within the limits; the connection is closed when the exchange ends, however it
// ends.
QCoro::Task<ExchangeOutcome> exchange(QByteArray body, OfdLimits limits)
{
    std::unique_ptr<QTcpSocket> socket(MyHttpOverrides::current().createPlainSocket(nullptr));
    socket->setReadBufferSize(kReadChunk);
    BoundedHttpReply reply(limits.maxHeaderBytes, limits.maxReplyBytes);
    Completion<ExchangeOutcome> done;
    QTcpSocket* s = socket.get();
    const auto finish = [&done, s](ExchangeOutcome outcome) {
        if (!done.isCompleted()) {
            done.complete(std::move(outcome));
            s->abort();
        }
    };
    const auto failed = [&finish](ExchangeOutcome::Kind kind, std::string error) {
        finish(ExchangeOutcome {kind, {}, {}, std::move(error)});
    };
    // Takes what the socket holds, a piece at a time, until the reply is complete or fails.
    const auto readSome = [&reply, &done, &finish, &failed, s] {
        while (!done.isCompleted() && s->bytesAvailable() > 0) {
            const QByteArray piece = s->read(kReadChunk);
            if (piece.isEmpty()) {
                break;
            }
            switch (reply.take(piece)) {
            case BoundedHttpReply::Status::reading:
                break;
            case BoundedHttpReply::Status::complete:
                finish(ExchangeOutcome {
                    ExchangeOutcome::Kind::reply, reply.body(), reply.contentType(), {}});
                return;
            case BoundedHttpReply::Status::failed:
                failed(ExchangeOutcome::Kind::other, reply.error());
                return;
            }
        }
    };
    const auto ended = [&reply, &done, &finish, &failed, &readSome, s] {
        readSome();
        if (done.isCompleted()) {
            return;
        }
        if (reply.end() == BoundedHttpReply::Status::complete) {
            finish(ExchangeOutcome {
                ExchangeOutcome::Kind::reply, reply.body(), reply.contentType(), {}});
        } else {
            failed(reply.cutShort() ? ExchangeOutcome::Kind::socket : ExchangeOutcome::Kind::other,
                reply.error());
        }
    };

    QObject::connect(s, &QTcpSocket::connected, s, [s, request = requestOf(body)] {
        // The kernel's buffer for what arrives is kept small too (it would grow to many
        // megabytes on its own).
        s->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kReadChunk);
        s->write(request);
    });
    QObject::connect(s, &QTcpSocket::readyRead, s, readSome);
    QObject::connect(
        s, &QTcpSocket::errorOccurred, s, [&failed, &ended, s](QAbstractSocket::SocketError error) {
            if (error == QAbstractSocket::RemoteHostClosedError) {
                ended(); // the end of a reply that runs to the end of the connection
                return;
            }
            failed(error == QAbstractSocket::SocketTimeoutError ? ExchangeOutcome::Kind::timeout
                                                                : ExchangeOutcome::Kind::socket,
                s->errorString().toStdString());
        });
    QObject::connect(s, &QTcpSocket::disconnected, s, ended);

    Clock& clock = Clock::current();
    const Clock::TimerId timer = clock.schedule(limits.timeout, [&failed, &limits] {
        failed(ExchangeOutcome::Kind::timeout,
            "the fiscal module did not answer within " + std::to_string(limits.timeout.count())
                + " ms");
    });
    s->connectToHost(QHostAddress(QHostAddress::LocalHost), OfdProvider::kPort);
    ExchangeOutcome outcome = co_await done.wait();
    clock.cancel(timer);
    QObject::disconnect(s, nullptr, nullptr, nullptr);
    s->abort();
    co_return outcome;
}

} // namespace

QString OfdProvider::decodeBody(const QByteArray& body, const QByteArray& contentType)
{
    if (const auto charset = charsetOf(contentType)) {
        QStringDecoder named(charset->constData());
        if (named.isValid()) {
            return named.decode(body);
        }
    }
    // Stateless: a sequence cut off at the end is an error, not held for more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    if (!utf8.hasError()) {
        return text;
    }
    return QString::fromLatin1(body);
}

QCoro::Task<SellOfdResponseModel> OfdProvider::sell(Json document, OfdLimits limits)
{
    std::string failure;
    try {
        const ExchangeOutcome outcome
            = co_await exchange(QByteArray::fromStdString(document.dump()), limits);
        switch (outcome.kind) {
        case ExchangeOutcome::Kind::timeout:
            throw OfdError("TimeoutException: " + outcome.error);
        case ExchangeOutcome::Kind::socket:
            throw OfdError("SocketException: " + outcome.error);
        case ExchangeOutcome::Kind::other:
            throw std::runtime_error(outcome.error);
        case ExchangeOutcome::Kind::reply:
            break;
        }
        const QString text = decodeBody(outcome.body, outcome.contentType);
        // A JSON text never holds a bare NUL, and the parser would take one for the end of
        // its input and drop what follows unseen.
        if (text.contains(QChar(u'\0'))) {
            throw std::runtime_error("the reply holds a NUL character");
        }
        const Json parsed = Json::parse(text.toStdString());
        if (!parsed.is_object()) {
            throw std::runtime_error("the reply is not a JSON object");
        }
        co_return SellOfdResponseModel::fromJson(parsed);
    } catch (const OfdError&) {
        throw;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    throw OfdError("Catch: " + failure);
}

} // namespace zorv
