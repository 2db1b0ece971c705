/*
 * Parses an HTTP/1.1 reply as its bytes arrive, using a state machine over `part_`: the header
 * first, then a body framed by a length, by chunks, or by the end of the connection. take() loops
 * over each piece and hands the unread rest to the handler for the current part, which returns how
 * many bytes it used. The loop stops as soon as `status_` leaves reading, so bytes after the reply
 * are left untaken. `pending_` holds a header or a line that was split across pieces, and fail()
 * and complete() are the exits that clear it. end() must be called when the connection closes,
 * because a body read until the end only completes there.
 */
#include "features/shift/data/data_sources/bounded_http_reply.h"

#include <QList>

#include <algorithm>
#include <optional>

namespace zorv {

namespace {

// A chunk's size line is a few hex digits, perhaps with an extension.
constexpr qint64 kMaxChunkLine = 1024;

// Strips a trailing LF and then a trailing CR, so both "x\r\n" and "x\n" give "x".
QByteArrayView withoutLineEnd(QByteArrayView line)
{
    if (line.endsWith('\n')) {
        line.chop(1);
    }
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    return line;
}

// Where the header ends (just after its blank line) in `held`, searched from `from`; -1 when
// it does not end there yet. Lines may end in CRLF or in LF alone.
qsizetype headerEnd(const QByteArray& held, qsizetype from)
{
    // Each LF is checked for a blank line right after it, either as LF or as CRLF. For example, in
    // "A\r\n\r\nB" the LF at 2 is followed by "\r\n", so the end is 5, the index of B.
    for (qsizetype i = held.indexOf('\n', from); i >= 0; i = held.indexOf('\n', i + 1)) {
        if (i + 1 < held.size() && held[i + 1] == '\n') {
            return i + 2;
        }
        if (i + 2 < held.size() && held[i + 1] == '\r' && held[i + 2] == '\n') {
            return i + 3;
        }
    }
    return -1;
}

} // namespace

BoundedHttpReply::BoundedHttpReply(qint64 maxHeaderBytes, qint64 maxBodyBytes)
    : maxHeaderBytes_(maxHeaderBytes)
    , maxBodyBytes_(maxBodyBytes)
{ }

// The body is cleared along with `pending_`, so a failed reply never leaves a partial body behind;
// the reason is kept in `error_`.
BoundedHttpReply::Status BoundedHttpReply::fail(std::string error)
{
    status_ = Status::failed;
    error_ = std::move(error);
    pending_.clear();
    body_.clear();
    return status_;
}

// Keeps `body_` for the caller and drops any partly read line still held.
BoundedHttpReply::Status BoundedHttpReply::complete()
{
    status_ = Status::complete;
    pending_.clear();
    return status_;
}

BoundedHttpReply::Status BoundedHttpReply::take(QByteArrayView bytes)
{
    qsizetype at = 0;
    // Each pass gives the rest of the piece to the current part. Once a part fails or completes
    // the reply, the loop ends and the remaining bytes stay untaken.
    while (status_ == Status::reading && at < bytes.size()) {
        const QByteArrayView rest = bytes.sliced(at);
        switch (part_) {
        case Part::header:
            at += takeHeader(rest);
            break;
        case Part::body: {
            // With length framing at most `left_` bytes are taken, so bytes after the body stay
            // untaken; untilEnd framing takes the whole piece.
            const qsizetype n = framing_ == Framing::length
                ? static_cast<qsizetype>(std::min<qint64>(left_, rest.size()))
                : rest.size();
            // addToBody fails the reply when the body limit would be passed, and the loop then
            // ends on the status.
            if (!addToBody(rest.first(n))) {
                break;
            }
            at += n;
            left_ -= n;
            // For example, Content-Length 10 arriving as 6 bytes and then 4 bytes: `left_` goes
            // 10, 4, 0, and the reply completes on the second piece.
            if (framing_ == Framing::length && left_ == 0) {
                complete();
            }
            break;
        }
        case Part::chunkSize: {
            // If the piece ended mid-line, `pending_` has no LF yet and the size is parsed once a
            // later piece brings the rest.
            at += takeLine(rest, kMaxChunkLine, "the reply's chunks are malformed");
            if (status_ != Status::reading || !pending_.endsWith('\n')) {
                break;
            }
            QByteArrayView line = withoutLineEnd(pending_);
            // A chunk extension after ';' is ignored; for example, "1a;name=x\r\n" gives size 26.
            if (const qsizetype extension = line.indexOf(';'); extension >= 0) {
                line = line.first(extension);
            }
            bool ok = false;
            // Base-16 parsing reports non-hex text and overflow through `ok`.
            const qint64 size = line.trimmed().toLongLong(&ok, 16);
            pending_.clear();
            if (!ok || size < 0) {
                fail("the reply's chunks are malformed");
            } else if (size == 0) {
                // A zero-size chunk ends the data; trailer lines then follow up to a blank line.
                part_ = Part::trailer;
            } else if (size > maxBodyBytes_ - body_.size()) {
                fail(bodyTooLong());
            } else {
                left_ = size;
                part_ = Part::chunkData;
            }
            break;
        }
        case Part::chunkData: {
            const auto n = static_cast<qsizetype>(std::min<qint64>(left_, rest.size()));
            if (!addToBody(rest.first(n))) {
                break;
            }
            at += n;
            left_ -= n;
            // Each chunk's data must be followed by an empty line, which chunkDataEnd checks.
            if (left_ == 0) {
                part_ = Part::chunkDataEnd;
            }
            break;
        }
        case Part::chunkDataEnd:
            at += takeLine(rest, kMaxChunkLine, "the reply's chunks are malformed");
            if (status_ == Status::reading && pending_.endsWith('\n')) {
                // Only CRLF or a bare LF is accepted after chunk data; any other byte there fails
                // the reply.
                const bool empty = withoutLineEnd(pending_).isEmpty();
                pending_.clear();
                if (!empty) {
                    fail("the reply's chunks are malformed");
                } else {
                    part_ = Part::chunkSize;
                }
            }
            break;
        case Part::trailer: {
            // Trailer lines share the header's budget through `headerBytes_`, so many short
            // trailer lines still cannot pass `maxHeaderBytes_` in total.
            const qsizetype n = takeLine(rest, maxHeaderBytes_ - headerBytes_, headerTooLong());
            at += n;
            headerBytes_ += n;
            if (status_ == Status::reading && pending_.endsWith('\n')) {
                const bool empty = withoutLineEnd(pending_).isEmpty();
                pending_.clear();
                // Non-empty trailer fields are read and dropped; only the blank line completes the
                // reply.
                if (empty) {
                    complete();
                }
            }
            break;
        }
        }
    }
    return status_;
}

BoundedHttpReply::Status BoundedHttpReply::end()
{
    // Once the reply is complete or failed, end() changes nothing and returns the same status.
    if (status_ != Status::reading) {
        return status_;
    }
    // Only a body with neither a length nor chunks may end with the connection; in any other part
    // the reply was cut short.
    if (part_ == Part::body && framing_ == Framing::untilEnd) {
        return complete();
    }
    cutShort_ = true;
    return fail("the connection was closed before the reply ended");
}

qsizetype BoundedHttpReply::takeHeader(QByteArrayView bytes)
{
    // The search resumes two bytes before the new bytes, so a blank line split across pieces is
    // still found, for example "...\r\n" followed by "\r\n".
    const qsizetype before = pending_.size();
    pending_.append(bytes);
    const qsizetype end = headerEnd(pending_, std::max<qsizetype>(0, before - 2));
    // Only the header is counted against the limit; bytes held past its end belong to what
    // follows.
    const qint64 length = end < 0 ? pending_.size() : end;
    if (length > maxHeaderBytes_ - headerBytes_) {
        fail(headerTooLong());
        return bytes.size();
    }
    // No blank line yet: all the bytes are kept and more are awaited.
    if (end < 0) {
        return bytes.size();
    }
    const QByteArray header = pending_.left(end);
    pending_.clear();
    // `headerBytes_` adds up across informational replies, so an interim reply and the final
    // header share one budget.
    headerBytes_ += end;
    // readHeader sets `part_` and `framing_`, or fails or completes the reply; take() sees the
    // outcome through `status_` and `part_`.
    readHeader(header);
    // The bytes after the header are the body's, or the next header's.
    return end - before;
}

bool BoundedHttpReply::readHeader(QByteArrayView header)
{
    QList<QByteArrayView> lines;
    // Splits on LF, keeping a last line that has none, and strips line ends; for example,
    // "HTTP/1.1 200 OK\r\n\r\n" gives the status line and an empty line.
    for (qsizetype from = 0; from < header.size();) {
        qsizetype next = header.indexOf('\n', from);
        next = next < 0 ? header.size() : next + 1;
        lines.push_back(withoutLineEnd(header.sliced(from, next - from)));
        from = next;
    }
    if (lines.isEmpty() || !lines.front().startsWith("HTTP/")) {
        fail("the reply is not an HTTP reply");
        return false;
    }
    // "HTTP/1.1 200 OK": the code is the three digits after the first blank.
    const QByteArrayView statusLine = lines.front();
    const qsizetype space = statusLine.indexOf(' ');
    bool ok = false;
    // When fewer than three characters follow the first space, `code` is 0 and `ok` stays false,
    // so the reply fails. Non-digits fail through toInt in the same way.
    const int code = space < 0 || statusLine.size() < space + 4
        ? 0
        : statusLine.sliced(space + 1, 3).toInt(&ok);
    if (!ok) {
        fail("the reply is not an HTTP reply");
        return false;
    }
    // `part_` stays header, so the next header is read after this one. 101 is read as a final
    // reply with its own framing.
    if (code >= 100 && code < 200 && code != 101) {
        // An informational reply: the real one follows.
        return true;
    }
    std::optional<qint64> length;
    bool encoded = false;
    bool chunked = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArrayView line = lines[i];
        const qsizetype colon = line.indexOf(':');
        // Lines without a name before a colon, including the empty last line, are skipped.
        if (colon <= 0) {
            continue;
        }
        // Field names are matched regardless of case, while values keep their case.
        const QByteArray name = line.first(colon).trimmed().toByteArray().toLower();
        const QByteArrayView value = line.sliced(colon + 1).trimmed();
        if (name == "content-length") {
            // Repeated, in fields of its own or as a list, it must say one length each time.
            for (const QByteArrayView item : value.toByteArray().split(',')) {
                // For example, "5, 5" is accepted as 5, while "5, 6", or a second field saying 6,
                // fails.
                const qint64 n = item.trimmed().toLongLong(&ok);
                if (!ok || n < 0 || (length && *length != n)) {
                    fail("the reply's Content-Length is malformed");
                    return false;
                }
                length = n;
            }
        } else if (name == "transfer-encoding") {
            // Any Transfer-Encoding conflicts with a Content-Length, but chunk framing follows
            // only from the last such field, and only when it contains "chunked".
            encoded = true;
            chunked = value.toByteArray().toLower().contains("chunked");
        } else if (name == "content-type") {
            // When Content-Type is repeated, the last value is kept.
            contentType_ = value.toByteArray();
        }
    }
    // With both, a sender and a reader may disagree on where the body ends.
    if (encoded && length) {
        fail("the reply has both a Content-Length and chunks");
        return false;
    }
    // 204 and 304 replies have no body, whatever their fields say, though conflicting fields have
    // already failed above.
    if (code == 204 || code == 304) {
        complete();
    } else if (chunked) {
        framing_ = Framing::chunked;
        part_ = Part::chunkSize;
    } else if (length) {
        // A declared length over the body limit fails at once, before any body bytes are held.
        if (*length > maxBodyBytes_) {
            fail(bodyTooLong());
            return false;
        }
        framing_ = Framing::length;
        left_ = *length;
        part_ = Part::body;
        // Content-Length 0 completes the reply without waiting for more bytes.
        if (left_ == 0) {
            complete();
        }
    } else {
        // With no length and no chunks, the body runs until end() is called.
        framing_ = Framing::untilEnd;
        part_ = Part::body;
    }
    return true;
}

std::string BoundedHttpReply::headerTooLong() const
{
    return "the reply's header is longer than " + std::to_string(maxHeaderBytes_) + " bytes";
}

std::string BoundedHttpReply::bodyTooLong() const
{
    return "the reply is longer than " + std::to_string(maxBodyBytes_) + " bytes";
}

qsizetype BoundedHttpReply::takeLine(QByteArrayView bytes, qint64 limit, const std::string& failure)
{
    // Takes only up to the first LF, so the next line's bytes stay with the caller; without an LF
    // the whole piece is taken.
    const qsizetype newline = bytes.indexOf('\n');
    const qsizetype n = newline < 0 ? bytes.size() : newline + 1;
    // The limit counts what is already held, so a line split across pieces cannot exceed it. For
    // example, with a limit of 1024, 1000 bytes held and 30 more arriving, the reply fails.
    if (pending_.size() + n > limit) {
        fail(failure);
        return bytes.size();
    }
    pending_.append(bytes.first(n));
    return n;
}

bool BoundedHttpReply::addToBody(QByteArrayView bytes)
{
    // The room left is computed as the limit minus what is held. For example, a 10-byte piece with
    // 5 bytes of room fails and nothing of it is appended.
    if (bytes.size() > maxBodyBytes_ - body_.size()) {
        fail(bodyTooLong());
        return false;
    }
    body_.append(bytes);
    return true;
}

} // namespace zorv
