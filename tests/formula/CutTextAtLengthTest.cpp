// Cutting a title to a GBK byte count: whole characters only, the last one may pass the limit
// by a byte, control characters dropped.
#include "formula/engine/FormulaText.h"

#include <gtest/gtest.h>

#include <string>

TEST(CutTextAtLengthTest, TakesWholeCharactersWhileUnderTheLimit)
{
    const std::string han = "行";  // two GBK bytes
    std::string han11;
    for (int i = 0; i < 11; ++i) han11 += han;
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {std::string(20, 'a'), std::string(20, 'a')},
        {std::string(21, 'a'), std::string(20, 'a')},
        {han11, han11.substr(0, 10 * han.size())},
        {std::string(19, 'a') + han + han, std::string(19, 'a') + han},
        {"a\tb\r\nc", "abc"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(formula::CutTextAtLength(c.in, 20), c.out) << c.in;
    EXPECT_EQ(formula::CutTextAtLength("abc", 0), "");
}
