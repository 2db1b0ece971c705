#include "features/shift/data/data_sources/ofd_provider.h"

#include "app/api/my_http_overrides.h"
#include "utils/time/clock.h"

#include <qcoro/qcoronetworkreply.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QUrl>

#include <memory>
#include <optional>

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

bool isTimeout(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::TimeoutError || error == QNetworkReply::OperationCanceledError;
}

// Errors of the connection itself; the HTTP errors above them (a 500, a 404) still carry a
// body that is read as the reply.
bool isSocketError(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && error < QNetworkReply::ProxyConnectionRefusedError
        && !isTimeout(error);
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
        const QByteArray body = QByteArray::fromStdString(document.dump());

        std::unique_ptr<QNetworkAccessManager> client(
            MyHttpOverrides::current().createHttpClient(nullptr));
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/qaxel/").arg(kPort)));
        request.setHeader(
            QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/plain; charset=utf-8"));
        request.setTransferTimeout(0);

        std::unique_ptr<QNetworkReply> reply(client->post(request, body));
        // Both bounds abort the reply; the flags tell which one did.
        bool timedOut = false;
        bool tooLong = false;
        QPointer<QNetworkReply> watched(reply.get());
        Clock& clock = Clock::current();
        const Clock::TimerId timer = clock.schedule(limits.timeout, [watched, &timedOut] {
            if (watched && watched->isRunning()) {
                timedOut = true;
                watched->abort();
            }
        });
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
            [watched, &tooLong, limit = limits.maxReplyBytes](qint64 received, qint64) {
                if (received > limit && watched && watched->isRunning()) {
                    tooLong = true;
                    watched->abort();
                }
            });
        co_await qCoro(reply.get()).waitForFinished(std::chrono::milliseconds(-1));
        clock.cancel(timer);

        if (timedOut) {
            throw OfdError("TimeoutException: the fiscal module did not answer within "
                + std::to_string(limits.timeout.count()) + " ms");
        }
        if (tooLong) {
            throw std::runtime_error(
                "the reply is longer than " + std::to_string(limits.maxReplyBytes) + " bytes");
        }
        const auto error = reply->error();
        if (isTimeout(error)) {
            throw OfdError("TimeoutException: " + reply->errorString().toStdString());
        }
        if (isSocketError(error)) {
            throw OfdError("SocketException: " + reply->errorString().toStdString());
        }
        const QString text = decodeBody(reply->readAll(), reply->rawHeader("Content-Type"));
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
