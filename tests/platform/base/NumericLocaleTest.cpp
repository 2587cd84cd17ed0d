#include "platform/base/NumericLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

TEST(NumericLocaleTest, CLocaleHasPointAndNoGrouping)
{
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    const plat::NumericLocale n = plat::numericLocale();
    EXPECT_EQ(n.decimalPoint, ".");
    EXPECT_EQ(n.thousandsSep, "");
    EXPECT_EQ(n.firstGroup, 0);
    std::setlocale(LC_NUMERIC, before.c_str());
}

TEST(NumericLocaleTest, GroupingLocaleWhenInstalled)
{
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "en_US.UTF-8") && !std::setlocale(LC_NUMERIC, "C.UTF-8"))
        GTEST_SKIP() << "no UTF-8 locale installed";
    const plat::NumericLocale n = plat::numericLocale();
    EXPECT_FALSE(n.decimalPoint.empty());
    EXPECT_GE(n.firstGroup, 0);
    std::setlocale(LC_NUMERIC, before.c_str());
}

} // namespace
