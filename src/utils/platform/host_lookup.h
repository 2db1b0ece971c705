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

    // The system's name servers, asked afresh each time (no answer is kept).
    static HostLookup& nameServers();
    // nameServers(), or the lookup a ScopedHostLookup put in its place.
    static HostLookup& system();
};

// Puts a lookup in place of the system resolver for its own lifetime, for every checker made
// over HostLookup::system() (the program's SimpleConnectionChecker included), so tests answer
// the network check themselves.
class ScopedHostLookup {
public:
    explicit ScopedHostLookup(HostLookup& lookup);
    ~ScopedHostLookup();
    ScopedHostLookup(const ScopedHostLookup&) = delete;
    ScopedHostLookup& operator=(const ScopedHostLookup&) = delete;

private:
    HostLookup* previous_;
};

} // namespace zorv
