// The fiscal-module client: the sale document, and the exchange with a real HTTP listener on
// the loopback port the module uses.
#include "features/shift/data/data_sources/bounded_http_reply.h"
#include "features/shift/data/data_sources/ofd_provider.h"
#include "features/shift/data/data_sources/ofd_use_case.h"

#include "app/async/spawn.h"

#include "shell/shell_test_support.h"
#include "shell/wait_until.h"
#include "utils/time/manual_clock.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zorv {
namespace {

// The module's port is one for the whole machine, and the test programs run side by side: a
// test that listens on it holds this file's lock for its whole length, so no other test's
// listener answers its client, nor is the port found taken.
class ModulePortHeld {
public:
    // Every test program opens the same lock file in the system temporary folder, creating it if
    // absent.
    ModulePortHeld()
        : fd_(::open(
            (std::filesystem::temp_directory_path() / "zorv-fiscal-module-port.lock").c_str(),
            O_RDWR | O_CREAT, 0666))
    {
        // The non-blocking flock is polled until it is granted or waitUntil gives up, with the
        // limits 120000 and 20. held_ is false when the file could not be opened or the wait ran
        // out, and tests must assert it.
        held_ = fd_ >= 0
            && test::waitUntil([this] { return ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }, 120000, 20);
    }
    ~ModulePortHeld()
    {
        // Closing the descriptor releases the flock, so no explicit unlock is needed.
        if (fd_ >= 0) {
            ::close(fd_); // lets go of the lock
        }
    }
    // Copies are deleted, since two copies would close the same descriptor and release the lock
    // twice.
    ModulePortHeld(const ModulePortHeld&) = delete;
    ModulePortHeld& operator=(const ModulePortHeld&) = delete;

    bool held() const { return held_; }

private:
    int fd_;
    bool held_ = false;
};

// Starts from the mock of that id and sets the fields the sale document reads. The barcode
// "478000" followed by the id gives "4780001" for id 1, as the expected item shows.
ProductModel product(std::int64_t id, const std::string& name, std::int64_t price, double tax)
{
    ProductModel p = ProductModel::empty().getMock(id);
    p.name = name;
    p.barcode = "478000" + std::to_string(id);
    p.productStore.price = price;
    p.tax.percent = tax;
    return p;
}

TEST(OfdSellBody, TwoProductsGiveTwoItemsInOrderWithTheTaxAsARealAndNoCash)
{
    // Two lines, 2 of the first product and 1.5 of the second, with 730000 passed as the paid
    // amount.
    const Json body = OfdUseCase::sellBody(
        {{product(1, "Non", 450000, 12), Number(2)}, {product(2, "Sut", 1200000, 12), Number(1.5)}},
        730000);

    // Keys are collected in iteration order. The expected order is not alphabetical, so this
    // checks that the document keeps its fields in the order they were set.
    std::vector<std::string> keys;
    for (const auto& [key, value] : body.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys,
        (std::vector<std::string> {"token", "method", "companyName", "companyAddress", "companyINN",
            "staffName", "printerSize", "params", "extraInfo"}));
    EXPECT_EQ(body["token"], "QKTRB57WM3840215967HZ");
    EXPECT_EQ(body["method"], "sale");
    EXPECT_EQ(body["printerSize"], 80);
    const Json& params = body["params"];
    // "items" must be the first field of params.
    EXPECT_EQ(params.begin().key(), "items");
    // The amount passed is taken as card payment, with cash at 0.
    EXPECT_EQ(params["receivedCash"], 0);
    EXPECT_EQ(params["receivedCard"], 730000);
    ASSERT_EQ(params["items"].size(), 2u);
    // Comparing the exact dump fixes both field order and number form. vatPercent and vat come out
    // as reals (12.0), while price, discount and the whole amount 2 stay integers.
    EXPECT_EQ(params["items"][0].dump(),
        R"({"discount":0,"price":450000,"barcode":"4780001","amount":2,"vatPercent":12.0,)"
        R"("vat":12.0,"name":"Non","classCode":"02202003001004001","other":0,)"
        R"("commissionTIN":"123456789"})");
    EXPECT_EQ(params["items"][1]["name"], "Sut");
    // A fractional amount is kept as 1.5, not rounded.
    EXPECT_EQ(params["items"][1]["amount"], 1.5);
}

TEST(OfdSellBody, TheReplyTextFollowsItsCharsetAndOtherwiseUtf8ThenLatin1)
{
    const QByteArray cyrillic = QStringLiteral("Касса №1").toUtf8();
    struct Case {
        QByteArray body;
        QByteArray contentType;
        QString expected;
    };
    // A declared charset wins, even a quoted one that turns the UTF-8 bytes into Latin-1 text.
    // Without one, valid UTF-8 is read as UTF-8. Bytes that are not valid UTF-8, like the lone
    // 0xE9 after "caf", fall back to Latin-1, giving "café".
    const std::vector<Case> cases = {
        {cyrillic, "application/json", QStringLiteral("Касса №1")},
        {cyrillic, "", QStringLiteral("Касса №1")},
        {cyrillic, "application/json; charset=utf-8", QStringLiteral("Касса №1")},
        {QByteArray("caf\xE9"), "application/json", QStringLiteral("café")},
        {QByteArray("\xCA\xE0"), "text/plain; charset=windows-1251", QStringLiteral("Ка")},
        {cyrillic, "text/plain; charset=\"ISO-8859-1\"", QString::fromLatin1(cyrillic)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OfdProvider::decodeBody(c.body, c.contentType), c.expected)
            << c.contentType.toStdString();
    }
}

// A reply reads the same in whatever pieces it arrives, and within its limits.
TEST(OfdReply, AReplyReadsTheSameInWhateverPiecesItArrives)
{
    using Status = BoundedHttpReply::Status;
    // Seven bytes, matching the Content-Length 7 used in the cases.
    const QByteArray body = "{\"a\":1}";
    struct Case {
        const char* name;
        QByteArray bytes;
        bool ended; // the connection ends after the bytes
        Status status;
        QByteArray body;
        QByteArray contentType;
        std::string error;
    };
    // Against the 80-byte header and 100-byte body limits. Bytes past a given length are ignored;
    // 100 Continue is skipped; a bare line ending is accepted. Two 0x40 chunks make 128 bytes,
    // past 100. The status line plus the 75-byte X line exceed 80. The trailer line alone is 45
    // bytes, so it counts with the header toward the limit.
    const std::vector<Case> cases = {
        {"by length",
            "HTTP/1.1 200 OK\r\nContent-Type: text/json\r\nContent-Length: 7\r\n\r\n" + body
                + "left over",
            false, Status::complete, body, "text/json", ""},
        {"in chunks, with an extension and a trailer",
            "HTTP/1.1 200 OK\r\ntransfer-encoding: Chunked\r\n\r\n3;x=y\r\n{\"a\r\n4\r\n\":1}"
            "\r\n0\r\nX-Sum: 1\r\n\r\n",
            false, Status::complete, body, "", ""},
        {"to the end", "HTTP/1.0 500 Error\n\n" + body, true, Status::complete, body, "", ""},
        {"after an informational reply",
            "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\n" + body,
            false, Status::complete, body, "", ""},
        {"no content", "HTTP/1.1 204 No Content\r\n\r\n", false, Status::complete, "", "", ""},
        {"a length past the limit", "HTTP/1.1 200 OK\r\nContent-Length: 101\r\n\r\n", false,
            Status::failed, "", "", "the reply is longer than 100 bytes"},
        {"chunks past the limit",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n40\r\n" + QByteArray(64, 'x')
                + "\r\n40\r\n",
            false, Status::failed, "", "", "the reply is longer than 100 bytes"},
        {"to the end past the limit", "HTTP/1.1 200 OK\r\n\r\n" + QByteArray(101, 'x'), false,
            Status::failed, "", "", "the reply is longer than 100 bytes"},
        {"a header past the limit", "HTTP/1.1 200 OK\r\nX: " + QByteArray(70, 'x') + "\r\n\r\n",
            false, Status::failed, "", "", "the reply's header is longer than 80 bytes"},
        {"a trailer past the limit",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\nX: " + QByteArray(40, 'x')
                + "\r\n\r\n",
            false, Status::failed, "", "", "the reply's header is longer than 80 bytes"},
        {"not HTTP", "SSH-2.0-OpenSSH\r\n\r\n", false, Status::failed, "", "",
            "the reply is not an HTTP reply"},
        {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\n{\"a", true, Status::failed, "",
            "", "the connection was closed before the reply ended"},
        {"still coming", "HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\n{\"a", false, Status::reading,
            "", "", ""},
        // A length given twice is one length when both say the same, in two fields or in one
        // list; two lengths, or a length beside chunks, leave the body's end in doubt.
        {"the same length twice",
            "HTTP/1.1 200 OK\r\nContent-Length: 7\r\ncontent-length:7\r\n\r\n" + body, false,
            Status::complete, body, "", ""},
        {"the same length listed twice", "HTTP/1.1 200 OK\r\nContent-Length: 7, 7\r\n\r\n" + body,
            false, Status::complete, body, "", ""},
        {"two lengths", "HTTP/1.1 200 OK\r\nContent-Length: 7\r\nContent-Length: 9\r\n\r\n" + body,
            false, Status::failed, "", "", "the reply's Content-Length is malformed"},
        {"two lengths listed", "HTTP/1.1 200 OK\r\nContent-Length: 7,9\r\n\r\n" + body, false,
            Status::failed, "", "", "the reply's Content-Length is malformed"},
        {"an empty length in a list", "HTTP/1.1 200 OK\r\nContent-Length: 7,\r\n\r\n" + body, false,
            Status::failed, "", "", "the reply's Content-Length is malformed"},
        {"a length beside chunks",
            "HTTP/1.1 200 OK\r\nContent-Length: 7\r\nTransfer-Encoding: chunked\r\n\r\n7\r\n" + body
                + "\r\n0\r\n\r\n",
            false, Status::failed, "", "", "the reply has both a Content-Length and chunks"},
        {"chunks beside a length",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 0\r\n\r\n7\r\n" + body
                + "\r\n0\r\n\r\n",
            false, Status::failed, "", "", "the reply has both a Content-Length and chunks"},
    };
    // Every case is fed whole and then one byte at a time, and both must end the same. So the
    // reply keeps all its state between take() calls, and a limit is caught however the bytes are
    // split.
    for (const Case& c : cases) {
        for (const bool byteByByte : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byteByByte ? ", byte by byte" : ", at once"));
            BoundedHttpReply reply(/*maxHeaderBytes=*/80, /*maxBodyBytes=*/100);
            if (byteByByte) {
                for (qsizetype i = 0; i < c.bytes.size(); ++i) {
                    reply.take(c.bytes.sliced(i, 1));
                }
            } else {
                reply.take(c.bytes);
            }
            // end() stands for the connection closing. A body read to the end is complete only
            // then, and a body with a length that has not been met fails only then; without it,
            // the reply is still reading.
            if (c.ended) {
                reply.end();
            }
            EXPECT_EQ(reply.status(), c.status);
            EXPECT_EQ(reply.error(), c.error);
            // Body and content type are compared only for complete replies.
            if (c.status == Status::complete) {
                EXPECT_EQ(reply.body(), c.body);
                EXPECT_EQ(reply.contentType(), c.contentType);
            }
        }
    }
}

// One scripted answer per connection; what each request carried is kept.
class FiscalModuleStub : public QObject {
public:
    // The head is everything before the blank line; the body is the Content-Length bytes after it.
    struct Request {
        QByteArray head;
        QByteArray body;
    };

    FiscalModuleStub()
    {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                // One buffer per connection, shared with that socket's readyRead handler, gathers
                // the request across reads, since it can arrive in pieces.
                auto buffer = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    // Nothing is answered until the whole head is in.
                    const int end = buffer->indexOf("\r\n\r\n");
                    if (end < 0) {
                        return;
                    }
                    const QByteArray head = buffer->left(end);
                    qsizetype length = 0;
                    for (const QByteArray& line : head.split('\n')) {
                        if (line.toLower().startsWith("content-length:")) {
                            // 15 is the length of "content-length:". The last such line wins, and
                            // a head without one means an empty body.
                            length = line.mid(15).trimmed().toLongLong();
                        }
                    }
                    // Waits for the whole body: the head, the four-byte blank line, then the
                    // stated length.
                    if (buffer->size() < end + 4 + length) {
                        return;
                    }
                    requests.push_back({head, buffer->mid(end + 4, length)});
                    // Writes the scripted answer and closes, so each connection gets exactly one
                    // answer and the client sees the end of the stream.
                    socket->write(answer);
                    socket->disconnectFromHost();
                });
                // The socket is deleted once the client side has gone too.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    // Listens on loopback at the module's fixed port. Listening fails while any other listener
    // holds it.
    bool listen() { return server_.listen(QHostAddress::LocalHost, OfdProvider::kPort); }
    void close() { server_.close(); }

    static QByteArray reply(int status, const QByteArray& contentType, const QByteArray& body)
    {
        // Builds a reply with a matching Content-Length and Connection: close. An empty content
        // type leaves that header out, which the no-charset case relies on.
        QByteArray r = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n";
        if (!contentType.isEmpty()) {
            r += "Content-Type: " + contentType + "\r\n";
        }
        r += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
        return r + body;
    }

    QByteArray answer;
    std::vector<Request> requests;

private:
    QTcpServer server_;
};

// done is set last, after reply or error, so a test that waits on done sees the final outcome.
struct Outcome {
    bool done = false;
    std::optional<SellOfdResponseModel> reply;
    std::string error;
};

std::shared_ptr<Outcome> send(Json document)
{
    auto outcome = std::make_shared<Outcome>();
    // The coroutine takes the document and the outcome by value, so both live in its frame after
    // send returns. Only OfdError is caught here; any such error is kept as its text.
    spawn([](Json doc, std::shared_ptr<Outcome> out) -> QCoro::Task<> {
        try {
            out->reply = co_await OfdUseCase::sell(std::move(doc));
        } catch (const OfdError& e) {
            out->error = e.what();
        }
        out->done = true;
    }(std::move(document), outcome));
    return outcome;
}

// A sound reply with a Cyrillic paycheck; the exchange checks its receiptSeq, paycheck and
// virtualNumber.
const QByteArray kReply = QStringLiteral(
    R"({"error":false,"info":{"terminalId":"UZ1","receiptSeq":"42","fiscalSign":"FS9",)"
    R"("qrCodeURL":"https://q/1","dateTime":"20240305090702"},"paycheck":"Чек №42",)"
    R"("qrPath":"/q.png","virtualNumber":"V-7"})")
                              .toUtf8();

TEST(OfdExchange, ASaleIsPostedToTheModuleAndItsReplyReadWhateverTheStatus)
{
    // The lock is held for the whole test, so no other test program listens on the port meanwhile.
    const ModulePortHeld port;
    ASSERT_TRUE(port.held()) << "another test kept the module's port";
    FiscalModuleStub module;
    ASSERT_TRUE(module.listen()) << "port 8347 is taken";
    // The one document posted in every case, later compared with what the module received.
    const Json document = OfdUseCase::sellBody({{product(1, "Non", 450000, 12), Number(2)}}, 0);

    struct Case {
        const char* name;
        QByteArray answer;
        std::string errorPrefix; // empty: the reply is read
    };
    // A 500 with a sound body is read like a 200. A missing virtualNumber, non-JSON, an array, NUL
    // bytes, or more JSON after the reply fail with "Catch: ", whereas trailing blanks are
    // accepted. The chunk sizes are hex, 10 being the first 16 bytes. Cutting 10 bytes off a reply
    // that states its length fails at the socket when the module closes.
    const std::vector<Case> cases = {
        {"ok", FiscalModuleStub::reply(200, "application/json; charset=utf-8", kReply), ""},
        {"500 with a body", FiscalModuleStub::reply(500, "application/json", kReply), ""},
        {"no charset, Cyrillic", FiscalModuleStub::reply(200, "", kReply), ""},
        {"no virtualNumber",
            FiscalModuleStub::reply(200, "application/json",
                QByteArray(kReply).replace(R"(,"virtualNumber":"V-7")", "")),
            "Catch: "},
        {"not JSON", FiscalModuleStub::reply(200, "text/plain", "busy"), "Catch: "},
        {"an array", FiscalModuleStub::reply(200, "application/json", "[1]"), "Catch: "},
        {"blanks after the JSON",
            FiscalModuleStub::reply(200, "application/json", kReply + " \r\n"), ""},
        {"NUL bytes after the JSON",
            FiscalModuleStub::reply(200, "application/json", kReply + QByteArray(3, '\0')),
            "Catch: "},
        {"a NUL byte in the JSON",
            FiscalModuleStub::reply(200, "application/json",
                QByteArray(kReply).replace("V-7",
                    QByteArray("V-\0"
                               "7",
                        4))),
            "Catch: "},
        {"other bytes after the JSON",
            FiscalModuleStub::reply(200, "application/json", kReply + "{}"), "Catch: "},
        {"two different lengths",
            "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(kReply.size())
                + "\r\nContent-Length: " + QByteArray::number(kReply.size() + 5) + "\r\n\r\n"
                + kReply + "     ",
            "Catch: "},
        {"the same length twice",
            "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(kReply.size())
                + "\r\nContent-Length: " + QByteArray::number(kReply.size()) + "\r\n\r\n" + kReply,
            ""},
        {"in chunks",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n" + kReply.left(16) + "\r\n"
                + QByteArray::number(kReply.size() - 16, 16) + "\r\n" + kReply.mid(16)
                + "\r\n0\r\n\r\n",
            ""},
        {"to the end of the connection", "HTTP/1.0 200 OK\r\n\r\n" + kReply, ""},
        {"cut short", FiscalModuleStub::reply(200, "application/json", kReply).chopped(10),
            "SocketException: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        module.answer = c.answer;
        const auto outcome = send(document);
        ASSERT_TRUE(test::waitUntil([&] { return outcome->done; }, 20000));
        if (c.errorPrefix.empty()) {
            ASSERT_TRUE(outcome->reply.has_value()) << outcome->error;
            EXPECT_FALSE(outcome->reply->error);
            EXPECT_EQ(outcome->reply->info.receiptSeq, "42");
            EXPECT_EQ(outcome->reply->paycheck, "Чек №42");
            EXPECT_EQ(outcome->reply->virtualNumber, "V-7");
        } else {
            EXPECT_FALSE(outcome->reply.has_value());
            EXPECT_EQ(outcome->error.rfind(c.errorPrefix, 0), 0u) << outcome->error;
        }
    }

    // One request per case, since each send opens its own connection and the stub answers one per
    // connection.
    ASSERT_EQ(module.requests.size(), cases.size());
    const auto& first = module.requests.front();
    // The sale is posted to the module's path with a UTF-8 text content type, and its body parses
    // back to the same document.
    EXPECT_TRUE(first.head.startsWith("POST /qaxel/ HTTP/1.1")) << first.head.toStdString();
    EXPECT_TRUE(first.head.toLower().contains("content-type: text/plain; charset=utf-8"))
        << first.head.toStdString();
    EXPECT_EQ(Json::parse(first.body.toStdString()), document);

    // With the server closed the connection is refused, which must end in a SocketException and
    // not hang.
    module.close();
    const auto refused = send(document);
    ASSERT_TRUE(test::waitUntil([&] { return refused->done; }, 20000));
    EXPECT_EQ(refused->error.rfind("SocketException: ", 0), 0u) << refused->error;
}

// A module that takes the request and then either says nothing or answers without end, and
// counts what it sent.
class UnendingModule : public QObject {
public:
    // A silent module only reads the request. A streaming one sends a head with no length and a
    // body that opens "[" and then only digits, so it never ends by itself.
    explicit UnendingModule(bool streams)
        : streams_(streams)
    {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    // Only the first readyRead answers; any later request bytes are just drained.
                    if (requested) {
                        return;
                    }
                    requested = true;
                    if (streams_) {
                        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n[");
                        more(socket);
                    }
                });
                // One piece more whenever the last has gone out: as fast as the client reads.
                connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket](qint64) {
                    // Writes only once the socket's buffer has emptied, so the stream keeps pace
                    // with the client's reading rather than filling memory.
                    if (streams_ && socket->bytesToWrite() == 0) {
                        more(socket);
                    }
                });
                connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    // Set when the connection closes, which here is the client letting go.
                    closedByClient = true;
                    socket->deleteLater();
                });
            }
        });
    }
    bool listen() { return server_.listen(QHostAddress::LocalHost, OfdProvider::kPort); }

    bool requested = false;
    bool closedByClient = false;
    qint64 sent = 0;

private:
    void more(QTcpSocket* socket)
    {
        // Pieces of 64 KiB. sent counts what the socket took into its buffer, not what the client
        // has read.
        const QByteArray piece(64 * 1024, '1');
        sent += socket->write(piece);
    }

    bool streams_;
    QTcpServer server_;
};

TEST(OfdExchange, AModuleThatNeverAnswersIsCutOffAfterTheTimeOut)
{
    const ModulePortHeld port;
    ASSERT_TRUE(port.held()) << "another test kept the module's port";
    // With the manual clock, the time-out can only pass when the test advances it.
    ManualClock clock;
    ScopedClock scoped(clock);
    UnendingModule module(/*streams=*/false);
    ASSERT_TRUE(module.listen()) << "port 8347 is taken";
    const auto outcome
        = send(OfdUseCase::sellBody({{product(1, "Non", 450000, 12), Number(2)}}, 0));
    ASSERT_TRUE(test::waitUntil([&] { return module.requested; }, 20000));

    // One millisecond short of the time-out the call must still be waiting; the last millisecond
    // ends it with a TimeoutException.
    clock.advance(OfdLimits {}.timeout - std::chrono::milliseconds(1));
    test::drainEvents();
    EXPECT_FALSE(outcome->done) << "the module still has time";
    clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(test::waitUntil([&] { return outcome->done; }, 20000));
    EXPECT_FALSE(outcome->reply.has_value());
    EXPECT_EQ(outcome->error.rfind("TimeoutException: ", 0), 0u) << outcome->error;
    EXPECT_TRUE(test::waitUntil([&] { return module.closedByClient; }, 20000))
        << "the connection is let go";
}

TEST(OfdExchange, AModuleThatAnswersWithoutEndIsCutOffAtTheLimitOfAReply)
{
    const ModulePortHeld port;
    ASSERT_TRUE(port.held()) << "another test kept the module's port";
    UnendingModule module(/*streams=*/true);
    ASSERT_TRUE(module.listen()) << "port 8347 is taken";
    const auto outcome
        = send(OfdUseCase::sellBody({{product(1, "Non", 450000, 12), Number(2)}}, 0));
    ASSERT_TRUE(test::waitUntil([&] { return outcome->done; }, 60000))
        << "still reading after " << module.sent << " bytes";
    EXPECT_FALSE(outcome->reply.has_value());
    EXPECT_EQ(outcome->error.rfind("Catch: ", 0), 0u) << outcome->error;
    EXPECT_NE(outcome->error.find("longer than"), std::string::npos) << outcome->error;
    // More than the limit went out, so the client's limit, not the module, ended the call.
    EXPECT_GT(module.sent, OfdLimits {}.maxReplyBytes);
    EXPECT_TRUE(test::waitUntil([&] { return module.closedByClient; }, 20000));
    // What the socket still held when the client let go is all the module got out.
    EXPECT_LT(module.sent, 64 * OfdLimits {}.maxReplyBytes);
}

// A module that answers past every limit: the whole of its answer written at once, or header
// lines without end as fast as the client reads them. It counts what left it: what the client
// read, plus what the socket buffers between them hold (2 MiB at most on this end, and what
// the client lets its own end hold).
class FloodingModule : public QObject {
public:
    // `answer` is written at once and the connection closed; with `piece`, that piece is
    // written again whenever the last has gone out, after the answer.
    FloodingModule(QByteArray answer, QByteArray piece = {})
        : answer_(std::move(answer))
        , piece_(std::move(piece))
    {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                // The system doubles it.
                socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 1 << 20);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    if (requested) {
                        return;
                    }
                    requested = true;
                    // The whole answer is queued at once. Without a piece, the module closes after
                    // it; disconnectFromHost lets the queued bytes go out first.
                    socket->write(answer_);
                    if (piece_.isEmpty()) {
                        socket->disconnectFromHost();
                    }
                });
                // Unlike UnendingModule, this counts bytes written out of the socket
                // (bytesWritten), not bytes queued.
                connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket](qint64 n) {
                    sent += n;
                    if (!piece_.isEmpty() && socket->bytesToWrite() == 0) {
                        socket->write(piece_);
                    }
                });
                connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    ended = true;
                    socket->deleteLater();
                });
                // An error such as the client resetting the connection also ends the module, and
                // abort drops whatever was still queued.
                connect(socket, &QTcpSocket::errorOccurred, socket, [this, socket] {
                    ended = true;
                    socket->abort();
                });
            }
        });
    }
    bool listen() { return server_.listen(QHostAddress::LocalHost, OfdProvider::kPort); }

    bool requested = false;
    bool ended = false;
    qint64 sent = 0;

private:
    QByteArray answer_;
    QByteArray piece_;
    QTcpServer server_;
};

// However fast the reply comes, the call ends at a limit with the limit's error, having read
// little more than the limit: a 20 MB reply (a sound one, padded with blanks) written at once,
// and header lines without end. The program clock stands still, so no time-out ends them.
TEST(OfdExchange, AReplyPastALimitEndsTheCallAtThatLimitHoweverFastItComes)
{
    const ModulePortHeld port;
    ASSERT_TRUE(port.held()) << "another test kept the module's port";
    ManualClock clock;
    ScopedClock scoped(clock);
    // 20 MiB in all, padded with blanks. Trailing blanks are accepted, so only the size can make
    // the call fail.
    const qint64 padded = 20 * 1024 * 1024;
    const QByteArray body = kReply + QByteArray(padded - kReply.size(), ' ');
    // A header line of 1000 bytes of 'a' plus its name and line end.
    const QByteArray line = "X-Pad: " + QByteArray(1000, 'a') + "\r\n";

    struct Case {
        const char* name;
        QByteArray answer;
        QByteArray piece;
        std::string error;
    };
    // In the third case the piece has no line end, so one header line grows without end and never
    // completes.
    const std::vector<Case> cases = {
        {"a 20 MB reply at once", FiscalModuleStub::reply(200, "application/json", body), {},
            "longer than " + std::to_string(OfdLimits {}.maxReplyBytes) + " bytes"},
        {"header lines without end", "HTTP/1.1 200 OK\r\n", line,
            "header is longer than " + std::to_string(OfdLimits {}.maxHeaderBytes) + " bytes"},
        {"one header line without end", "HTTP/1.1 200 OK\r\nX-Pad: ", QByteArray(1000, 'a'),
            "header is longer than " + std::to_string(OfdLimits {}.maxHeaderBytes) + " bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FloodingModule module(c.answer, c.piece);
        ASSERT_TRUE(module.listen()) << "port 8347 is taken";
        const auto outcome
            = send(OfdUseCase::sellBody({{product(1, "Non", 450000, 12), Number(2)}}, 0));
        ASSERT_TRUE(test::waitUntil([&] { return outcome->done; }, 60000))
            << "still reading after " << module.sent << " bytes";
        EXPECT_FALSE(outcome->reply.has_value());
        EXPECT_EQ(outcome->error.rfind("Catch: ", 0), 0u) << outcome->error;
        EXPECT_NE(outcome->error.find(c.error), std::string::npos) << outcome->error;
        ASSERT_TRUE(test::waitUntil([&] { return module.ended; }, 60000))
            << "the connection is let go";
        // 8 MiB is far below the 20 MiB answer, so the client stopped close to its limit rather
        // than reading on.
        EXPECT_LT(module.sent, 8 * 1024 * 1024) << "the client read on past its limit";
    }
}

} // namespace
} // namespace zorv
