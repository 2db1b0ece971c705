/*
 * Holds the process-wide client factory in a function-local owner: current() makes a plain default
 * one on first use when none was installed, and install() replaces whatever is there. Subclasses
 * change what the two create methods return.
 */
#include "app/api/my_http_overrides.h"

#include <QNetworkAccessManager>
#include <QTcpSocket>

namespace zorv {

namespace {

std::unique_ptr<MyHttpOverrides>& installedOverrides()
{
    static std::unique_ptr<MyHttpOverrides> factory;
    return factory;
}

} // namespace

QNetworkAccessManager* MyHttpOverrides::createHttpClient(QObject* parent)
{
    // Qt verifies server certificates by default; nothing here turns that off.
    return new QNetworkAccessManager(parent);
}

QTcpSocket* MyHttpOverrides::createPlainSocket(QObject* parent)
{
    return new QTcpSocket(parent);
}

void MyHttpOverrides::install(std::unique_ptr<MyHttpOverrides> factory)
{
    // The factory held before, if any, is destroyed here.
    installedOverrides() = std::move(factory);
}

MyHttpOverrides& MyHttpOverrides::current()
{
    if (!installedOverrides()) {
        installedOverrides() = std::make_unique<MyHttpOverrides>();
    }
    return *installedOverrides();
}

} // namespace zorv
