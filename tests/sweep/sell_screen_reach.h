#pragma once

// The sweeps of the sell screen start on it: a signed-in till with an open shift and two
// products, reached from the access screen by the PIN for selling before the flow's writes
// begin.

#include "features/access_level/domain/access_pin.h"
#include "features/access_level/presentation/widgets/access_level.h"
#include "features/access_level/presentation/widgets/pin_code_level.h"
#include "features/sell/data/models/product_model.h"
#include "features/sell/presentation/bloc/sell_bloc.h"
#include "features/sell/presentation/pages/sell_page.h"
#include "storage/nusk/nusk_boxes.h"

#include "sweep_till.h"

#include <gtest/gtest.h>

#include <map>

namespace zorv::test {

inline constexpr double kSweepStock = 20;

inline void seedSellScreen()
{
    Pref::setBool(PrefKeys::shift_opened, true);
    Pref::setString(PrefKeys::currentShiftOpenedByWhom, "Employee name ");
    Pref::setInt(PrefKeys::curents_shift_key, 41);
    Pref::setBool(PrefKeys::askForCount, false);
    for (std::int64_t id : {1, 2}) {
        ProductModel product = ProductModel::empty().getMock(id);
        product.barcode = "460" + std::to_string(id);
        product.productStore.stock = kSweepStock;
        NuskBoxes::getProducts().put(id, product);
    }
}

template <class W> W* shownOne(SweepTill& till)
{
    for (W* w : till.window()->findChildren<W*>()) {
        if (sweepShown(w)) {
            return w;
        }
    }
    return nullptr;
}

// Per product id, the units the sell screen's tabs hold now; none while another page is on top.
inline std::map<std::int64_t, double> heldOnScreen(SweepTill& till)
{
    std::map<std::int64_t, double> held;
    if (auto* page = qobject_cast<SellPage*>(till->top())) {
        const SellState& s = page->bloc().state();
        for (const TabModel& tab : s.tabs) {
            const TabModel& shown = tab.id == s.currentTab.id ? s.currentTab : tab;
            for (const auto& [id, quantity] : shown.basket) {
                held[id] += quantity.toDouble();
            }
        }
    }
    return held;
}

// From the access screen to the sell screen; whether it got there.
inline bool toSellScreen(SweepTill& till)
{
    for (int i = 0; i < 20; ++i) {
        till.settle();
        if (till->topIs(QStringLiteral("SellPage"))) {
            return true;
        }
        if (till.acknowledge()) {
            continue;
        }
        if (auto* pad = shownOne<PinCodeLevel>(till); pad && pad->showsKeys()) {
            till->typeDigits(QString::fromStdString(accessPin()));
            continue;
        }
        if (auto* menu = shownOne<AccessLevel>(till)) {
            till->click(menu->button(AccessLevelEnum::sell));
            continue;
        }
    }
    ADD_FAILURE() << "never reached the sell screen from " << till->topName().toStdString();
    return false;
}

} // namespace zorv::test
