/*
 * Implements the quantity dialog's number rules. Typed text is read into an integer or real Number
 * and printed back in its shortest plain form. Sums and products keep integers integral and
 * saturate at the int64 limits instead of overflowing. Reals become integers only through
 * truncToInt and thousandths, which clamp instead of casting out of range. sumOfThousandths adds
 * two reals in whole thousandths, so its result carries at most three fraction digits.
 */
#include "features/sell/domain/opd_number.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace zorv::opd_number {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Returns true for the empty string too, which is what lets read() accept "." and "5." with an
// empty half.
bool allDigits(const QString& s)
{
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

} // namespace

std::int64_t truncToInt(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    // Casting a double outside the int64 range is undefined, so values at or beyond ±9.2e18 clamp
    // to the limits; e.g. 1e19 gives kMax.
    if (value >= 9.2e18) {
        return kMax;
    }
    if (value <= -9.2e18) {
        return kMin;
    }
    return static_cast<std::int64_t>(value);
}

std::int64_t thousandths(double value)
{
    return truncToInt(std::round(value * 1000.0));
}

Number read(const QString& raw)
{
    const QString t = raw.trimmed();
    if (t.isEmpty()) {
        return Number(std::int64_t {0});
    }
    const int dot = t.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        if (!allDigits(t)) {
            return Number(std::int64_t {0});
        }
        std::int64_t v = 0;
        for (QChar c : t) {
            const int d = c.unicode() - '0';
            // Checked before multiplying, so v * 10 + d never passes kMax; e.g. twenty nines
            // saturate to kMax instead of wrapping.
            if (v > (kMax - d) / 10) {
                return Number(kMax);
            }
            v = v * 10 + d;
        }
        return Number(v);
    }
    const QString whole = t.left(dot);
    const QString fraction = t.mid(dot + 1);
    if (!allDigits(whole) || !allDigits(fraction)) {
        return Number(std::int64_t {0});
    }
    bool ok = false;
    // Empty halves become "0", so "." reads 0.0 and "5." reads 5.0; a typed dot always gives a
    // real.
    const QString plain = (whole.isEmpty() ? QStringLiteral("0") : whole) + QLatin1Char('.')
        + (fraction.isEmpty() ? QStringLiteral("0") : fraction);
    const double v = plain.toDouble(&ok);
    return Number(ok ? v : 0.0);
}

QString text(const Number& n)
{
    if (n.isInteger()) {
        return QString::number(n.asInteger());
    }
    const double v = n.toDouble();
    if (!std::isfinite(v)) {
        return QStringLiteral("0.0");
    }
    char buffer[400];
    // Shortest fixed form writes 2.5 as "2.5" but 12.0 as "12", so the ".0" below keeps a real
    // visibly real.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    QString s = QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
    if (!s.contains(QLatin1Char('.'))) {
        s.append(QStringLiteral(".0"));
    }
    return s;
}

Number add(const Number& a, const Number& b)
{
    if (a.isInteger() && b.isInteger()) {
        std::int64_t r = 0;
        if (__builtin_add_overflow(a.asInteger(), b.asInteger(), &r)) {
            // Two integers only overflow when both have the same sign, so the sign of b picks the
            // limit: b > 0 means the sum passed kMax.
            return Number(b.asInteger() > 0 ? kMax : kMin);
        }
        return Number(r);
    }
    return Number(a.toDouble() + b.toDouble());
}

Number mul(const Number& a, const Number& b)
{
    if (a.isInteger() && b.isInteger()) {
        std::int64_t r = 0;
        if (__builtin_mul_overflow(a.asInteger(), b.asInteger(), &r)) {
            // Operands of opposite signs overflow towards the negative limit; e.g. kMax * -2 gives
            // kMin.
            return Number((a.asInteger() < 0) != (b.asInteger() < 0) ? kMin : kMax);
        }
        return Number(r);
    }
    return Number(a.toDouble() * b.toDouble());
}

Number sumOfThousandths(const Number& a, const Number& b)
{
    std::int64_t sum = 0;
    // In thousandths, 12 + 0.274 is 12000 + 274 = 12274, divided back to 12.274. If even the
    // thousandths overflow, the plain real sum is used instead.
    if (__builtin_add_overflow(thousandths(a.toDouble()), thousandths(b.toDouble()), &sum)) {
        return Number(a.toDouble() + b.toDouble());
    }
    return Number(static_cast<double>(sum) / 1000.0);
}

Number round3(double value)
{
    return Number(std::round(value * 1000.0) / 1000.0);
}

} // namespace zorv::opd_number
