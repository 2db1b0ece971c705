/*
 * Reads and writes the fiscal module's sale reply as JSON. fromJson goes through member(), which
 * checks each key's presence and exact JSON type. On the first mismatch it throws JsonTypeError
 * with a "fiscal reply: " prefix, and the nested info object is read in the same way. toJson
 * writes the same keys back, so a reply that is read and written again keeps its five keys and
 * their values.
 */
#include "features/shift/data/models/sell_ofd_response_model.h"

#include <string>

namespace zorv {

namespace {

[[noreturn]] void fail(const std::string& message)
{
    throw JsonTypeError("fiscal reply: " + message);
}

// Nothing has a default: a missing key and a null are values of the wrong kind.
const Json& member(const Json& object, const char* key, Json::value_t kind, const char* kindName)
{
    // A value that is not an object has no keys to look up, so it is reported by its JSON type
    // name.
    if (!object.is_object()) {
        fail(std::string("expected an object holding \"") + key + "\", got " + object.type_name());
    }
    const auto it = object.find(key);
    if (it == object.end()) {
        fail(std::string("\"") + key + "\" must be " + kindName + ", but is missing");
    }
    // The type must match exactly: a number where a string is wanted, or a null, fails rather than
    // being converted.
    if (it->type() != kind) {
        fail(std::string("\"") + key + "\" must be " + kindName + ", but is " + it->type_name());
    }
    return *it;
}

std::string text(const Json& object, const char* key)
{
    return member(object, key, Json::value_t::string, "a string").get<std::string>();
}

} // namespace

OfdInfoModel OfdInfoModel::fromJson(const Json& json)
{
    OfdInfoModel info;
    // Keys are read in this order, so the first missing or wrong key is the one reported.
    info.terminalId = text(json, "terminalId");
    info.receiptSeq = text(json, "receiptSeq");
    info.fiscalSign = text(json, "fiscalSign");
    info.qrCodeURL = text(json, "qrCodeURL");
    info.dateTime = text(json, "dateTime");
    return info;
}

Json OfdInfoModel::toJson() const
{
    Json json = Json::object();
    json["terminalId"] = terminalId;
    json["receiptSeq"] = receiptSeq;
    json["fiscalSign"] = fiscalSign;
    json["qrCodeURL"] = qrCodeURL;
    json["dateTime"] = dateTime;
    return json;
}

SellOfdResponseModel SellOfdResponseModel::fromJson(const Json& json)
{
    SellOfdResponseModel reply;
    reply.error = member(json, "error", Json::value_t::boolean, "a boolean").get<bool>();
    // `info` must itself be an object before OfdInfoModel reads its five strings from it.
    reply.info = OfdInfoModel::fromJson(member(json, "info", Json::value_t::object, "an object"));
    reply.paycheck = text(json, "paycheck");
    reply.qrPath = text(json, "qrPath");
    reply.virtualNumber = text(json, "virtualNumber");
    return reply;
}

Json SellOfdResponseModel::toJson() const
{
    Json json = Json::object();
    json["error"] = error;
    json["paycheck"] = paycheck;
    json["info"] = info.toJson();
    json["qrPath"] = qrPath;
    json["virtualNumber"] = virtualNumber;
    return json;
}

} // namespace zorv
