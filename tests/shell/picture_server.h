#pragma once

// A small HTTP server on 127.0.0.1 for the tests of the network pictures: it answers each GET
// by its path from a table of routes, counts the requests of every path, and can hold the
// answer of a path until the test releases it (a slow reply that takes no time), or trickle it
// (its head at once, then a byte of its body every tick until released: a slow host that is
// still sending).

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QHostAddress>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

namespace zorv::test {

class PictureServer : public QObject {
public:
    struct Answer {
        int status = 200;
        QByteArray contentType = "image/png";
        QByteArray body;
        bool withLength = true; // without: the end of the body is the end of the connection
    };

    PictureServer()
    {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        connect(&ticks_, &QTimer::timeout, this, [this] { tick(); });
        server_.listen(QHostAddress::LocalHost, 0);
    }

    bool listening() const { return server_.isListening(); }
    // Stops taking connections: a later request fails as with no network.
    void close() { server_.close(); }

    QString address(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }

    void route(const QString& path, Answer answer) { routes_.insert(path, std::move(answer)); }
    // Requests of the path are taken but not answered until release.
    void hold(const QString& path) { held_.insert(path); }
    // Requests of the path are answered a byte every tick until release.
    void trickle(const QString& path, int tickMs = 100)
    {
        trickled_.insert(path);
        if (!ticks_.isActive()) {
            ticks_.start(tickMs);
        }
    }
    void release(const QString& path)
    {
        trickled_.remove(path);
        const auto trickling = trickling_;
        trickling_.removeIf([&](const Trickle& t) { return t.path == path; });
        for (const Trickle& t : trickling) {
            if (t.socket && t.path == path) {
                t.socket->write(t.rest);
                t.socket->disconnectFromHost();
            }
        }
        held_.remove(path);
        const auto waiting = waiting_;
        waiting_.removeIf([&](const auto& entry) { return entry.second == path; });
        for (const auto& [socket, waitingPath] : waiting) {
            if (socket && waitingPath == path) {
                answer(socket, path);
            }
        }
    }
    int requests(const QString& path) const { return requests_.value(path); }
    // Ticks of the trickled answers so far: each sent a byte of every answer still trickling.
    int ticks() const { return ticksDone_; }
    // Requests of the path that are held now.
    int waiting(const QString& path) const
    {
        int n = 0;
        for (const auto& entry : waiting_) {
            n += entry.second == path ? 1 : 0;
        }
        return n;
    }

    // A PNG of one colour.
    static QByteArray png(QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

private:
    void read(QTcpSocket* socket)
    {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            return;
        }
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        buffers_.remove(socket);
        const QString path
            = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
        requests_[path] += 1;
        if (held_.contains(path)) {
            waiting_.append({QPointer<QTcpSocket>(socket), path});
            return;
        }
        if (trickled_.contains(path)) {
            const Answer a = answerOf(path);
            socket->write(head(a));
            trickling_.append({QPointer<QTcpSocket>(socket), path, a.body});
            return;
        }
        answer(socket, path);
    }

    Answer answerOf(const QString& path) const
    {
        return routes_.value(path, Answer {404, "text/plain", "no such picture"});
    }

    static QByteArray head(const Answer& a)
    {
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(a.status) + " Status\r\n";
        reply += "Content-Type: " + a.contentType + "\r\n";
        if (a.withLength) {
            reply += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
        }
        reply += "Connection: close\r\n\r\n";
        return reply;
    }

    void answer(QTcpSocket* socket, const QString& path)
    {
        const Answer a = answerOf(path);
        socket->write(head(a) + a.body);
        socket->disconnectFromHost();
    }

    void tick()
    {
        ++ticksDone_;
        for (Trickle& t : trickling_) {
            if (t.socket && t.rest.size() > 1) {
                t.socket->write(t.rest.left(1));
                t.rest.remove(0, 1);
            }
        }
    }

    struct Trickle {
        QPointer<QTcpSocket> socket;
        QString path;
        QByteArray rest;
    };

    QTcpServer server_;
    QHash<QString, Answer> routes_;
    QSet<QString> held_;
    QSet<QString> trickled_;
    QList<Trickle> trickling_;
    QTimer ticks_;
    int ticksDone_ = 0;
    QList<std::pair<QPointer<QTcpSocket>, QString>> waiting_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    QHash<QString, int> requests_;
};

} // namespace zorv::test
