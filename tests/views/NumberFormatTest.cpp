/*
 * Checks number formatting in two ways: against tables of expected texts, and against a reference
 * that works on decimal digits in 64-bit integers. The reference takes a value's first 18
 * significant digits from the C library, rounds them once more to the places asked for, half up,
 * and sets the separator by hand. The fixed form and the general form of 15 significant digits
 * share these helpers. Random values then have to give the same text from the formatter and from
 * the reference, with many of them placed close to a rounding half.
 */
#include "views/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

using namespace teplobeh;

namespace {

// glibc prints a double to 18 significant digits correctly rounded; everything after that is
// plain integer arithmetic on that 18-digit mantissa.
struct EighteenDigits {
    std::uint64_t mantissa;  // 10^17 ≤ mantissa < 10^18, or 0
    int exponent;            // value = mantissa × 10^(exponent − 17)
};

// The magnitude must not be negative: the digits are cut out by position, and a minus sign would
// shift them. 0.125 prints as 1.25000000000000000e-01, which gives mantissa 125000000000000000 and
// exponent −1.
EighteenDigits eighteenDigits(double magnitude)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17e", magnitude);
    std::string text(buffer);
    const auto e = text.find('e');
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    return {std::stoull(digits), std::atoi(text.c_str() + e + 1)};
}

// Gives 1 for zero or a negative n. The result fits 64 bits up to n = 19.
std::uint64_t powerOfTen(int n)
{
    std::uint64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Rounds mantissa × 10^-drop to a whole number, half up.
std::uint64_t dropHalfUp(std::uint64_t mantissa, int drop)
{
    // With nothing to drop, zeros are appended instead, and the product has to stay below 2^64.
    // The random values reach about 2·10^11 with at most three decimals, which still leaves a drop
    // of 3.
    if (drop <= 0)
        return mantissa * powerOfTen(-drop);
    // From 19 places on the value is below 0.1 and rounds to 0, and the power of ten would soon
    // overflow. A drop of 18 can still round up: 0.005 to two decimals has mantissa
    // 500000000000000010, just over half of 10^18, and gives 1.
    if (drop > 18)
        return 0;
    const std::uint64_t divisor = powerOfTen(drop);
    const std::uint64_t quotient = mantissa / divisor;
    return quotient + (2 * (mantissa % divisor) >= divisor ? 1 : 0);
}

std::string withPoint(std::string digits, int decimals, char separator)
{
    if (decimals == 0)
        return digits;
    // Pads so that one digit stays before the separator: "1" with two decimals becomes "001" and
    // then "0,01".
    if (static_cast<int>(digits.size()) <= decimals)
        digits.insert(0, decimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - decimals, 1, separator);
    return digits;
}

// The sign is decided after rounding, so −0.001 to two decimals is "0,00" without a minus, while
// −0.125 keeps it as "-0,13".
std::string referenceFixed(double value, int decimals)
{
    const auto d = eighteenDigits(std::fabs(value));
    const std::uint64_t scaled = dropHalfUp(d.mantissa, 17 - d.exponent - decimals);
    const std::string text = withPoint(std::to_string(scaled), decimals, ',');
    return (value < 0 && scaled != 0 ? "-" : "") + text;
}

std::string referenceGeneral(double value)
{
    auto d = eighteenDigits(std::fabs(value));
    std::uint64_t fifteen = dropHalfUp(d.mantissa, 3);  // 15 significant digits
    int exponent = d.exponent;
    // Rounding can carry into a sixteenth digit: 9.9999999999999999 × 10^n style runs of nines
    // become 10^15, which is brought back to 10^14 with the exponent raised by one.
    if (fifteen == powerOfTen(15)) {
        fifteen /= 10;
        ++exponent;
    }
    if (fifteen == 0)
        return "0";
    // value = fifteen × 10^(exponent − 14)
    int decimals = 14 - exponent;
    std::string digits = std::to_string(fifteen);
    // Only zeros after the point may go. 1190 starts as 119000000000000 with 11 decimals; eleven
    // zeros are removed and the loop stops at "1190".
    while (decimals > 0 && digits.back() == '0') {
        digits.pop_back();
        --decimals;
    }
    // Whole numbers longer than 15 digits get their lost places back as zeros: 123456789012345678
    // has −3 decimals here, so "123456789012346" gains "000".
    if (decimals < 0)
        digits.append(-decimals, '0');
    return (value < 0 ? "-" : "") + withPoint(digits, decimals < 0 ? 0 : decimals, ',');
}

// True when the 18-digit form of the value is an exact half of a hundredth while the double
// itself is not: the rounding then goes up although the true value lies below the half.
bool isHalfOnlyAfterEighteenDigits(double value)
{
    const auto d = eighteenDigits(std::fabs(value));
    // The same drop that referenceFixed uses for two decimals, so this looks at the very digits
    // that decide its rounding.
    const int drop = 17 - d.exponent - 2;
    if (drop <= 0 || drop > 18)
        return false;
    const std::uint64_t divisor = powerOfTen(drop);
    if (2 * (d.mantissa % divisor) != divisor)
        return false;
    char exact[400];
    std::snprintf(exact, sizeof exact, "%.300f", std::fabs(value));  // glibc prints it exactly
    const std::string text(exact);
    // Skips the point and the two decimals shown, so the tail starts at the thousandths. An exact
    // half is a 5 followed by nothing but zeros.
    const std::string tail = text.substr(text.find('.') + 3);
    return tail.find_first_not_of('0', 1) != std::string::npos || tail[0] != '5';
}

QString fixed(double value, int decimals)
{
    return formatFixed(value, decimals, QLatin1Char(','));
}

} // namespace

// In the last two rows the result has exactly 18 digits (3 + 15 and 4 + 14), so the rounding to 18
// digits alone decides the last one.
TEST(NumberFormat, FixedRoundsExactHalvesAwayFromZero)
{
    struct Case {
        double value;
        int decimals;
        const char* expected;
    };
    const Case cases[] = {
        {0.125, 2, "0,13"},   {0.375, 2, "0,38"},     {2.5, 0, "3"},
        {0.5, 0, "1"},        {1.5, 0, "2"},          {-0.125, 2, "-0,13"},
        {-2.5, 0, "-3"},      {1.005, 2, "1,00"},  // really 1.00499999999999989…
        {9.995, 2, "9,99"},  // really 9.99499999999999921…
        {-0.001, 2, "0,00"},  {-0.0, 2, "0,00"},      {-0.4, 0, "0"},
        {0.0, 0, "0"},        {0.004, 2, "0,00"},     {0.005, 2, "0,01"},
        {0.1, 2, "0,10"},     {0.99999, 2, "1,00"},   {999.995, 2, "1000,00"},
        {1234567.891, 2, "1234567,89"},  // no grouping
        {503.537872314453, 0, "504"},   {1e-300, 2, "0,00"},
        {12345678901234567890.0, 0, "12345678901234567200"},  // 18 digits, then zeros
        // Its 19th to 24th digits read "500000", the exact value lies just below that half...
        {0x1.dedf587fbd760p+8, 15, "478,872444137339698"},  // 478.8724441373396984999999404
        // ...and this one just above it.
        {0x1.ed5ba24d9578fp+11, 14, "3946,86356238550025"},  // 3946.8635623855002450000029
    };
    for (const auto& c : cases)
        EXPECT_EQ(fixed(c.value, c.decimals), QString::fromLatin1(c.expected))
            << c.value << " with " << c.decimals << " decimals";
}

TEST(NumberFormat, FixedAgreesWithExactDecimalReference)
{
    // The fixed seed repeats the same values on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> anywhere(-2000.0, 2000.0);
    std::uniform_int_distribution<int> hundredths(-200000, 200000);
    std::uniform_int_distribution<int> ulps(-3, 3);
    std::uniform_int_distribution<int> decimalsOf(0, 3);
    std::uniform_int_distribution<int> magnitude(-8, 8);

    int decidedByTheEighteenDigits = 0;
    for (int i = 0; i < 60000; ++i) {
        double value = 0;
        switch (i % 3) {
        case 0: value = anywhere(random); break;
        case 1: {
            // Near a half of the last shown place: the cases rounding gets wrong.
            value = (hundredths(random) + 0.5) / 100.0;
            // Moves up to three neighbouring doubles to either side, counting the step towards
            // zero, so the half itself and values barely off it both occur.
            for (int step = ulps(random); step != 0; step += step > 0 ? -1 : 1)
                value = std::nextafter(value, step > 0 ? INFINITY : -INFINITY);
            break;
        }
        case 2: value = anywhere(random) * std::pow(10.0, magnitude(random)); break;
        }
        // The near-half values were built on the thousandths, such as 12.5 / 100 = 0.125, so only
        // two decimals put them at the edge of rounding.
        const int decimals = i % 3 == 1 ? 2 : decimalsOf(random);
        const std::string expected = referenceFixed(value, decimals);
        ASSERT_EQ(fixed(value, decimals).toStdString(), expected)
            << "value " << value << " decimals " << decimals;

        if (i % 3 == 1 && isHalfOnlyAfterEighteenDigits(value))
            ++decidedByTheEighteenDigits;
    }
    // Without this check the comparison could pass without once meeting a value that the 18-digit
    // step decides.
    EXPECT_GT(decidedByTheEighteenDigits, 0) << "the near-half values missed the 18-digit step";
}

TEST(NumberFormat, GeneralFormAgreesWithReference)
{
    // 0.1f is widened to double before formatting, so the error of the float shows within the 15
    // digits.
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {1190.0, "1190"},  {500.0, "500"},   {0.0, "0"},       {-0.0, "0"},
        {1190.5, "1190,5"}, {-2.25, "-2,25"}, {0.1f, "0,100000001490116"},
        {123456789012345678.0, "123456789012346000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatGeneral(c.value, QLatin1Char(',')), QString::fromLatin1(c.expected));

    // These values stay within ±10^6, so zeros filled in before the point are covered by the table
    // alone.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> anywhere(-1e6, 1e6);
    std::uniform_int_distribution<int> magnitude(-6, 0);
    for (int i = 0; i < 20000; ++i) {
        const double value = anywhere(random) * std::pow(10.0, magnitude(random));
        ASSERT_EQ(formatGeneral(value, QLatin1Char(',')).toStdString(), referenceGeneral(value))
            << value;
    }
}

// A separator outside Latin-1 must come through unchanged, and a number without decimals must show
// none.
TEST(NumberFormat, UsesTheGivenSeparatorOnly)
{
    EXPECT_EQ(formatFixed(3.6f, 2, QLatin1Char('.')), QStringLiteral("3.60"));
    EXPECT_EQ(formatFixed(3.6f, 2, QChar(0x066B)), QStringLiteral("3") + QChar(0x066B) + "60");
    EXPECT_EQ(formatFixed(4.0, 0, QLatin1Char(',')), QStringLiteral("4"));
    EXPECT_EQ(formatGeneral(2.5, QLatin1Char('.')), QStringLiteral("2.5"));
}
