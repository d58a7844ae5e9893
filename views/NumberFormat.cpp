#include "views/NumberFormat.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace teplobeh {
namespace {

// Precision of the first rounding step, and of the general form.
constexpr int kSignificantDigits = 18;
constexpr int kGeneralDigits = 15;

// value = digits × 10^(−scale); digits has no leading zeros (or is "0").
struct Decimal {
    std::string digits = "0";
    int scale = 0;
};

// A non-negative integer in base 10^9, least significant limb first.
class BigNatural {
public:
    explicit BigNatural(std::uint64_t value)
    {
        do {
            limbs_.push_back(static_cast<std::uint32_t>(value % kBase));
            value /= kBase;
        } while (value != 0);
    }

    void multiplyBy(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product % kBase);
            carry = product / kBase;
        }
        while (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
            carry /= kBase;
        }
    }

    // Multiplies by base^exponent, in chunks that keep each product within 64 bits.
    void multiplyByPower(std::uint32_t base, std::uint32_t chunkPower, int chunkExponent,
                         int exponent)
    {
        for (; exponent >= chunkExponent; exponent -= chunkExponent)
            multiplyBy(chunkPower);
        for (; exponent > 0; --exponent)
            multiplyBy(base);
    }

    std::string toString() const
    {
        std::string text = std::to_string(limbs_.back());
        for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
            const std::string part = std::to_string(*limb);
            text.append(kLimbDigits - part.size(), '0');
            text += part;
        }
        return text;
    }

private:
    static constexpr std::uint32_t kBase = 1000000000;
    static constexpr std::size_t kLimbDigits = 9;
    std::vector<std::uint32_t> limbs_;
};

// The exact decimal expansion of a finite, non-negative double.
Decimal exactDecimal(double magnitude)
{
    if (magnitude == 0.0)
        return {};
    int binaryExponent = 0;
    const double fraction = std::frexp(magnitude, &binaryExponent);
    constexpr int kMantissaBits = 53;
    BigNatural number(static_cast<std::uint64_t>(std::ldexp(fraction, kMantissaBits)));
    const int exponent = binaryExponent - kMantissaBits;
    Decimal result;
    if (exponent >= 0) {
        number.multiplyByPower(2, 1u << 30, 30, exponent);
    } else {
        // m / 2^k = m · 5^k / 10^k
        number.multiplyByPower(5, 1220703125u, 13, -exponent);
        result.scale = -exponent;
    }
    result.digits = number.toString();
    return result;
}

// Drops the last `count` digits, rounding the magnitude half up (half away from zero).
void dropDigits(Decimal& d, int count)
{
    if (count <= 0)
        return;
    d.scale -= count;
    const int length = static_cast<int>(d.digits.size());
    if (count > length) {
        d.digits.assign(1, '0');
        return;
    }
    const bool roundUp = d.digits[length - count] >= '5';
    d.digits.resize(length - count);
    if (roundUp) {
        int i = static_cast<int>(d.digits.size()) - 1;
        for (; i >= 0 && d.digits[i] == '9'; --i)
            d.digits[i] = '0';
        if (i >= 0)
            ++d.digits[i];
        else
            d.digits.insert(d.digits.begin(), '1');
    }
    if (d.digits.empty())
        d.digits.assign(1, '0');
    else
        d.digits.erase(0, std::min(d.digits.find_first_not_of('0'), d.digits.size() - 1));
}

void roundToSignificant(Decimal& d, int significant)
{
    if (d.digits != "0")
        dropDigits(d, static_cast<int>(d.digits.size()) - significant);
}

// How many significant digits the quick path reads before rounding to kSignificantDigits.
constexpr int kReadDigits = kSignificantDigits + 6;

// A finite, non-negative double rounded half up to kSignificantDigits, as from its exact
// expansion. The standard library's shortest exact printing gives kReadDigits correctly
// rounded digits at a fraction of the cost of the whole expansion; they decide the rounding
// unless they read as an exact half ("5" and zeros), which the double may lie just below,
// just above or on. Only then is the whole expansion worked out.
Decimal significantDecimal(double magnitude)
{
    if (magnitude == 0.0)
        return {};
    char text[64];
#if defined(__EMSCRIPTEN__)
    // The browser build's C++ library (LLVM's libc++ 14) prints no floating-point numbers with
    // to_chars; its C library's printf (musl's) prints the exact expansion correctly rounded,
    // as to_chars does.
    const int length = std::snprintf(text, sizeof text, "%.*e", kReadDigits - 1, magnitude);
    const char* const end = text + std::clamp(length, 0, int(sizeof text) - 1);
#else
    const auto printed = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific,
                                       kReadDigits - 1);
    const char* const end = printed.ptr;
#endif
    // "d.ddd…e±xx", with no terminating zero: everything is read up to `end` only.
    const char* const begin = text;
    const char* const exponent = std::find(begin, end, 'e');
    Decimal d;
    d.digits.assign(1, begin[0]);
    d.digits.append(begin + 2, exponent);
    const std::string_view beyond = std::string_view(d.digits).substr(kSignificantDigits);
    if (beyond.front() == '5' && beyond.find_first_not_of('0', 1) == std::string_view::npos) {
        Decimal exact = exactDecimal(magnitude);
        roundToSignificant(exact, kSignificantDigits);
        return exact;
    }
    const char* exponentDigits = exponent + 1;
    if (*exponentDigits == '+')
        ++exponentDigits;
    int powerOfTen = 0;
    std::from_chars(exponentDigits, end, powerOfTen);
    d.scale = kReadDigits - 1 - powerOfTen;
    roundToSignificant(d, kSignificantDigits);
    return d;
}

// Writes d with exactly `decimals` decimals (d.scale must not exceed it).
QString layOut(Decimal d, int decimals, bool negative, QChar separator)
{
    d.digits.append(static_cast<std::size_t>(decimals - d.scale), '0');
    if (d.digits.find_first_not_of('0') == std::string::npos)
        negative = false;  // never "-0"
    const std::size_t wholeLength =
        d.digits.size() > static_cast<std::size_t>(decimals) ? d.digits.size() - decimals : 0;
    std::string whole = wholeLength ? d.digits.substr(0, wholeLength) : std::string("0");
    std::string fraction = d.digits.substr(wholeLength);
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');

    QString text;
    if (negative)
        text += QLatin1Char('-');
    text += QString::fromLatin1(whole.data(), static_cast<qsizetype>(whole.size()));
    if (decimals > 0) {
        text += separator;
        text += QString::fromLatin1(fraction.data(), static_cast<qsizetype>(fraction.size()));
    }
    return text;
}

QString notFinite(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

} // namespace

QString formatFixed(double value, int decimals, QChar separator)
{
    if (!std::isfinite(value))
        return notFinite(value);
    if (decimals < 0)
        decimals = 0;
    Decimal d = significantDecimal(std::fabs(value));
    dropDigits(d, d.scale - decimals);
    return layOut(d, decimals, std::signbit(value), separator);
}

QString formatGeneral(double value, QChar separator)
{
    if (!std::isfinite(value))
        return notFinite(value);
    Decimal d = significantDecimal(std::fabs(value));
    roundToSignificant(d, kGeneralDigits);
    while (d.scale > 0 && d.digits.size() > 1 && d.digits.back() == '0') {
        d.digits.pop_back();
        --d.scale;
    }
    return layOut(d, d.scale > 0 ? d.scale : 0, std::signbit(value), separator);
}

QChar systemDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.front();
}

} // namespace teplobeh
