#pragma once

#include <stdexcept>
#include <string>

namespace zorv {

// Why a receipt did not reach the printer, as far as the print service can tell. The cashier
// is told the kind in the screen's language (printErrorText); the service's own words go to
// the log.
enum class PrintFailure {
    stopped, // the queue is paused, or the printer is off (the service stops a queue whose
             // device fails)
    refusing, // the queue does not accept jobs
    unreachable, // the printer or its server does not answer
    gone, // the printer is not in the service's list any more
    notSent, // the job was opened but the document did not get through
    serviceDown, // the print service itself does not answer (no list of printers, or not in
                 // time)
    timedOut, // the job was taken but not printed in time (a printer off or unplugged); it was
              // cancelled, so it never prints later
    other,
};

// The print service refused to list printers or to take a job; the message says why, in the
// service's words, and `failure` what kind of refusal it is.
class PrintServiceError : public std::runtime_error {
public:
    explicit PrintServiceError(
        const std::string& message, PrintFailure failure = PrintFailure::other)
        : std::runtime_error(message)
        , failure_(failure)
    { }

    PrintFailure failure() const { return failure_; }

private:
    PrintFailure failure_;
};

} // namespace zorv
