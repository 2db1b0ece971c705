#pragma once

#include <QObject>

#include <functional>

namespace zorv {

// Folds every request made in one turn of the event loop into one call at the next turn: a
// screen that hears a box's change notices (a putAll notifies once per entry) refreshes once.
//
// The call is made only while a request is pending: runNow() and cancel() take it back, and a
// request made from inside the call asks for another turn. The call dies with the coalescer, so
// an owner that holds it as a member is never called after its destruction. An exception that
// escapes a call made from the event loop goes to the asynchronous error hook.
class Coalescer {
public:
    explicit Coalescer(std::function<void()> call);
    Coalescer(const Coalescer&) = delete;
    Coalescer& operator=(const Coalescer&) = delete;

    // Asks for the call at the next turn of the event loop; a pending request stays the one.
    void schedule();
    bool isScheduled() const { return scheduled_; }
    // Makes a pending call now, in place of the one at the next turn; throws what it throws.
    void runNow();
    // Forgets a pending request.
    void cancel() { scheduled_ = false; }

private:
    std::function<void()> call_;
    // The queued call is posted to this object: it is dropped when the coalescer goes.
    QObject context_;
    bool scheduled_ = false;
};

} // namespace zorv
