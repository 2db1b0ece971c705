#pragma once

#include <QString>

#include <exception>

namespace zorv {

// What a cashier is told when the stored data could not be read or written: the common cause
// (no space left, no permission, a damaged file, ...) and what to do, in the screen's
// language, as one sentence that ends with a full stop. The error's own text, in the
// engine's and the system's words, goes to the log (category zorv.storage), never to the
// screen.
QString storageErrorText(const std::exception& error);

} // namespace zorv
