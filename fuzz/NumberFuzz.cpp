// The number formatter for any double and the decimal counts the read-outs use: the text has
// the promised shape and reads back as the value, correctly rounded.
//
// Input: 8 bytes of a double (native order), then one byte whose low bits choose the number
// of decimals (0..maxDecimals). Shorter inputs are ignored.

#include "views/NumberFormat.h"

#include <QChar>
#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The read-outs show at most three decimals; a few more keep the rounding paths busy.
constexpr int maxDecimals = 7;
// Whatever the decimals, the first rounding keeps 18 significant digits and the general
// form 15, so the text can differ from the value by that much relative to it.
constexpr double fixedRelativeError = 3e-16;   // 18 digits, plus reading the text back
constexpr double generalRelativeError = 5.3e-15;

const QChar separator = QLatin1Char(',');

// What the failing case was, for the report.
double checkedValue = 0;
int checkedDecimals = 0;
QString checkedFixed, checkedGeneral;

void require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "number fuzz: %s\n  value %.17g, %d decimals\n  fixed \"%s\"\n  general \"%s\"\n",
                 what, checkedValue, checkedDecimals, checkedFixed.toLatin1().constData(),
                 checkedGeneral.toLatin1().constData());
    std::abort();
}

// -?digits(,digits)?; with `decimals` >= 0 exactly that many digits after the separator.
bool wellFormed(const QString& text, int decimals)
{
    qsizetype i = 0;
    if (i < text.size() && text[i] == QLatin1Char('-'))
        ++i;
    const qsizetype wholeStart = i;
    while (i < text.size() && text[i].isDigit())
        ++i;
    if (i == wholeStart || (i - wholeStart > 1 && text[wholeStart] == QLatin1Char('0')))
        return false;
    if (i == text.size())
        return decimals <= 0;
    if (text[i] != separator)
        return false;
    const qsizetype fractionStart = ++i;
    while (i < text.size() && text[i].isDigit())
        ++i;
    return i == text.size() && i > fractionStart && (decimals < 0 || i - fractionStart == decimals);
}

bool hasNonZeroDigit(const QString& text)
{
    for (const QChar c : text)
        if (c.isDigit() && c != QLatin1Char('0'))
            return true;
    return false;
}

// In long double, whose range is wider: the general form of a value near the largest double
// rounds to 15 digits above it ("179769313486232" followed by zeros), which is right as a text
// but would overflow a double when read back.
long double readBack(const QString& text)
{
    QString plain = text;
    plain.replace(separator, QLatin1Char('.'));
    return std::strtold(plain.toLatin1().constData(), nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    double value = 0;
    if (size < sizeof value + 1)
        return 0;
    std::memcpy(&value, data, sizeof value);
    const int decimals = data[sizeof value] % (maxDecimals + 1);

    const QString fixed = teplobeh::formatFixed(value, decimals, separator);
    const QString general = teplobeh::formatGeneral(value, separator);
    checkedValue = value;
    checkedDecimals = decimals;
    checkedFixed = fixed;
    checkedGeneral = general;
    if (!std::isfinite(value)) {
        require(fixed == general && (fixed == QLatin1String("NAN") || fixed.endsWith(QLatin1String("INF"))),
                "not finite, not NAN or INF");
        return 0;
    }

    require(wellFormed(fixed, decimals), "fixed form malformed");
    require(wellFormed(general, -1), "general form malformed");
    // Never "-0" or "-0,00": a minus sign comes with a digit that isn't zero.
    require(!fixed.startsWith(QLatin1Char('-')) || hasNonZeroDigit(fixed), "fixed form is a minus zero");
    require(!general.startsWith(QLatin1Char('-')) || hasNonZeroDigit(general), "general form is a minus zero");

    const long double magnitude = std::fabs(value);
    const long double fixedError = std::fabs(readBack(fixed) - value);
    require(fixedError <= 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9) + magnitude * fixedRelativeError,
            "fixed form reads back too far from the value");
    const long double generalError = std::fabs(readBack(general) - value);
    require(generalError <= magnitude * generalRelativeError, "general form reads back too far from the value");
    return 0;
}
