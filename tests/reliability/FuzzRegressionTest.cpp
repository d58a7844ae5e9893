// Inputs on which fuzzing once stopped, kept as plain tests. The general form of a value next
// to the largest double rounds to 15 digits above that double: the text is right, only reading
// it back into a double overflows (the fuzz target now reads it back in long double).

#include "views/NumberFormat.h"

#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// DIGITS padded with zeros to LENGTH digits, after SIGN and before TAIL.
std::string number(const char* sign, const std::string& digits, std::size_t length, const char* tail = "")
{
    std::string text = sign;
    text += digits;
    text.append(length - digits.size(), '0');
    text += tail;
    return text;
}

TEST(NumberFormatLimits, LargestDoublesKeepTheirLeadingDigits)
{
    constexpr double largest = std::numeric_limits<double>::max();  // 1.7976931348623157e308
    const double belowLargest = std::nextafter(largest, 0.0);       // 1.7976931348623155e308
    constexpr std::size_t wholeDigits = 309;
    const struct {
        double value;
        std::string general;
        std::string fixed;  // two decimals
    } cases[] = {
        {largest, number("", "179769313486232", wholeDigits),
         number("", "179769313486231571", wholeDigits, ",00")},
        {-belowLargest, number("-", "179769313486232", wholeDigits),
         number("-", "179769313486231551", wholeDigits, ",00")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(teplobeh::formatGeneral(c.value, QLatin1Char(',')).toStdString(), c.general);
        EXPECT_EQ(teplobeh::formatFixed(c.value, 2, QLatin1Char(',')).toStdString(), c.fixed);
    }
}

} // namespace
