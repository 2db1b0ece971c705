#include "utils/exception/exception_use_case.h"

#include "app/api/api_provider.h"
#include "app/async/pending_wait.h"
#include "app/async/spawn.h"

#include <iostream>

namespace zorv {

namespace {

// The report's way through the gateway; a failure on the way is written out, not re-reported,
// so a broken gateway cannot make reports loop.
QCoro::Task<> post(Json body)
{
    try {
        co_await ApiProvider::postResponse("exception", std::move(body));
    } catch (const WaitEnded&) {
        throw; // the window closed on the way: nothing to say
    } catch (const std::exception& e) {
        std::cerr << "The error report could not be sent: " << e.what() << std::endl;
    } catch (...) {
        std::cerr << "The error report could not be sent." << std::endl;
    }
}

} // namespace

void ExceptionUseCase::sendException(const std::string& report)
{
    std::cerr << "Error report:\n" << report << std::endl;
    try {
        Json body = Json::object();
        body["message"] = report;
        spawn(post(std::move(body)));
    } catch (...) {
        // The report is on standard error; sending must never fail the caller.
    }
}

} // namespace zorv
