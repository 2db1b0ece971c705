/*
 * Builds one fixed sale that the order tests share, so that expected JSON and equality checks can
 * rely on known values. The two lines come to 150000 + 200000 = 350000, which is the order total,
 * and the payments are 300000 in cash plus 50000 by card, which gives the same sum. Comment,
 * client name and timestamps are set, but clientId is left unset.
 */
#pragma once

#include "features/payment/data/models/order_model.h"

namespace zorv::test {

// A sale as this till builds it.
inline OrderModel sampleSale()
{
    OrderModel o;
    o.store = {2, "Main"};
    o.externalId = "15";
    o.cashier = {5, "Ann"};
    o.cashBox = {9, "Till"};
    o.type = {"sale", "sale"};
    o.status = {"finished", "finished"};
    o.totalPrice = 350000;
    o.startedAt = "2024-05-01T09:00:00.000";
    // finishedAt and createdAt carry milliseconds and a 'T' separator. The upload object drops the
    // milliseconds and writes a space in place of the 'T'.
    o.finishedAt = "2024-05-01T09:05:07.250";
    o.createdAt = "2024-05-01 09:05:07.251";
    o.parentId = -1;
    OrderItemModel tea;
    tea.productId = 1;
    tea.price = 50000;
    tea.quantity = 3;
    tea.totalPrice = 150000;
    tea.productName = "Tea";
    tea.taxValue = 12;
    tea.taxId = 3;
    // The tea line carries a discount, yet its totalDiscount is left at the default of 0.
    tea.discounts = {{1, 50000, 100}};
    tea.howManyInBox = 6;
    tea.isPcs = true;
    OrderItemModel sugar;
    sugar.productId = 2;
    sugar.price = 200000;
    sugar.quantity = 1;
    // sugar keeps the default taxId, which the upload object writes as -1.
    sugar.totalPrice = 200000;
    sugar.productName = "Sugar";
    o.items = {tea, sugar};
    o.payments = {{0, "Naqt", "cash", 300000}, {1, "Karta", "card", 50000}};
    o.changeAmount = 0;
    o.clientFullName = "Ali";
    o.comment = "no bag";
    return o;
}

} // namespace zorv::test
