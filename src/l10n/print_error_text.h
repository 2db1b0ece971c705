#pragma once

#include <QString>

#include <exception>

namespace zorv {

// What a cashier is told when a receipt did not reach the printer: the cause (the printer is
// stopped or off, refuses jobs, cannot be reached, is gone, ...) and what to do, in the
// screen's language, as one sentence that ends with a full stop. A PrintServiceError tells its
// kind; any other error came from making the document. The error's own text, in the print
// service's words, goes to the log (category zorv.printing), never to the screen.
QString printErrorText(const std::exception& error);
// The same words without the log line: for a cause told again (in a new language).
QString printCauseText(const std::exception& error);

} // namespace zorv
