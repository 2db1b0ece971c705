#pragma once

#include "app/async/coalescer.h"
#include "features/client/data/models/client_model.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

namespace zorv::store {
class BoxListenable;
}

namespace zorv {

class AppBaseText;

// The dark status bar along the bottom of the sell, payment and report screens: the cashier,
// the count of stored sales (kept current from the box "orders" while the bar lives), the last
// sync, and the client's name, balance and group. The last-sync text is read once, when the bar
// is made. The texts follow the frame's language. Each pair is as wide as the design gives it
// (203, the third 330) where the bar has the room; a narrower bar first takes the room the texts
// do not need.
class BottomLayerOfSellPage : public QWidget {
    Q_OBJECT
public:
    enum class Pair { cashier, sales, sync, client, balance, group };
    static constexpr int kPairCount = 6;

    explicit BottomLayerOfSellPage(
        std::optional<ClientModel> client = std::nullopt, QWidget* parent = nullptr);
    ~BottomLayerOfSellPage() override;

    // The sell page shows the current tab's client: it hands over each change.
    void setClient(std::optional<ClientModel> client);
    const std::optional<ClientModel>& client() const { return client_; }

    std::int64_t ordersCount() const { return ordersCount_; }
    // What a pair shows, as a cashier reads it: its label (with the ":") and its value.
    QString label(Pair pair) const;
    QString value(Pair pair) const;
    // The pieces of a pair on the screen: its box, its label and its value.
    QWidget* pairBox(Pair pair) const { return pairs_[static_cast<int>(pair)]; }
    AppBaseText* labelWidget(Pair pair) const { return labels_[static_cast<int>(pair)]; }
    AppBaseText* valueWidget(Pair pair) const { return values_[static_cast<int>(pair)]; }

private:
    void refreshTexts();
    void refreshCount();

    std::optional<ClientModel> client_;
    std::int64_t ordersCount_ = 0;
    QString lastUpdate_;
    AppBaseText* labels_[kPairCount] = {};
    AppBaseText* values_[kPairCount] = {};
    QWidget* pairs_[kPairCount] = {};
    std::shared_ptr<store::BoxListenable> orders_;
    std::uint64_t listener_ = 0;
    // Notices of one turn of the event loop (putAll notifies once per entry) read the count once.
    Coalescer countLater_ {[this] { refreshCount(); }};
};

} // namespace zorv
