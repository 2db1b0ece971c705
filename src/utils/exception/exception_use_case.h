#pragma once

#include <string>

namespace zorv {

// Sends error reports. The report goes through the gateway as {"message": report} without
// waiting for the answer, and is always written to standard error as well: the gateway of
// this system sends nothing, and an error must never vanish without trace. Never fails.
class ExceptionUseCase {
public:
    static void sendException(const std::string& report);
};

} // namespace zorv
