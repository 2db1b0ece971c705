/*
 * Implements the quantity dialog's state and the arithmetic behind it. OpdState holds the three
 * field texts (total, loose count, boxes) with the price, stock and box size, and reads them back
 * through opd_number::read. It also answers whether the current entry fits the stock. OpdHelper,
 * made from a state, derives one field from another and applies the typing limits. Quantities are
 * compared in whole thousandths, so 0.1 + 0.2 and 0.3 both count as 300 and tiny real errors do
 * not tip a check.
 */
#include "features/sell/presentation/bloc/opd_state.h"

#include "features/common/data/models/money.h"
#include "features/sell/domain/opd_number.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/sell.h"
#include "utils/format/num_extensions.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include <cmath>

namespace zorv {

using namespace opd_number;

OpdState OpdState::copyWith(Changes c) const
{
    OpdState s = *this;
    // Only the Changes fields that are set replace the copy's values; {.isInputSelected = false}
    // leaves every text as it was.
    if (c.countStr)
        s.countStr = *c.countStr;
    if (c.boxCountStr)
        s.boxCountStr = *c.boxCountStr;
    if (c.totalCountStr)
        s.totalCountStr = *c.totalCountStr;
    if (c.focus)
        s.focus = *c.focus;
    if (c.isInputSelected)
        s.isInputSelected = *c.isInputSelected;
    if (c.isToolTip)
        s.isToolTip = *c.isToolTip;
    return s;
}

OpdState OpdState::start(
    std::int64_t price, std::optional<Number> howManyInBox, double stock, Number quantity)
{
    OpdState s;
    s.price = price;
    // A box size of 0 or below counts as none, so getIsBox is false and the helper never divides
    // by it.
    if (howManyInBox && howManyInBox->toDouble() > 0) {
        s.howManyInBox = howManyInBox;
    }
    s.stock = stock;
    s.totalCountStr = text(quantity);
    // With a box size, the starting quantity is split; e.g. quantity 30 and box 12 give
    // boxCountStr "2" and countStr "6".
    if (s.howManyInBox) {
        const OpdHelper h = OpdHelper::of(s);
        s.boxCountStr = text(h.getHowManyBoxes(quantity));
        s.countStr = text(h.getRemainderOfBox(quantity));
    } else {
        s.boxCountStr = QStringLiteral("0");
        s.countStr = text(quantity);
    }
    // A loose count with more than three fraction digits is rounded to three, e.g. 1.23456 becomes
    // 1.235.
    if (OpdHelper::isFractionGreaterThan3(s.countStr)) {
        s.countStr = text(OpdHelper::cutExcess(s.countStr));
    }
    return s;
}

bool OpdState::getIsBox() const
{
    return howManyInBox && howManyInBox->toDouble() > 0;
}

double OpdState::getCount() const
{
    return read(countStr).toDouble();
}

std::int64_t OpdState::getBoxCount() const
{
    const Number n = read(boxCountStr);
    // A real box count such as "2.7" truncates to 2.
    return n.isInteger() ? n.asInteger() : truncToInt(n.toDouble());
}

double OpdState::getTotalCount() const
{
    return read(totalCountStr).toDouble();
}

double OpdState::getTotalPrice() const
{
    return static_cast<double>(price) * getTotalCount();
}

std::int64_t OpdState::getTotalPriceInTiyin() const
{
    // The total enters as a whole number of thousandths, so the amount is formed from integers
    // instead of price times a real.
    return ExactAmount::ofThousandths(price, thousandths(getTotalCount())).tiyin();
}

std::int64_t OpdState::getStock() const
{
    // Subtracts in thousandths first, so stock 5.0 minus a total of 2.3 gives 2.7, which then
    // truncates to 2.
    return truncToInt(
        static_cast<double>(thousandths(stock) - thousandths(getTotalCount())) / 1000.0);
}

bool OpdState::isCountAvailable() const
{
    // A stock that is not a number limits nothing: no total is above it.
    const bool negativeAllowed = Pref::getBool(PrefKeys::isNegativeSold) || std::isnan(stock);
    // The negative-sales setting lifts every stock check below, but not the loose count's box
    // limit.
    const std::int64_t stockK = thousandths(stock);
    switch (focus) {
    case OpdFocus::total:
        return negativeAllowed || thousandths(getTotalCount()) <= stockK;
    case OpdFocus::count:
        if (!getIsBox()) {
            return true;
        }
        // The loose count must stay below one box; with box 12, 11 passes and 12 is refused
        // whatever the stock.
        if (!(thousandths(getCount()) < thousandths(howManyInBox->toDouble()))) {
            return false;
        }
        return negativeAllowed || thousandths(getTotalCount()) <= stockK;
    case OpdFocus::boxCount:
        if (!getIsBox()) {
            return true;
        }
        // This total is built from boxes times box size plus loose, not from totalCountStr; e.g. 3
        // boxes of 4 plus 2 loose make 14 against the stock.
        return negativeAllowed
            || thousandths(
                   static_cast<double>(getBoxCount()) * howManyInBox->toDouble() + getCount())
            <= stockK;
    }
    return true;
}

QString OpdState::warningMessage() const
{
    // After a refusal the loose field holds its earlier text. When that stands one below the box
    // size, e.g. 11 with box 12, the hint names the box size.
    if (focus == OpdFocus::count && getIsBox()
        && thousandths(getCount()) == thousandths(howManyInBox->toDouble() - 1)) {
        const QString box = text(*howManyInBox);
        return texts::canEnterUpTo(box);
    }
    // Any other loose-count refusal is the stock; refusals on the total and box fields show the
    // stock as the maximum.
    if (focus == OpdFocus::count) {
        return localized(texts::kNoMoreLeft);
    }
    return localized(texts::kMaximumQuantity) + QStringLiteral(": ")
        + QString::fromStdString(thousandsSeparated(stock));
}

const QString& OpdState::focusedText() const
{
    switch (focus) {
    case OpdFocus::count:
        return countStr;
    case OpdFocus::boxCount:
        return boxCountStr;
    case OpdFocus::total:
        break;
    }
    return totalCountStr;
}

Number OpdHelper::getParsed(const QString& t, Number addend) const
{
    // Adds in Number form, so an integer text stays integral; a real result is cut to three
    // fraction digits.
    const Number n = add(read(t), addend);
    if (n.isInteger()) {
        return n;
    }
    return cutExcess(text(n));
}

bool OpdHelper::isFractionGreaterThan3(const QString& t)
{
    const int dot = t.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        return false;
    }
    const int next = t.indexOf(QLatin1Char('.'), dot + 1);
    // Counts fraction digits up to a second dot, if there is one; e.g. "1.2345" has 4, which is
    // over the limit.
    const int length = (next < 0 ? t.size() : next) - dot - 1;
    return length > 3;
}

Number OpdHelper::cutExcess(const QString& t)
{
    if (isFractionGreaterThan3(t)) {
        return round3(read(t).toDouble());
    }
    return read(t);
}

Number OpdHelper::getTotalForBoxCount(const Number& boxes) const
{
    const Number box = s_.howManyInBox.value_or(Number(std::int64_t {0}));
    return sumOfThousandths(Number(s_.getCount()), mul(boxes, box));
}

Number OpdHelper::getTotalForCount(const Number& count) const
{
    const Number box = s_.howManyInBox.value_or(Number(std::int64_t {0}));
    const Number boxes = mul(Number(s_.getBoxCount()), box);
    if (boxes.isInteger() && count.isInteger()) {
        return add(boxes, count);
    }
    return sumOfThousandths(boxes, count);
}

Number OpdHelper::getCountToEdit(int step, OpdFocus focus) const
{
    switch (focus) {
    case OpdFocus::count:
        return getParsed(s_.countStr, Number(std::int64_t {step}));
    case OpdFocus::boxCount:
        return getParsed(s_.boxCountStr, Number(std::int64_t {step}));
    case OpdFocus::total:
        break;
    }
    return getParsed(s_.totalCountStr);
}

Number OpdHelper::getHowManyBoxes(const Number& total) const
{
    if (!s_.getIsBox()) {
        return Number(std::int64_t {0});
    }
    const Number& box = *s_.howManyInBox;
    if (total.isInteger() && box.isInteger()) {
        // Integer division truncates towards zero: a total of 30 with box 12 gives 2.
        return Number(total.asInteger() / box.asInteger());
    }
    return Number(truncToInt(total.toDouble() / box.toDouble()));
}

Number OpdHelper::getRemainderOfBox(const Number& total) const
{
    if (!s_.getIsBox()) {
        return total;
    }
    const Number& box = *s_.howManyInBox;
    if (total.isInteger() && box.isInteger()) {
        const std::int64_t b = box.asInteger();
        // Moves the remainder into [0, box) for negative totals: -5 with box 12 gives 7.
        std::int64_t r = total.asInteger() % b;
        if (r < 0) {
            r += b;
        }
        return Number(r);
    }
    // The real branch does the same with fmod, e.g. 2.5 with box 1 gives 0.5. A remainder with
    // more than three fraction digits is rounded.
    const double b = std::abs(box.toDouble());
    double r = std::fmod(total.toDouble(), b);
    if (r < 0) {
        r += b;
    }
    const QString t = text(Number(r));
    return isFractionGreaterThan3(t) ? cutExcess(t) : Number(r);
}

bool OpdHelper::doNotType(
    OpdFocus focus, bool isPcs, const QString& key, const QString& t, bool replaces)
{
    const bool dot = key == QStringLiteral(".");
    // Box counts and piece products take no decimal point.
    if (dot && (focus == OpdFocus::boxCount || isPcs)) {
        return true;
    }
    if (dot && t.contains(QLatin1Char('.'))) {
        return true;
    }
    const int first = t.indexOf(QLatin1Char('.'));
    // Once three fraction digits are typed, every further key is refused.
    if (first >= 0 && t.size() - first - 1 >= 3) {
        return true;
    }
    // A whole part longer than nine digits is refused like any refused key.
    if (!dot) {
        // Tests the text the key would produce, so a replacing key is judged alone and an appended
        // one with the text before it.
        const QString next = replaces ? key : t + key;
        const int point = next.indexOf(QLatin1Char('.'));
        if ((point < 0 ? next.size() : point) > kMaxWholeDigits) {
            return true;
        }
    }
    return false;
}

} // namespace zorv
