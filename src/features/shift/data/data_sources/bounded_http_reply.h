#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <string>

namespace zorv {

// An HTTP/1.1 reply read as its bytes arrive, holding no more than the limits allow: the
// header (status line and fields, with any informational replies before it) up to
// `maxHeaderBytes`, the body up to `maxBodyBytes`. The body is framed by its Content-Length,
// by chunks, or by the end of the connection; lengths that disagree, or a length beside a
// Transfer-Encoding, leave its end in doubt and fail. Whatever comes after the reply is not
// read.
class BoundedHttpReply {
public:
    enum class Status { reading, complete, failed };

    BoundedHttpReply(qint64 maxHeaderBytes, qint64 maxBodyBytes);

    // Takes the next bytes of the connection; once the reply is complete or has failed, it
    // takes nothing more.
    Status take(QByteArrayView bytes);
    // The connection has ended: a body that runs to the end is complete, anything else cut
    // short has failed.
    Status end();

    Status status() const { return status_; }
    // Why it failed; `cutShort` when the connection ended before the reply did.
    const std::string& error() const { return error_; }
    bool cutShort() const { return cutShort_; }

    const QByteArray& body() const { return body_; }
    // The value of the Content-Type field, empty when there is none.
    const QByteArray& contentType() const { return contentType_; }

private:
    enum class Part { header, body, chunkSize, chunkData, chunkDataEnd, trailer };
    enum class Framing { length, chunked, untilEnd };

    Status fail(std::string error);
    Status complete();
    qsizetype takeHeader(QByteArrayView bytes);
    bool readHeader(QByteArrayView header);
    // Takes bytes up to the end of a line into `pending_`; fails with `failure` when the line
    // would hold more than `limit` bytes.
    qsizetype takeLine(QByteArrayView bytes, qint64 limit, const std::string& failure);
    std::string headerTooLong() const;
    std::string bodyTooLong() const;
    bool addToBody(QByteArrayView bytes);

    qint64 maxHeaderBytes_;
    qint64 maxBodyBytes_;
    Status status_ = Status::reading;
    Part part_ = Part::header;
    Framing framing_ = Framing::untilEnd;
    QByteArray pending_; // the header, a chunk's size line or a trailer line being read
    qint64 headerBytes_ = 0; // of the header and any informational replies before it
    qint64 left_ = 0; // bytes of the body (length framing) or of the chunk still to come
    QByteArray body_;
    QByteArray contentType_;
    std::string error_;
    bool cutShort_ = false;
};

} // namespace zorv
