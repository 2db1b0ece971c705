#pragma once

#include <memory>

class QNetworkAccessManager;
class QObject;

namespace zorv {

// The process-wide HTTP client factory: every HTTP client of the program is made here (the
// fiscal-module client among them). Server certificates are verified in the standard way: a
// certificate that fails verification fails the connection.
class MyHttpOverrides {
public:
    virtual ~MyHttpOverrides() = default;

    // A new client, owned by the parent. A caller with its own security context sets it on
    // its requests (QNetworkRequest::setSslConfiguration); verification stays on.
    virtual QNetworkAccessManager* createHttpClient(QObject* parent);

    // Makes the factory the process's; start-up does this before anything can make a client.
    static void install(std::unique_ptr<MyHttpOverrides> factory);
    // The installed factory (the standard one when none was installed).
    static MyHttpOverrides& current();
};

} // namespace zorv
