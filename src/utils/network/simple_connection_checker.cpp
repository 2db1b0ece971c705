/*
 * Keeps a map of listeners and, while it is not empty, runs a chain of probes. Each probe resolves
 * one host name, racing the lookup against a clock timer. When a probe ends it tells every
 * listener of a changed value and schedules the next probe after interval. The first subscription
 * opens a new period and starts the chain; the last one leaving cancels the pending timer, forgets
 * the last value and opens a new period, so a probe still in flight neither reports nor re-arms.
 * Subscriptions are move-only handles that unsubscribe when cancelled or destroyed.
 */
#include "utils/network/simple_connection_checker.h"

#include "app/async/completion.h"
#include "app/async/spawn.h"

namespace zorv {

SimpleConnectionChecker& SimpleConnectionChecker::instance()
{
    // Heap-allocated and not deleted here, so its destructor does not run at program exit.
    static auto* checker = new SimpleConnectionChecker(HostLookup::system());
    return *checker;
}

SimpleConnectionChecker::SimpleConnectionChecker(HostLookup& lookup, QString lookUpAddress)
    : lookup_(lookup)
    , lookUpAddress_(std::move(lookUpAddress))
{ }

// The shared flag set false here lets a check that resumes after destruction return before
// touching any member.
SimpleConnectionChecker::~SimpleConnectionChecker()
{
    *alive_ = false;
    cancelTimer();
}

namespace {

QCoro::Task<> probeInto(HostLookup& lookup, QString name, Completion<bool> answer)
{
    try {
        const QStringList addresses = co_await lookup.lookUp(std::move(name));
        // Online only when the first address has text: an empty list or an empty first entry
        // counts as offline.
        answer.complete(!addresses.isEmpty() && !addresses.first().isEmpty());
    } catch (...) {
        // Whatever stopped the lookup, the network cannot be relied on.
        answer.complete(false);
    }
}

} // namespace

QCoro::Task<bool> SimpleConnectionChecker::isConnectedToInternet()
{
    // The first of the answer and the time-out counts.
    Completion<bool> answer;
    Clock& clock = Clock::current();
    const Clock::TimerId bound
        = clock.schedule(probeTimeout, [answer]() mutable { answer.complete(false); });
    spawn(probeInto(lookup_, lookUpAddress_, answer));
    const bool connected = co_await answer.wait();
    // Cancelled after the answer so the time-out cannot fire later; after a time-out the lookup
    // keeps running in probeInto.
    clock.cancel(bound);
    co_return connected;
}

void SimpleConnectionChecker::cancelTimer()
{
    if (pendingTimer_) {
        Clock::current().cancel(*pendingTimer_);
        pendingTimer_.reset();
    }
}

QCoro::Task<> SimpleConnectionChecker::_checkInternetStatus()
{
    cancelTimer();
    // Both are copied before the suspension: the period shows whether listeners left, or left and
    // came back, in the meantime, and the flag copy outlives this object.
    const int period = period_;
    const auto alive = alive_;
    ++checking_;
    const bool connected = co_await isConnectedToInternet();
    if (!*alive) {
        co_return;
    }
    --checking_;
    // Example: the period is 1 at the start; the last listener leaves (2) and a new one comes (3),
    // so this result is dropped and the new period's own check reports.
    if (period != period_ || listeners_.empty()) {
        co_return; // nobody listens any more: nothing is re-armed
    }
    if (!lastStatus_ || *lastStatus_ != connected) {
        lastStatus_ = connected;
        // A listener may leave while being told: walk over a copy.
        auto listeners = listeners_;
        for (auto& [id, listener] : listeners) {
            // Skips listeners removed by an earlier callback and those whose context object is
            // already gone.
            if (listener.context && listeners_.count(id)) {
                listener.callback(connected);
            }
        }
    }
    if (period == period_ && !listeners_.empty()) {
        cancelTimer();
        // The callback clears pendingTimer_ first, so the next check's cancelTimer does not cancel
        // an id that has already fired.
        pendingTimer_ = Clock::current().schedule(interval, [this] {
            pendingTimer_.reset();
            spawn(_checkInternetStatus());
        });
    }
}

SimpleConnectionChecker::Subscription SimpleConnectionChecker::onConnectionChange(
    QObject* context, std::function<void(bool)> listener)
{
    // Ids start at 1, so 0 can mark an empty Subscription.
    const int id = nextId_++;
    const bool first = listeners_.empty();
    listeners_.emplace(id, Listener {context, std::move(listener)});
    if (context) {
        // Ends the listening when the context dies, even if its Subscription lives on.
        connect(context, &QObject::destroyed, this, [this, id] { unsubscribe(id); });
    }
    // Only the first listener starts a chain; later ones hear only the next change.
    if (first) {
        ++period_;
        spawn(_checkInternetStatus());
    }
    return Subscription(this, id);
}

void SimpleConnectionChecker::unsubscribe(int id)
{
    // Unknown ids are ignored, so a cancel and a context's destruction may both arrive.
    if (listeners_.erase(id) == 0) {
        return;
    }
    if (listeners_.empty()) {
        cancelTimer();
        // Forgotten so that the next first listener is told the value even when it has not
        // changed.
        lastStatus_.reset();
        ++period_;
    }
}

SimpleConnectionChecker::Subscription::Subscription(Subscription&& other) noexcept
    : checker_(other.checker_)
    , id_(std::exchange(other.id_, 0))
{ }

SimpleConnectionChecker::Subscription& SimpleConnectionChecker::Subscription::operator=(
    Subscription&& other) noexcept
{
    // This handle's own listening ends before it takes over other's id.
    if (this != &other) {
        cancel();
        checker_ = other.checker_;
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

SimpleConnectionChecker::Subscription::~Subscription()
{
    cancel();
}

void SimpleConnectionChecker::Subscription::cancel()
{
    // checker_ is a QPointer, so a destroyed checker is not called.
    if (checker_ && id_ != 0) {
        checker_->unsubscribe(id_);
    }
    id_ = 0;
}

} // namespace zorv
