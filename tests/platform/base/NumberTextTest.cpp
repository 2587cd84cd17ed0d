// Number texts with the point whatever the process locale: formatting and parsing.
#include "platform/base/NumberText.h"

#include "DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <thread>

namespace {

std::string Joined(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string out = plat::vformatTextC(format, args);
    va_end(args);
    return out;
}

TEST(NumberTextTest, FormatsAndParsesWithThePointUnderADecimalCommaLocale)
{
    numbertest::ScopedDecimalComma comma;
    ORVEX_REQUIRE_DECIMAL_COMMA(comma);
    char plain[32];
    std::snprintf(plain, sizeof plain, "%.2f", 12.5);
    ASSERT_STREQ(plain, "12,50");  // the locale is in force

    char buffer[32];
    EXPECT_EQ(plat::formatC(buffer, sizeof buffer, "%.2f", 12.5), 5);
    EXPECT_STREQ(buffer, "12.50");
    EXPECT_EQ(Joined("%s %.3f %g %d", "x", -0.25, 1e-7, 1234567), "x -0.250 1e-07 1234567");

    const struct {
        const char* text;
        double value;
        std::size_t used;
    } cases[] = {
        {"12.50", 12.5, 5},
        {"12,50", 12.0, 2},  // a comma ends the number, as in any stored text
        {"-0.001e3x", -1.0, 8},
        {"abc", 0.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char* end = nullptr;
        EXPECT_DOUBLE_EQ(plat::strtodC(c.text, &end), c.value);
        EXPECT_EQ(std::size_t(end - c.text), c.used);
        EXPECT_DOUBLE_EQ(plat::atofC(c.text), c.value);
    }

    // The process keeps its locale; another thread gets the point as well.
    std::snprintf(plain, sizeof plain, "%.1f", 0.5);
    EXPECT_STREQ(plain, "0,5");
    std::string other;
    std::thread([&] { other = Joined("%.1f", 0.5); }).join();
    EXPECT_EQ(other, "0.5");
}

// The fixed form gives printf's text for every number a table shows and the awkward ones: exact
// halves (rounded to even, as printf does), values just beside a half, huge and tiny ones, minus
// zero, no number, infinities; a precision printf reads otherwise falls back to it.
TEST(NumberTextTest, FixedDecimalsAreThoseOfPrintfUnderADecimalCommaLocale)
{
    numbertest::ScopedDecimalComma comma;
    ORVEX_REQUIRE_DECIMAL_COMMA(comma);
    const double values[] = {0.0,   -0.0,     0.5,     1.5,         2.5,      0.125,  0.375,   1.005,
                             2.675, -2.675,   12.345,  999999.995,  1e-7,     -1e-7,  1e15,    1.5e308,
                             -1e300, 123456789.0, 4294967295.0, 0.1 + 0.2, 1.0 / 3.0, -12.5,
                             __builtin_nan(""), -__builtin_nan(""), __builtin_inf(), -__builtin_inf()};
    const int decimals[] = {0, 1, 2, 3, 4, 6, 17, 40};
    for (double v : values) {
        for (int n : decimals) {
            SCOPED_TRACE(std::to_string(n) + " decimals of " + std::to_string(v));
            char expected[512];
            plat::formatC(expected, sizeof expected, "%.*f", n, v);
            EXPECT_EQ(plat::formatFixed(v, n), expected);
        }
    }
    EXPECT_EQ(plat::formatFixed(12.5, 2), "12.50");
    EXPECT_EQ(plat::formatFixed(2.5, 0), "2");
    EXPECT_EQ(plat::formatFixed(0.125, 2), "0.12");
    EXPECT_EQ(plat::formatFixed(0.5, -1), "0.500000");
    EXPECT_EQ(plat::formatFixed(1.0, 45), "1." + std::string(45, '0'));
}

}  // namespace
