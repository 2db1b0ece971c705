#include "utils/shortcuts/scanner_keys.h"

#include "utils/time/clock.h"

#include <QKeyEvent>

namespace zorv {

ScannerKeys::Moment ScannerKeys::momentOf(const QKeyEvent* event)
{
    if (event && event->timestamp() != 0) {
        return {.fromEvent = true, .ms = static_cast<std::int64_t>(event->timestamp())};
    }
    return {.fromEvent = false, .ms = Clock::current().monotonic().count()};
}

bool ScannerKeys::follows(Moment at) const
{
    const std::int64_t gap = at.ms - last_.ms;
    return !run_.isEmpty() && at.fromEvent == last_.fromEvent && gap >= 0 && gap <= kGap.count();
}

bool ScannerKeys::digit(int digit, Moment at)
{
    const bool begins = !follows(at);
    if (begins) {
        run_.clear();
    }
    run_ += QString::number(digit);
    last_ = at;
    return begins;
}

std::optional<QString> ScannerKeys::enter(Moment at)
{
    const bool scanned = follows(at) && run_.size() >= kMinDigits;
    const QString code = std::exchange(run_, QString());
    if (!scanned) {
        return std::nullopt;
    }
    return code;
}

} // namespace zorv
