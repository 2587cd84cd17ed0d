// The keyless scrambling of saved passwords and its inverse.
#include "common/TextScramble.h"

#include "platform/base/Text.h"

#include <gtest/gtest.h>

TEST(TextScramble, ScramblesToMirroredBase64AndBack)
{
    const struct {
        std::string text, scrambled;
    } cases[] = {
        {"abc", "Jjwy"},       // YWJj, reversed jJWY, case swapped
        {"", ""},
        {"a", "==qy"},         // YQ== reversed and swapped: padding stays
        {"ab", "=iwy"},
        {"Pass1234", "=qZmYeZCZfgu"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScrambleText(c.text), c.scrambled) << c.text;
        EXPECT_EQ(UnscrambleText(c.scrambled), c.text) << c.text;
    }
    // Every byte string without a zero byte comes back, GBK text included.
    for (const std::string& t : {plat::toGbk("密码abc"), std::string("\x01\xFF\x80 ~"), std::string(300, 'q')})
        EXPECT_EQ(UnscrambleText(ScrambleText(t)), t);
    EXPECT_EQ(ScrambleText(std::string("ab\0cd", 5)), ScrambleText("ab"));
}

TEST(TextScramble, DamagedTextUnscramblesToNothing)
{
    for (const std::string& bad : {std::string("abcde"), std::string("Jjw"), std::string("Jj*y"), std::string("Jjwy Jjwy"), std::string("Jj y")})
        EXPECT_EQ(UnscrambleText(bad), "") << bad;
    // Padding decodes to zero bytes, which end the text.
    EXPECT_EQ(UnscrambleText("===="), "");
}
