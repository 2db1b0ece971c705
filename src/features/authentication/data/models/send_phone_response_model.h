#pragma once

#include <cstdint>
#include <string>

namespace zorv {

// The code record of the sign-in's phone reply; the till only ever holds the
// empty one.
struct OtpModel {
    std::string textA;
    std::string textB;
    std::int64_t numberA = -1;
    std::int64_t numberB = -1;
    std::string textC;
    std::string textD;
    std::string textE;

    bool operator==(const OtpModel&) const = default;
};

// The sign-in's phone reply; the till only ever holds the empty one.
struct SendPhoneResponseModel {
    std::string textA;
    OtpModel otp;
    bool flagA = false;

    bool operator==(const SendPhoneResponseModel&) const = default;
};

} // namespace zorv
