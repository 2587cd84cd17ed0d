#include "common/Base64Codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(Base64Codec, RfcTestVectors)
{
    // RFC 4648, section 10.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    Base64Codec codec;
    for (const auto& [plain, encoded] : cases) {
        EXPECT_STREQ(codec.EncodeString(plain), encoded) << "encode \"" << plain << "\"";
        const auto* decoded = codec.Decode(encoded, static_cast<int>(std::strlen(encoded)));
        ASSERT_NE(decoded, nullptr) << encoded;
        EXPECT_STREQ(reinterpret_cast<const char*>(decoded), plain) << "decode " << encoded;
    }
}

TEST(Base64Codec, EncodesBinaryBytes)
{
    const unsigned char bytes[] = {0x00, 0xff, 0xfe, 0x80};
    Base64Codec codec;
    EXPECT_STREQ(codec.Encode(bytes, 4), "AP/+gA==");
    EXPECT_STREQ(codec.Encode(bytes, 0), "");
}

TEST(Base64Codec, PaddingDecodesToZeroBytesNotAShorterResult)
{
    Base64Codec codec;
    const auto* out = codec.Decode("Zg==", 4);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out[0], 'f');
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], 0);
}

TEST(Base64Codec, RefusesBadLengthsAndCharacters)
{
    Base64Codec codec;
    EXPECT_EQ(codec.Decode("Zm9", 3), nullptr);
    EXPECT_EQ(codec.Decode("Zm9v", -4), nullptr);
    EXPECT_EQ(codec.Decode("Zm*v", 4), nullptr);
    EXPECT_EQ(codec.Decode("Zm9v Zm9", 8), nullptr);
    ASSERT_NE(codec.Decode("", 0), nullptr);
}

TEST(Base64Codec, CharValues)
{
    const std::pair<char, int> cases[] = {{'A', 0}, {'Z', 25}, {'a', 26}, {'z', 51}, {'0', 52},
                                          {'9', 61}, {'+', 62}, {'/', 63}, {'=', 64}, {'-', -1},
                                          {'\0', -1}};
    for (const auto& [c, value] : cases)
        EXPECT_EQ(Base64CharValue(c), value) << "char " << int(c);
}

}  // namespace
