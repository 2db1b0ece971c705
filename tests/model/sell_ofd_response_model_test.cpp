// The fiscal-module reply is read strictly and written back in its own key order.
#include "features/shift/data/models/sell_ofd_response_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorv {
namespace {

// Builds a fresh complete reply on each call, so every case can change its own copy. The "extra"
// key is one the model does not keep: it is accepted on read and left out on write.
Json fullReply()
{
    return Json::parse(R"({
        "error": false,
        "paycheck": "P-1",
        "info": {
            "terminalId": "EP000000000123",
            "receiptSeq": "12",
            "fiscalSign": "123456789012",
            "qrCodeURL": "https://ofd.example/check?t=EP000000000123&r=12",
            "dateTime": "20261215101500"
        },
        "qrPath": "/tmp/qr.png",
        "virtualNumber": "V-7",
        "extra": [1, 2]
    })");
}

TEST(SellOfdResponseModel, ReadsEveryKeyOfAFullReply)
{
    const auto reply = SellOfdResponseModel::fromJson(fullReply());
    EXPECT_FALSE(reply.error);
    EXPECT_EQ(reply.paycheck, "P-1");
    EXPECT_EQ(reply.qrPath, "/tmp/qr.png");
    EXPECT_EQ(reply.virtualNumber, "V-7");
    EXPECT_EQ(reply.info.terminalId, "EP000000000123");
    EXPECT_EQ(reply.info.receiptSeq, "12");
    EXPECT_EQ(reply.info.fiscalSign, "123456789012");
    EXPECT_EQ(reply.info.qrCodeURL, "https://ofd.example/check?t=EP000000000123&r=12");
    EXPECT_EQ(reply.info.dateTime, "20261215101500");
}

// Each case takes a new full reply. It either erases the key at the pointer or overwrites that key
// with a value of the wrong kind, null included. Every such reply must throw JsonTypeError, and so
// must a top-level array.
TEST(SellOfdResponseModel, RefusesAReplyWithAMissingNullOrMistypedKey)
{
    struct Case {
        std::string what;
        Json::json_pointer at;
        bool erase;
        Json value;
    };
    const std::vector<Case> cases = {
        {"no virtualNumber", Json::json_pointer("/virtualNumber"), true, {}},
        {"no info", Json::json_pointer("/info"), true, {}},
        {"no dateTime under info", Json::json_pointer("/info/dateTime"), true, {}},
        {"receiptSeq as a number", Json::json_pointer("/info/receiptSeq"), false, 12},
        {"error as a text", Json::json_pointer("/error"), false, "false"},
        {"error as null", Json::json_pointer("/error"), false, nullptr},
        {"info as a list", Json::json_pointer("/info"), false, Json::array({1})},
        {"paycheck as null", Json::json_pointer("/paycheck"), false, nullptr},
        {"qrPath as a boolean", Json::json_pointer("/qrPath"), false, true},
    };
    for (const auto& c : cases) {
        Json reply = fullReply();
        if (c.erase) {
            // parent_pointer() gives the enclosing object and back() the last key. For example,
            // /info/dateTime gives /info, and "dateTime" is erased from it.
            reply[c.at.parent_pointer()].erase(c.at.back());
        } else {
            reply[c.at] = c.value;
        }
        EXPECT_THROW(SellOfdResponseModel::fromJson(reply), JsonTypeError) << c.what;
    }
    EXPECT_THROW(SellOfdResponseModel::fromJson(Json::array()), JsonTypeError);

    // The error text must name the offending key in quotes, here "receiptSeq" holding the number
    // 12. ADD_FAILURE records the case where no exception was thrown.
    Json numbered = fullReply();
    numbered["info"]["receiptSeq"] = 12;
    try {
        SellOfdResponseModel::fromJson(numbered);
        ADD_FAILURE() << "a numbered receiptSeq was read";
    } catch (const JsonTypeError& e) {
        EXPECT_NE(std::string(e.what()).find("\"receiptSeq\""), std::string::npos) << e.what();
    }
}

// dump() writes keys in the object's own order, so equal strings mean both the values and the key
// order match. The expected output is the full reply without "extra".
TEST(SellOfdResponseModel, ToJsonGivesBackTheKeysInTheirOrder)
{
    const Json written = SellOfdResponseModel::fromJson(fullReply()).toJson();
    Json expected = fullReply();
    expected.erase("extra");
    EXPECT_EQ(written.dump(), expected.dump());

    // The key order is checked for the top level and for info. It follows the reply's own order,
    // which is not alphabetical.
    std::vector<std::string> keys;
    for (const auto& item : written.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(
        keys, (std::vector<std::string> {"error", "paycheck", "info", "qrPath", "virtualNumber"}));
    std::vector<std::string> infoKeys;
    for (const auto& item : written["info"].items()) {
        infoKeys.push_back(item.key());
    }
    EXPECT_EQ(infoKeys,
        (std::vector<std::string> {
            "terminalId", "receiptSeq", "fiscalSign", "qrCodeURL", "dateTime"}));
}

} // namespace
} // namespace zorv
