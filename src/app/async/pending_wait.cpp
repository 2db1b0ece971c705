#include "app/async/pending_wait.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <map>

namespace zorv {

namespace {

// The suspended waits, oldest first. Only the screen thread waits on them.
struct PendingWaits {
    std::map<std::uint64_t, PendingWait*> waits;
    std::uint64_t next = 0;
    int ending = 0;
};

PendingWaits& pendingWaits()
{
    static PendingWaits all;
    return all;
}

} // namespace

PendingWait::~PendingWait()
{
    (void)release();
}

void PendingWait::suspend(std::coroutine_handle<> handle)
{
    handle_ = handle;
    ticket_ = std::make_shared<Ticket>(Ticket {this});
    order_ = ++pendingWaits().next;
    pendingWaits().waits.emplace(order_, this);
}

std::coroutine_handle<> PendingWait::release()
{
    if (!ticket_) {
        return {};
    }
    ticket_->wait = nullptr;
    ticket_.reset();
    pendingWaits().waits.erase(order_);
    return std::exchange(handle_, {});
}

void PendingWait::resumeLater()
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [ticket = ticket_] {
            if (ticket && ticket->wait) {
                ticket->wait->resumeNow();
            }
        },
        Qt::QueuedConnection);
}

void PendingWait::resumeNow()
{
    // The coroutine may end, and this wait with its frame, before resume() returns.
    if (const auto handle = release()) {
        handle.resume();
    }
}

void PendingWait::end()
{
    if (!ticket_) {
        return;
    }
    ended_ = true;
    resumeNow();
}

void PendingWait::throwIfEnded() const
{
    if (ended_) {
        throw WaitEnded {};
    }
}

std::function<void()> PendingWait::resumer()
{
    return [ticket = ticket_] {
        if (ticket && ticket->wait) {
            ticket->wait->resumeNow();
        }
    };
}

EndingWaits::EndingWaits()
{
    ++pendingWaits().ending;
}

EndingWaits::~EndingWaits()
{
    --pendingWaits().ending;
}

void EndingWaits::endPending()
{
    // An ended coroutine may end others on its way out, or wait again (and end at once).
    auto& all = pendingWaits().waits;
    while (!all.empty()) {
        all.begin()->second->end();
    }
}

bool EndingWaits::now()
{
    return pendingWaits().ending > 0;
}

std::size_t EndingWaits::pendingCount()
{
    return pendingWaits().waits.size();
}

} // namespace zorv
