/*
 * Builds the sale document for the fiscal module and sends it through OfdProvider with the default
 * limits. sellBody turns each product and quantity into an item, in the given order, and wraps the
 * items with the payment totals and fixed company, staff and printer fields. sell only awaits
 * OfdProvider::sell, so its exceptions reach the caller.
 */
#include "features/shift/data/data_sources/ofd_use_case.h"

#include "features/shift/data/data_sources/ofd_provider.h"

#ifndef ZORV_OFD_TOKEN
#error "ZORV_OFD_TOKEN comes from the build setting of the same name"
#endif

namespace zorv {

namespace {

Json numberJson(const Number& n)
{
    // Whole quantities are sent as JSON integers, for example 2 rather than 2.0; all other
    // quantities are sent as doubles.
    return n.isInteger() ? Json(n.asInteger()) : Json(n.toDouble());
}

} // namespace

std::string OfdUseCase::token()
{
    // The value is fixed when the code is built; the #error above stops any build that lacks it.
    return ZORV_OFD_TOKEN;
}

Json OfdUseCase::sellBody(
    const std::vector<std::pair<ProductModel, Number>>& products, std::int64_t cardTotal)
{
    Json items = Json::array();
    for (const auto& [product, quantity] : products) {
        Json item = Json::object();
        item["discount"] = 0;
        item["price"] = product.productStore.price;
        item["barcode"] = product.barcode.str();
        item["amount"] = numberJson(quantity);
        item["vatPercent"] = product.tax.percent;
        // The tax percent goes out twice, under both vatPercent and vat.
        item["vat"] = product.tax.percent;
        item["name"] = product.name.str();
        item["classCode"] = "02202003001004001";
        item["other"] = 0;
        item["commissionTIN"] = "123456789";
        items.push_back(std::move(item));
    }

    Json params = Json::object();
    params["items"] = std::move(items);
    // The whole payment is sent as `receivedCard`, in the caller's hundredths, and cash is always
    // 0.
    params["receivedCash"] = 0;
    params["receivedCard"] = cardTotal;
    params["extraInfos"] = Json::object();
    params["extraInfos"]["ЦОТУ"] = "Zorv Servis";
    params["extraInfos"]["Модель виртуальной кассы"] = "Zorv POS";

    Json document = Json::object();
    document["token"] = token();
    document["method"] = "sale";
    document["companyName"] = "Zorv Savdo";
    document["companyAddress"] = "Toshkent shahri";
    document["companyINN"] = "123456789";
    document["staffName"] = "Kassir";
    document["printerSize"] = 80;
    document["params"] = std::move(params);
    document["extraInfo"] = Json::object();
    document["extraInfo"]["phoneNumber"] = "998901234567";
    document["extraInfo"]["carNumber"] = "01A123BC";
    return document;
}

QCoro::Task<SellOfdResponseModel> OfdUseCase::sell(Json document)
{
    co_return co_await OfdProvider::sell(std::move(document));
}

} // namespace zorv
