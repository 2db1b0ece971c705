#pragma once

#include "features/common/data/models/json_read.h"

#include <string>

namespace zorv {

// The fiscal data of one fiscalised sale, texts exactly as the fiscal module
// sends them. No value equality: two replies are only the same when they are
// the same object.
struct OfdInfoModel {
    std::string terminalId;
    std::string receiptSeq;
    std::string fiscalSign;
    std::string qrCodeURL;
    std::string dateTime;

    // Strict: every key must be present and hold a text; throws
    // JsonTypeError otherwise.
    static OfdInfoModel fromJson(const Json& json);
    Json toJson() const;
};

// The fiscal module's reply to a sale. `error` true means the sale was not
// fiscalised.
struct SellOfdResponseModel {
    bool error = false;
    std::string paycheck;
    OfdInfoModel info;
    std::string qrPath;
    std::string virtualNumber;

    // Strict: a missing key, a null or a value of another kind throws
    // JsonTypeError; keys other than the five are ignored.
    static SellOfdResponseModel fromJson(const Json& json);
    Json toJson() const;
};

} // namespace zorv
