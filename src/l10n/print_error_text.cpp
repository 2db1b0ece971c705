/*
 * Turns an exception from printing a receipt into the cashier's cause text in the current
 * language. printErrorText writes the exception's what() text as a warning under zorv.printing and
 * then passes the same error to printCauseText. printCauseText picks one texts:: pair by the
 * PrintServiceError failure kind, or the document-not-made text for any other exception type.
 */
#include "l10n/print_error_text.h"

#include "features/printing/data/models/print_failure.h"
#include "l10n/texts/printing.h"

#include <QLoggingCategory>

namespace zorv {

namespace {

Q_LOGGING_CATEGORY(lcPrinting, "zorv.printing", QtInfoMsg)

} // namespace

QString printErrorText(const std::exception& error)
{
    qCWarning(lcPrinting, "The receipt was not printed: %s", error.what());
    return printCauseText(error);
}

QString printCauseText(const std::exception& error)
{
    // Only a PrintServiceError carries a failure kind; a failed cast leaves no kind to read.
    const auto* refusal = dynamic_cast<const PrintServiceError*>(&error);
    if (refusal == nullptr) {
        return localized(texts::kPrintDocumentNotMade);
    }
    switch (refusal->failure()) {
    case PrintFailure::stopped:
        return localized(texts::kPrintStopped);
    case PrintFailure::refusing:
        return localized(texts::kPrintRefusing);
    case PrintFailure::unreachable:
        return localized(texts::kPrintUnreachable);
    case PrintFailure::gone:
        return localized(texts::kPrintGone);
    case PrintFailure::notSent:
        return localized(texts::kPrintNotSent);
    case PrintFailure::serviceDown:
        return localized(texts::kPrintServiceDown);
    case PrintFailure::timedOut:
        return localized(texts::kPrintTimedOut);
    // other, and any value that no case names, leaves the switch and gets kPrintOther.
    case PrintFailure::other:
        break;
    }
    return localized(texts::kPrintOther);
}

} // namespace zorv
