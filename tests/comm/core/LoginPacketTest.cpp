// DES against the standard's vectors, the password text and the 220-byte login packet.
#include "comm/core/ConnectBlock.h"
#include "comm/core/Des.h"
#include "comm/core/LoginPacket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

DesBlock Hex(const char* text)
{
    DesBlock b{};
    for (int i = 0; i < 8; ++i)
        b[i] = std::uint8_t(std::stoul(std::string(text + 2 * i, 2), nullptr, 16));
    return b;
}

TEST(Des, StandardVectors)
{
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    } cases[] = {
        {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
        {"0101010101010101", "95F8A5E5DD31D900", "8000000000000000"},
        {"0101010101010101", "0000000000000000", "8CA64DE9C1B123A7"},
        {"FEFEFEFEFEFEFEFE", "FFFFFFFFFFFFFFFF", "7359B2163E4EDC58"},
        {"8001010101010101", "0000000000000000", "95A8D72813DAA94D"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DesEncrypt(Hex(c.key), Hex(c.plain)), Hex(c.cipher)) << c.key << " " << c.plain;
        EXPECT_EQ(DesDecrypt(Hex(c.key), Hex(c.cipher)), Hex(c.plain)) << c.key << " " << c.cipher;
    }
}

DesBlock Chars(const std::string& text, std::size_t from)
{
    DesBlock b{};
    std::memcpy(b.data(), text.data() + from, 8);
    return b;
}

std::string HexOf(const DesBlock& b, std::size_t i)
{
    char t[3];
    std::snprintf(t, sizeof t, "%02X", b[i]);
    return t;
}

TEST(LoginPacket, PasswordTextIsTheThreeDecryptions)
{
    const std::string padded = "secret          ";
    const DesBlock k = Chars("QUIVERTA", 0);
    const DesBlock c1 = DesDecrypt(k, Chars(padded, 0));
    const DesBlock c2 = DesDecrypt(c1, Chars(padded, 8));
    const DesBlock c3 = DesDecrypt(c2, Chars(padded, 0));
    std::string want;
    for (std::size_t i = 0; i < 8; ++i)
        want += HexOf(c3, i) + HexOf(c2, i);
    EXPECT_EQ(EncipherPassword("secret", "QUIVERTA"), want);
    EXPECT_EQ(want.size(), 32u);

    EXPECT_EQ(EncipherPassword("", "QUIVERTA"), EncipherPassword(std::string(16, ' '), "QUIVERTA"));
    EXPECT_EQ(EncipherPassword("abcdefghijklmnopqrst", "QUIVERTA"), EncipherPassword("abcdefghijklmnop", "QUIVERTA"));
    EXPECT_NE(EncipherPassword("secret", "QUIVERTA"), EncipherPassword("secret", "OTHERKEY"));
}

std::string FieldAt(const CommBytes& p, std::size_t at, std::size_t width)
{
    std::string s(reinterpret_cast<const char*>(p.data() + at), width);
    return s.substr(0, s.find('\0'));
}

TEST(LoginPacket, FieldsAndFlags)
{
    struct Case {
        std::uint32_t flags;
        std::uint16_t loginFlags;
        bool plain;
    } cases[] = {{0, 0x0208, false}, {kCommFlagLoginVariant, 0x0608, false},
                 {kCommFlagLoginVariant2, 0x0202, true},
                 {kCommFlagLoginVariant2 | kCommFlagLoginVariant, 0x0202, true}};
    for (const auto& c : cases) {
        LoginPacketInput in;
        in.kind = 0x1102;
        in.flags = c.flags;
        in.user = "trader";
        in.password = "pw1";
        const CommBytes p = BuildLoginPacket(in);
        ASSERT_EQ(p.size(), 220u);
        EXPECT_EQ(CommGetU16(p.data()), 0x1102);
        EXPECT_EQ(CommGetU16(p.data() + 2), 0);
        EXPECT_EQ(std::uint32_t(CommGetI32(p.data() + 4)), 0x7F200130u);
        EXPECT_EQ(CommGetU16(p.data() + 16), 25);
        EXPECT_EQ(CommGetU16(p.data() + 18), c.loginFlags) << c.flags;
        EXPECT_EQ(FieldAt(p, 20, 64), "trader");
        EXPECT_EQ(FieldAt(p, 84, 64), c.plain ? "pw1" : EncipherPassword("pw1", "QUIVERTA"));
        EXPECT_EQ(CommGetI32(p.data() + 148), 0);
        EXPECT_EQ(FieldAt(p, 152, 64), kLoginClientText);
    }
    LoginPacketInput in;
    in.user = std::string(70, 'u');
    const CommBytes p = BuildLoginPacket(in);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.data() + 20), 64), std::string(64, 'u'));
    EXPECT_EQ(FieldAt(p, 84, 64), EncipherPassword("", "QUIVERTA"));
}

TEST(LoginPacket, TheBlankedCopyDiffersOnlyInThePasswordField)
{
    LoginPacketInput input;
    input.kind = 0x102;
    input.user = "trader7";
    input.password = std::string(64, 'p');
    input.flags = kCommFlagLoginVariant2;  // the plain password fills the whole field
    const CommBytes packet = BuildLoginPacket(input);
    const CommBytes blanked = BlankLoginPassword(packet);
    ASSERT_EQ(blanked.size(), packet.size());
    for (std::size_t i = 0; i < packet.size(); ++i) {
        const bool inField = i >= kLoginPasswordOffset && i < kLoginPasswordOffset + kLoginFieldWidth;
        EXPECT_EQ(blanked[i], inField ? 0 : packet[i]) << i;
    }
    // A short buffer is blanked as far as it goes.
    CommBytes shortOne(90, 7);
    std::fill(shortOne.begin() + 84, shortOne.end(), 0);
    EXPECT_EQ(BlankLoginPassword(CommBytes(90, 7)), shortOne);
    EXPECT_TRUE(BlankLoginPassword({}).empty());
}

}  // namespace
