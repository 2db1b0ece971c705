#pragma once

#include <memory>

class QNetworkAccessManager;
class QObject;
class QTcpSocket;

namespace zorv {

// The process-wide HTTP client factory: every HTTP client of the program is made here (the
// fiscal-module client's connection among them). Server certificates are verified in the
// standard way: a certificate that fails verification fails the connection.
class MyHttpOverrides {
public:
    virtual ~MyHttpOverrides() = default;

    // A new client, owned by the parent. A caller with its own security context sets it on
    // its requests (QNetworkRequest::setSslConfiguration); verification stays on.
    virtual QNetworkAccessManager* createHttpClient(QObject* parent);
    // A plain connection, owned by the parent, for an HTTP exchange the caller reads itself so
    // as to bound what it holds (the fiscal module on this machine speaks plain HTTP).
    virtual QTcpSocket* createPlainSocket(QObject* parent);

    // Makes the factory the process's; start-up does this before anything can make a client.
    static void install(std::unique_ptr<MyHttpOverrides> factory);
    // The installed factory (the standard one when none was installed).
    static MyHttpOverrides& current();
};

} // namespace zorv
