#pragma once

#include "utils/platform/host_lookup.h"
#include "utils/time/clock.h"

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace zorv {

// The process-wide reachability checker. While anyone listens it probes every 3 seconds and
// tells its listeners each change; the first listener always gets a value. Any failure of a
// probe counts as offline. The re-check timer is the clock's, so tests drive it by hand.
class SimpleConnectionChecker : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds interval {3000};
    // A probe not answered within this long counts as offline (a name server that never
    // answers is no network); its lookup is left to end on its own.
    static constexpr std::chrono::milliseconds probeTimeout {3000};

    // The checker of the program, over the system resolver, made at first use.
    static SimpleConnectionChecker& instance();

    explicit SimpleConnectionChecker(
        HostLookup& lookup, QString lookUpAddress = QStringLiteral("www.google.com"));
    ~SimpleConnectionChecker() override;

    // One probe: true when the name resolves, within probeTimeout of the program clock, to at
    // least one address whose text is not empty.
    QCoro::Task<bool> isConnectedToInternet();

    // A listener of the reachability values; listening ends when the subscription goes (or
    // with the context object). The first listener starts the probing, the last one leaving
    // stops it.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        ~Subscription();
        void cancel();
        bool isActive() const { return checker_ && id_ != 0; }

    private:
        friend class SimpleConnectionChecker;
        Subscription(SimpleConnectionChecker* checker, int id)
            : checker_(checker)
            , id_(id)
        { }
        QPointer<SimpleConnectionChecker> checker_;
        int id_ = 0;
    };
    [[nodiscard]] Subscription onConnectionChange(
        QObject* context, std::function<void(bool)> listener);

    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    bool isProbing() const { return pendingTimer_.has_value() || checking_ > 0; }

private:
    struct Listener {
        QPointer<QObject> context;
        std::function<void(bool)> callback;
    };

    void unsubscribe(int id);
    QCoro::Task<> _checkInternetStatus();
    void cancelTimer();

    HostLookup& lookup_;
    QString lookUpAddress_;
    std::map<int, Listener> listeners_;
    int nextId_ = 1;
    std::optional<Clock::TimerId> pendingTimer_;
    std::optional<bool> lastStatus_;
    // A new listening period starts when the first listener arrives; checks of an earlier
    // period neither report nor re-arm.
    int period_ = 0;
    int checking_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zorv
