#pragma once

#include <qcoro/coroutine.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace zorv {

// What a co_await throws when its wait is ended instead of answered: the window that would
// have answered it has closed. It unwinds the waiting coroutines up to where they were
// spawned, which ends them there without a report, so that no code after a wait runs once the
// screens it works on are gone. It is no std::exception, so that a handler of errors does not
// take it for one; a catch (...) that goes on with its work after a wait passes it on.
class WaitEnded { };

// A coroutine suspended on something the closing window ends: a page's or a dialog's result,
// a completion, a delay. While suspended it is one of the pending waits; it resumes once,
// either with its answer or ended (its await_resume then throws WaitEnded).
class PendingWait {
public:
    PendingWait() = default;
    PendingWait(const PendingWait&) = delete;
    PendingWait& operator=(const PendingWait&) = delete;
    ~PendingWait();

    // From await_suspend: the coroutine waits, and is a pending wait until it resumes.
    void suspend(std::coroutine_handle<> handle);
    // From await_suspend while the window closes: the wait ends before it begins (await_suspend
    // then returns false, so that the coroutine goes straight on to await_resume).
    void endAtOnce() { ended_ = true; }
    // Resumes with the answer at the next turn of the event loop, unless ended before.
    void resumeLater();
    // Resumes with the answer now.
    void resumeNow();
    // Resumes now, ended.
    void end();
    // From await_resume.
    void throwIfEnded() const;

    // Resumes with the answer when called, if the wait is still suspended; it may be kept (by a
    // timer) after the wait has ended and gone, and then does nothing.
    std::function<void()> resumer();

private:
    struct Ticket {
        PendingWait* wait;
    };

    // Takes the wait off the pending ones and hands back its coroutine to resume.
    std::coroutine_handle<> release();

    std::shared_ptr<Ticket> ticket_;
    std::coroutine_handle<> handle_;
    std::uint64_t order_ = 0;
    bool ended_ = false;
};

// The closing of the window, for the waits: while an EndingWaits lives, a wait that begins ends
// at once and a completion that is answered ends its waits instead of answering them;
// endPending() ends every wait still suspended, the answered ones not yet resumed included.
class EndingWaits {
public:
    EndingWaits();
    ~EndingWaits();
    EndingWaits(const EndingWaits&) = delete;
    EndingWaits& operator=(const EndingWaits&) = delete;

    void endPending();

    // Whether the window is closing.
    static bool now();
    // The waits suspended now.
    static std::size_t pendingCount();
};

} // namespace zorv
