#pragma once

#include "features/authentication/data/models/send_phone_response_model.h"
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace zorv {

class AppLocalizations;

// The number and the code the sign-in form starts with: settings of the build.
#ifndef ZORV_SAMPLE_PHONE_NUMBER
#define ZORV_SAMPLE_PHONE_NUMBER "(90) 123-45-67"
#endif
#ifndef ZORV_SAMPLE_SMS_CODE
#define ZORV_SAMPLE_SMS_CODE "705284"
#endif

// The step of the sign-in form that is shown.
enum class AuthStateStatus { phone, smsCode, password, loading, fail };

inline constexpr int kSmsCodeLength = 6;
inline constexpr int kMinPasswordLength = 6;

struct AuthState {
    AuthStateStatus status = AuthStateStatus::phone;
    // The texts as the fields last sent them. The number is its national part as typed into
    // "(##) ###-##-##"; "+998" is drawn beside.
    QString phoneNumber;
    QString smsCode;
    QString password;
    // Counts the fresh forms: a new form is what makes the page put the texts in new fields.
    std::uint64_t form = 0;
    QString message; // shown by the loading and failure steps
    bool isIncorrectSmsCodeEntered = false;
    bool isPasswordWrong = false;
    // Inverted by every copy, so a copy never equals the state it was made from.
    bool refreshFlag = false;
    // The phone step's reply; the till only ever holds the empty one.
    SendPhoneResponseModel phoneResponse;

    bool operator==(const AuthState&) const = default;

    // The sample number and code, an empty password, the phone step.
    static AuthState initial();

    // The fields a copy replaces; a field left empty keeps its value. Every copy inverts
    // refreshFlag, so copyWith({}) differs from its origin by that alone.
    struct Changes {
        std::optional<AuthStateStatus> status = std::nullopt;
        std::optional<QString> phoneNumber = std::nullopt;
        std::optional<QString> smsCode = std::nullopt;
        std::optional<QString> password = std::nullopt;
        std::optional<QString> message = std::nullopt;
        std::optional<bool> isIncorrectSmsCodeEntered = std::nullopt;
        std::optional<bool> isPasswordWrong = std::nullopt;
    };
    AuthState copyWith(Changes changes) const;

    // "998" and every digit of the phone field: 12 characters for a complete number.
    std::string getClearedPhoneNumber() const;
    bool getButtonEnabled() const;
    QString getButtonTitle(const AppLocalizations& l10n) const;
    // Whether the page shows the field of that step.
    bool isShow(AuthStateStatus step) const;
};

} // namespace zorv
