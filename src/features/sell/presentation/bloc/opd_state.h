#pragma once

#include "features/common/data/models/number.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace zorv {

// The field of the quantity dialog that takes typing; Tab cycles in this order.
enum class OpdFocus { total, count, boxCount };

// The quantity dialog's three linked texts: total = boxes × box size + loose count.
struct OpdState {
    QString countStr; // loose units beyond whole boxes
    OpdFocus focus = OpdFocus::total;
    QString boxCountStr; // whole boxes
    std::int64_t price = 0; // tiyin per unit; fixed
    std::optional<Number> howManyInBox; // units per box, only when above 0; fixed
    double stock = 0; // units that may be taken; fixed
    QString totalCountStr;
    bool isInputSelected = true; // the next character replaces the focused text
    bool isToolTip = false; // the out-of-stock hint shows

    bool operator==(const OpdState&) const = default;

    // The fields a copy replaces; a field left empty keeps its value.
    struct Changes {
        std::optional<QString> countStr = std::nullopt;
        std::optional<QString> boxCountStr = std::nullopt;
        std::optional<QString> totalCountStr = std::nullopt;
        std::optional<OpdFocus> focus = std::nullopt;
        std::optional<bool> isInputSelected = std::nullopt;
        std::optional<bool> isToolTip = std::nullopt;
    };
    OpdState copyWith(Changes changes) const;

    // The starting state for a quantity.
    static OpdState start(
        std::int64_t price, std::optional<Number> howManyInBox, double stock, Number quantity);

    bool getIsBox() const;
    double getCount() const;
    std::int64_t getBoxCount() const;
    double getTotalCount() const;
    // price × total in tiyin, exact to the tiyin's fraction a quantity of thousandths gives.
    double getTotalPrice() const;
    // getTotalPrice cut towards zero to whole tiyin, as the basket's line total counts it
    // (lineTotal in money.h).
    std::int64_t getTotalPriceInTiyin() const;
    // stock − total, truncated towards zero.
    std::int64_t getStock() const;
    bool isCountAvailable() const;
    // The hint in the screen's language.
    QString warningMessage() const;

    const QString& focusedText() const;
};

// The arithmetic of one state.
class OpdHelper {
public:
    static OpdHelper of(const OpdState& state) { return OpdHelper(state); }

    Number getParsed(const QString& text, Number add = Number(std::int64_t {0})) const;
    static bool isFractionGreaterThan3(const QString& text);
    static Number cutExcess(const QString& text);
    Number getTotalForBoxCount(const Number& boxes) const;
    Number getTotalForCount(const Number& count) const;
    Number getCountToEdit(int step, OpdFocus focus) const;
    Number getHowManyBoxes(const Number& total) const;
    Number getRemainderOfBox(const Number& total) const;
    // Whether the typed key ("0" to "9" or ".") is refused on the focused text.
    static bool doNotType(
        OpdFocus focus, bool isPcs, const QString& key, const QString& text, bool replaces);

private:
    explicit OpdHelper(const OpdState& s)
        : s_(s)
    { }
    const OpdState& s_;
};

} // namespace zorv
