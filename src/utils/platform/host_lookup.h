#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <QStringList>

namespace zorv {

// Name resolution for the network monitor: one implementation over the system resolver,
// replaced by a fake in tests.
class HostLookup {
public:
    virtual ~HostLookup() = default;
    // The addresses the name resolves to (their raw text forms), empty when it resolves to
    // none. Throws when the lookup itself fails (no network, no resolver).
    virtual QCoro::Task<QStringList> lookUp(QString hostName) = 0;

    // The system resolver (QHostInfo).
    static HostLookup& system();
};

} // namespace zorv
