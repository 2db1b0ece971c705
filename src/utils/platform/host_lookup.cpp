#include "utils/platform/host_lookup.h"

#include "app/async/completion.h"

#include <QHostInfo>

#include <stdexcept>

namespace zorv {

namespace {

HostLookup*& installedLookup()
{
    static HostLookup* lookup = nullptr;
    return lookup;
}

class SystemHostLookup final : public HostLookup {
public:
    QCoro::Task<QStringList> lookUp(QString hostName) override
    {
        if (HostLookup* replacement = installedLookup()) {
            QStringList replaced = co_await replacement->lookUp(std::move(hostName));
            co_return replaced;
        }
        Completion<QHostInfo> done;
        QHostInfo::lookupHost(
            hostName, qApp, [done](const QHostInfo& info) mutable { done.complete(info); });
        const QHostInfo info = co_await done.wait();
        if (info.error() != QHostInfo::NoError) {
            throw std::runtime_error("host lookup failed: " + info.errorString().toStdString());
        }
        QStringList addresses;
        for (const auto& address : info.addresses()) {
            addresses << address.toString();
        }
        co_return addresses;
    }
};

} // namespace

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
