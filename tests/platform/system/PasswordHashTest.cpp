// Password digests: salted, verifiable, and refused when they are anything else.
#include "platform/system/PasswordHash.h"

#include <gtest/gtest.h>

namespace {

constexpr int kFast = 1000; // the least the digest takes, so the tests stay quick

TEST(PasswordHashTest, ADigestVerifiesItsPasswordOnly)
{
    const std::string digest = plat::hashPassword("秘密 pass", kFast);
    ASSERT_FALSE(digest.empty());
    EXPECT_EQ(digest.rfind(plat::kPasswordHashMarker, 0), 0u);
    EXPECT_EQ(digest.find("秘密"), std::string::npos);
    EXPECT_TRUE(plat::isPasswordHash(digest));
    EXPECT_TRUE(plat::verifyPassword("秘密 pass", digest));
    EXPECT_FALSE(plat::verifyPassword("秘密 pasS", digest));
    EXPECT_FALSE(plat::verifyPassword("", digest));
    // A fresh salt each time: the same password never gives the same text.
    EXPECT_NE(plat::hashPassword("秘密 pass", kFast), digest);
    // The default strength is what a digest carries when none is asked for.
    const std::string strong = plat::hashPassword("x");
    EXPECT_NE(strong.find("$" + std::to_string(plat::kPasswordHashIterations) + "$"), std::string::npos);
    EXPECT_TRUE(plat::verifyPassword("x", strong));
}

TEST(PasswordHashTest, TextsThatAreNoDigest)
{
    const std::string good = plat::hashPassword("a", kFast);
    std::string flipped = good;
    flipped.back() = flipped.back() == '0' ? '1' : '0';
    const std::string cases[] = {
        "",
        "plain password",
        std::string(plat::kPasswordHashMarker),
        good.substr(0, good.size() - 2),                             // digest too short
        good + "00",                                                 // digest too long
        "$pbkdf2-sha256$999$" + good.substr(good.find('$', 15) + 1), // too few rounds
        "$pbkdf2-sha256$99999999$" + good.substr(good.find('$', 15) + 1),
        "$pbkdf2-sha256$x1000$" + good.substr(good.find('$', 15) + 1),
    };
    for (const std::string& text : cases) {
        EXPECT_FALSE(plat::isPasswordHash(text)) << text;
        EXPECT_FALSE(plat::verifyPassword("a", text)) << text;
    }
    EXPECT_TRUE(plat::isPasswordHash(flipped)); // well formed, but it is another digest
    EXPECT_FALSE(plat::verifyPassword("a", flipped));
}

} // namespace
