#include "common/Md5Context.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DigestCase {
    std::string input;
    const char* hex;
};

TEST(Md5Context, RfcTestSuite)
{
    // RFC 1321, appendix A.5.
    const DigestCase cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
         "0",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Md5HexDigest(c.input), c.hex) << "input \"" << c.input << "\"";
}

TEST(Md5Context, EmbeddedZeroBytesCount)
{
    const std::string withZero("a\0b", 3);
    EXPECT_NE(Md5HexDigest(withZero), Md5HexDigest("a"));
    EXPECT_EQ(Md5HexDigest(withZero).size(), 32u);
}

TEST(Md5Context, PiecewiseUpdatesAcrossBlockEdgesMatchOneUpdate)
{
    // 55, 56 and 64 bytes sit on the edges of the padding rule.
    for (const std::size_t size : {55u, 56u, 63u, 64u, 65u, 200u}) {
        const std::string text(size, 'x');
        Md5Context piecewise;
        for (std::size_t i = 0; i < size; i += 7)
            piecewise.Update(text.data() + i, std::min<std::size_t>(7, size - i));
        const auto digest = piecewise.Final();
        Md5Context whole;
        whole.Update(text.data(), size);
        EXPECT_EQ(digest, whole.Final()) << "size " << size;
        EXPECT_TRUE(piecewise.IsFinal());
        EXPECT_EQ(piecewise.Final(), digest) << "a second Final changes nothing";
    }
}

}  // namespace
