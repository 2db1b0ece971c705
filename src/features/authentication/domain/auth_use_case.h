#pragma once

#include "features/common/data/models/response_model.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <string>

namespace zorv {

// The back-office requests of the sign-in and the cash-box choice, each answered with the
// gateway's reply. Phone numbers are the cleared form ("998" and nine digits).
namespace AuthUseCase {

inline constexpr const char* kSendPhonePath = "/auth/otp/send";
inline constexpr const char* kVerifyCodePath = "/auth/otp/verify";
inline constexpr const char* kLoginPath = "/auth/login";
inline constexpr const char* kGetMePath = "/auth/me";
inline constexpr const char* kCashBoxesPath = "/cash-boxes";

// POST {"phone", "reason": "auth"}.
QCoro::Task<ResponseModel> sendPhoneNumber(std::string phone);
// POST {"phone", "code", "otp_session_id": ""}.
QCoro::Task<ResponseModel> sendVerificationCodee(std::string phone, std::string code);
// POST {"phone", "code", "otp_session_id": "", "password"}.
QCoro::Task<ResponseModel> login(std::string password, std::string phone, std::string code);
// GET, no body.
QCoro::Task<ResponseModel> getMe();
// GET, no body: the store's cash boxes.
QCoro::Task<ResponseModel> getCashBoxes();
// PATCH "/cash-boxes/<id>/logged", no body: the cash box is now logged in on this till.
QCoro::Task<ResponseModel> loggedCashBox(std::int64_t cashBoxId);

// The body of each POST, for the requests above and their tests.
Json sendPhoneNumberBody(const std::string& phone);
Json sendVerificationCodeBody(const std::string& phone, const std::string& code);
Json loginBody(const std::string& password, const std::string& phone, const std::string& code);
std::string loggedCashBoxPath(std::int64_t cashBoxId);

} // namespace AuthUseCase
} // namespace zorv
