#include "utils/platform/host_lookup.h"

#include "app/async/completion.h"

#include <QDnsLookup>
#include <QHostAddress>

#include <stdexcept>

namespace zorv {

namespace {

HostLookup*& installedLookup()
{
    static HostLookup* lookup = nullptr;
    return lookup;
}

// A question to the system's name servers each time: the toolkit's host lookup keeps an answer
// for a minute, so a network lost would still resolve, and a tap could not check again.
class NameServersLookup final : public HostLookup {
public:
    QCoro::Task<QStringList> lookUp(QString hostName) override
    {
        // Owned by the application: a lookup given up on still ends, and goes, on its own.
        auto* dns = new QDnsLookup(QDnsLookup::A, hostName, qApp);
        Completion<bool> done;
        QObject::connect(
            dns, &QDnsLookup::finished, dns, [done]() mutable { done.complete(true); });
        dns->lookup();
        co_await done.wait();
        dns->deleteLater();
        if (dns->error() != QDnsLookup::NoError) {
            throw std::runtime_error("host lookup failed: " + dns->errorString().toStdString());
        }
        QStringList addresses;
        for (const QDnsHostAddressRecord& record : dns->hostAddressRecords()) {
            addresses << record.value().toString();
        }
        co_return addresses;
    }
};

class SystemHostLookup final : public HostLookup {
public:
    QCoro::Task<QStringList> lookUp(QString hostName) override
    {
        HostLookup* replacement = installedLookup();
        HostLookup& lookup = replacement ? *replacement : HostLookup::nameServers();
        QStringList addresses = co_await lookup.lookUp(std::move(hostName));
        co_return addresses;
    }
};

} // namespace

HostLookup& HostLookup::nameServers()
{
    static NameServersLookup lookup;
    return lookup;
}

HostLookup& HostLookup::system()
{
    static SystemHostLookup lookup;
    return lookup;
}

ScopedHostLookup::ScopedHostLookup(HostLookup& lookup)
    : previous_(installedLookup())
{
    installedLookup() = &lookup;
}

ScopedHostLookup::~ScopedHostLookup()
{
    installedLookup() = previous_;
}

} // namespace zorv
