#pragma once

// What the selling flows told the cashier at each step, for a passing and a lasting fault
// alike: every message that shows is read on a screen at rest with its cause in the screen's
// language, at most one a step, and acknowledged. What a message says is then held against
// what happened: on the screen at once, and in what a restart finds.

#include "features/common/presentation/widgets/info_dialog/app_info_dialog.h"
#include "features/common/presentation/widgets/texts/app_base_text.h"
#include "features/sell/domain/saved_sell_state.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/sell.h"

#include "sell_screen_reach.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <map>
#include <string>

namespace zorv::test {

using Held = std::map<std::int64_t, double>;

// Per product id, the units held in the saved baskets as a restart restores them.
inline Held heldInStore()
{
    Held held;
    if (const std::optional<SellState> saved = SavedSellState::restored()) {
        std::set<std::int64_t> tabs;
        for (const TabModel& tab : saved->tabs) {
            tabs.insert(tab.id);
            for (const auto& [id, quantity] : tab.basket) {
                held[id] += quantity.toDouble();
            }
        }
        if (!tabs.contains(saved->currentTab.id)) {
            for (const auto& [id, quantity] : saved->currentTab.basket) {
                held[id] += quantity.toDouble();
            }
        }
    }
    std::erase_if(held, [](const auto& entry) { return entry.second == 0; });
    return held;
}

inline Held heldShown(SweepTill& till)
{
    Held held = heldOnScreen(till);
    std::erase_if(held, [](const auto& entry) { return entry.second == 0; });
    return held;
}

inline std::string describeHeld(const Held& held)
{
    std::string text = "{";
    for (const auto& [id, units] : held) {
        text += " " + std::to_string(id) + ": " + std::to_string(units);
    }
    return text + " }";
}

// The texts of the message: what its labels show.
inline QString messageOf(AppInfoDialog* dialog)
{
    QStringList texts;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (auto* t = qobject_cast<AppBaseText*>(w)) {
            texts << t->text();
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            texts << l->text();
        }
    }
    return texts.join(QLatin1Char('|'));
}

class SellingTold {
public:
    SellingTold(SweepTill& till, WriteSweep::Run& run)
        : till_(till)
        , run_(run)
    { }

    // Before a step: what the screen and the boxes hold.
    void before()
    {
        shownBefore_ = heldShown(till_);
        firedBefore_ = run_.fired();
    }

    // After a step: the messages it brought up, each read and acknowledged; false when the
    // step was refused and told.
    bool after(const std::string& step)
    {
        if (!run_.fired() || mended_) {
            if (mended_ && till_.infoDialog()) {
                ADD_FAILURE() << step << ": a message on the mended disk: "
                              << messageOf(till_.infoDialog()).toStdString();
                while (till_.acknowledge()) { }
            }
            keep();
            return true;
        }
        till_.rest();
        int shown = 0;
        bool refused = false;
        while (AppInfoDialog* info = till_.infoDialog()) {
            ++shown;
            const QString text = messageOf(info);
            EXPECT_TRUE(screenSettled(till_.window(), run_.error(), false)) << step;
            if (!shotName.isEmpty() && !told_) {
                till_.shot(shotName);
            }
            told_ = told_ || text.contains(storageErrorText(run_.error()));
            refused = refused || text.contains(storageErrorText(run_.error()));
            till_.acknowledge();
            judge(step, text);
        }
        EXPECT_LE(shown, 1) << step << ": the cause is told once";
        if (!firedBefore_) {
            EXPECT_EQ(shown, 1) << step << ": the refused write is told at its step";
        }
        if (shown == 0) {
            keep();
        }
        return !refused;
    }

    bool told() const { return told_; }
    // What a restart must restore: the baskets as the screen held them, unless the last
    // changes were told to be only on the screen, whose stock a start gives back.
    const Held& kept() const { return kept_; }
    bool onlyOnScreen() const { return onlyOnScreen_; }
    // For a retry on the mended disk: no step is refused any more.
    void mended() { mended_ = true; }
    QString shotName;

private:
    bool says(const QString& text, const TextPair& pair) const
    {
        return text.contains(localized(pair));
    }
    void judge(const std::string& step, const QString& text)
    {
        const Held shown = heldShown(till_);
        if (says(text, texts::kBasketsNotSavedOnlyOnScreen)) {
            onlyOnScreen_ = true;
            EXPECT_EQ(heldInStore(), kept_) << step << ": a restart gives back the last changes";
        } else if (says(text, texts::kBasketsNotSaved)) {
            EXPECT_EQ(shown, heldInStore())
                << step << ": told undone, the screen shows " << describeHeld(shown)
                << ", the boxes " << describeHeld(heldInStore());
            kept_ = shown;
        } else if (says(text, texts::kBasketsNotSavedNothingUndone)) {
            EXPECT_EQ(shown, shownBefore_) << step << ": told nothing undone";
        } else if (says(text, texts::kStockNotSavedBasketUnchanged)
            || says(text, texts::kOrderNotReopened)) {
            EXPECT_EQ(shown, shownBefore_)
                << step << ": told the basket unchanged, it shows " << describeHeld(shown)
                << " after " << describeHeld(shownBefore_);
        }
        keep();
    }
    // The screen's baskets are what is kept, unless told to be only on the screen; a page on
    // top of the sell screen (the access screen after the lock) shows none.
    void keep()
    {
        if (!onlyOnScreen_ && till_->topIs(QStringLiteral("SellPage"))) {
            kept_ = heldShown(till_);
        }
    }

    SweepTill& till_;
    WriteSweep::Run& run_;
    Held shownBefore_;
    Held kept_;
    bool firedBefore_ = false;
    bool onlyOnScreen_ = false;
    bool told_ = false;
    bool mended_ = false;
};

} // namespace zorv::test
