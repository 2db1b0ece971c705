#pragma once

#include <qcoro/qcorotask.h>

#include <chrono>

namespace zorv {

// The fixed pause after a successful back-office reply: every sync step, the sign-in steps,
// the open-shift screen's start and the client lookup take it. Measured by the program clock.
inline constexpr std::chrono::milliseconds kWaitAWhile {500};

QCoro::Task<> waitAWhile();

} // namespace zorv
