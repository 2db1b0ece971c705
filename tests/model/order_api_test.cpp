// The upload object of an order.
#include "features/payment/data/models/order_model.h"
#include "model/order_samples.h"
#include "model/pref_fixture.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include <gtest/gtest.h>

#include <iterator>

namespace zorv {
namespace {

using test::sampleSale;

TEST_F(PrefFixture, ToApiWritesTheUploadObjectExactly)
{
    // toApi takes the store id from this preference and not from the order's store, which is 2 in
    // the sample, so 77 must appear.
    Pref::setInt(PrefKeys::current_store_id, 77);
    // Timestamps lose the 'T' and the milliseconds, and items drop their name, box size and piece
    // flag. tax_value is written as tax_amount, discounts are written as an empty array, and
    // payments keep only their id and amount. No client_id is written because the sample has none.
    EXPECT_EQ(sampleSale().toApi().dump(),
        R"({"store_id":77,"cashier_id":5,"external_id":"15","type":"sale",)"
        R"("status":"finished","total_price":350000,"total_discount":0,)"
        R"("created_at":"2024-05-01 09:05:07","started_at":"2024-05-01 09:00:00",)"
        R"("finished_at":"2024-05-01 09:05:07","items":[)"
        R"({"product_id":1,"price":50000,"quantity":3,"total_price":150000,)"
        R"("total_discount":0,"discounts":[],"tax_amount":12,"tax_id":3},)"
        R"({"product_id":2,"price":200000,"quantity":1,"total_price":200000,)"
        R"("total_discount":0,"discounts":[],"tax_amount":0,"tax_id":-1}],)"
        R"("payments":[{"payment_type_id":0,"amount":300000},)"
        R"({"payment_type_id":1,"amount":50000}]})");
}

TEST_F(PrefFixture, ToApiAddsClientIdLastOnlyForARealClient)
{
    const struct {
        std::optional<std::int64_t> clientId;
        bool present;
    } cases[] = {{std::nullopt, false}, {-1, false}, {0, true}, {12, true}};
    for (const auto& c : cases) {
        OrderModel o = sampleSale();
        o.clientId = c.clientId;
        const Json api = o.toApi();
        EXPECT_EQ(api.contains("client_id"), c.present);
        if (c.present) {
            // Json keeps keys in insertion order, as the exact dump in the first test shows, so
            // client_id has to be the last key added.
            EXPECT_EQ(std::prev(api.end()).key(), "client_id");
            EXPECT_EQ(api["client_id"], *c.clientId);
        }
    }
}

TEST_F(PrefFixture, ToApiReadsTheStoreIdAtEachCall)
{
    const OrderModel o = OrderModel::fromJson(Json::object());
    // Before any store id has been set in this test, toApi writes -1 and an empty created_at.
    EXPECT_EQ(o.toApi()["store_id"], -1);
    EXPECT_EQ(o.toApi()["created_at"], ""); // no "created_at" in the object read
    Pref::setInt(PrefKeys::current_store_id, 4);
    // The same object gives a new store id after each preference change, so the value is read on
    // each call and not cached.
    EXPECT_EQ(o.toApi()["store_id"], 4);
    Pref::setInt(PrefKeys::current_store_id, 5);
    EXPECT_EQ(o.toApi()["store_id"], 5);
}

} // namespace
} // namespace zorv
