#pragma once

#include "utils/format/local_date_time.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorv {

// One error caught by a process-wide hook. No value equality.
struct ExceptionModel {
    LocalDateTime time;
    std::optional<std::string> exception;
    std::string fileName;
    std::int64_t codeLine = 0;
    std::string functionName;
    std::optional<std::string> stackTrace;

    // The report text, naming the organization, store, cash box and cashier
    // from the preferences (which must be open).
    std::string toApi() const;

    // The report text with the four names given.
    std::string reportText(const std::string& organization, const std::string& store,
        const std::string& cashBox, const std::string& cashier) const;
};

// The report's escaping: every "<" and then every "&" becomes "^"; an absent
// text gives "-".
std::string reportEscape(const std::optional<std::string>& text);

} // namespace zorv
