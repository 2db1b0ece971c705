/*
 * Builds the bodies and paths of the sign-in requests and sends each one through ApiProvider,
 * returning the reply task as it is so the caller awaits it. The body builders are separate
 * functions, so the exact JSON can be checked without making a request.
 */
#include "features/authentication/domain/auth_use_case.h"

#include "app/api/api_provider.h"

namespace zorv::AuthUseCase {

Json sendPhoneNumberBody(const std::string& phone)
{
    Json body = Json::object();
    body["phone"] = phone;
    body["reason"] = "auth";
    return body;
}

Json sendVerificationCodeBody(const std::string& phone, const std::string& code)
{
    Json body = Json::object();
    body["phone"] = phone;
    body["code"] = code;
    // otp_session_id is always sent as an empty string, never as a session id.
    body["otp_session_id"] = "";
    return body;
}

Json loginBody(const std::string& password, const std::string& phone, const std::string& code)
{
    Json body = Json::object();
    body["phone"] = phone;
    body["code"] = code;
    // The login repeats the phone and code that were already verified, with the same empty session
    // id, alongside the password.
    body["otp_session_id"] = "";
    body["password"] = password;
    return body;
}

std::string loggedCashBoxPath(std::int64_t cashBoxId)
{
    // For example, id 42 gives "/cash-boxes/42/logged", and the model's default id of -1 would
    // give "/cash-boxes/-1/logged".
    return "/cash-boxes/" + std::to_string(cashBoxId) + "/logged";
}

QCoro::Task<ResponseModel> sendPhoneNumber(std::string phone)
{
    return ApiProvider::postResponse(kSendPhonePath, sendPhoneNumberBody(phone));
}

QCoro::Task<ResponseModel> sendVerificationCodee(std::string phone, std::string code)
{
    return ApiProvider::postResponse(kVerifyCodePath, sendVerificationCodeBody(phone, code));
}

QCoro::Task<ResponseModel> login(std::string password, std::string phone, std::string code)
{
    return ApiProvider::postResponse(kLoginPath, loginBody(password, phone, code));
}

QCoro::Task<ResponseModel> getMe()
{
    return ApiProvider::getResponse(kGetMePath);
}

QCoro::Task<ResponseModel> getCashBoxes()
{
    return ApiProvider::getResponse(kCashBoxesPath);
}

QCoro::Task<ResponseModel> loggedCashBox(std::int64_t cashBoxId)
{
    // The PATCH carries an empty JSON object as its body.
    return ApiProvider::patchResponse(loggedCashBoxPath(cashBoxId), Json::object());
}

} // namespace zorv::AuthUseCase
