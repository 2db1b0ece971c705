// The screens' test programs print to the machine's own CUPS, which they share with every other
// test process running at the time: a healthy scheduler that is only busy (its filters turning
// other tests' receipts into PDF files) can take longer than the till's own limits to answer
// or to print. For the whole program the installed print service is the system's with limits
// no busy machine reaches, so that a test of a receipt that prints never sees it time out.
// A test that tries the limits themselves installs a service with limits of its own.
#include "features/printing/domain/print_service/cups_print_service.h"
#include "features/printing/domain/print_service/print_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace zorv::test {
namespace {

class PatientPrinting final : public ::testing::Environment {
public:
    void SetUp() override
    {
        service_.emplace(
            PrintLimits {.answer = std::chrono::minutes(2), .printed = std::chrono::minutes(4)});
        installed_.emplace(*service_);
    }
    void TearDown() override
    {
        installed_.reset();
        service_.reset();
    }

private:
    std::optional<CupsPrintService> service_;
    std::optional<ScopedPrintService> installed_;
};

[[maybe_unused]] ::testing::Environment* const kPatientPrinting
    = ::testing::AddGlobalTestEnvironment(new PatientPrinting);

} // namespace
} // namespace zorv::test
