#pragma once

#include "features/common/data/models/id_name_model.h"
#include "features/common/data/models/json_read.h"
#include "features/payment/data/models/payment_type_model.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorv {

// The cash box chosen at sign-in. Not stored itself: `toPref` keeps its id and
// name in the preferences and its payment types in the box "payment_types".
struct CashBoxModel {
    std::int64_t id = -1;
    std::string name;
    std::string textA;
    std::vector<PaymentTypeModel> paymentTypes;
    IdNameModel refA = IdNameModel::empty();
    std::int64_t numberA = 0;
    // Absent (null) in every cash box the till makes.
    Json valueA;
    IdNameModel refB = IdNameModel::empty();

    bool operator==(const CashBoxModel&) const = default;

    static const CashBoxModel& empty();

    // A sample cash box with the nine sample payment types; the receiver's
    // fields play no part.
    CashBoxModel getMock(std::optional<std::int64_t> index = std::nullopt) const;

    // Puts this cash box's payment types into the box "payment_types" under
    // their ids in one write (a later type with an id already seen wins; the
    // box is not emptied first), then writes "cashBoxId",
    // "cashBoxName" and "invoicePrefix". When the payment types cannot be
    // written, throws that failure and writes no preference. The three
    // preferences go in one write: all, or (when it fails) none.
    void toPref() const;
};

} // namespace zorv
