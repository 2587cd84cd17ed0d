#include "platform/base/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8Text, CharactersAreCodePoints)
{
    EXPECT_EQ(plat::utf8CharCount(""), 0u);
    EXPECT_EQ(plat::utf8CharCount("abc"), 3u);
    EXPECT_EQ(plat::utf8CharCount("上海A"), 3u);
    EXPECT_EQ(plat::utf8FirstChars("上海浦东", 2), "上海");
    EXPECT_EQ(plat::utf8FirstChars("ab上", 3), "ab上");
    EXPECT_EQ(plat::utf8FirstChars("ab", 5), "ab");
    EXPECT_EQ(plat::utf8FirstChars("ab", 0), "");
    // A stray continuation byte stays with the character before it.
    EXPECT_EQ(plat::utf8CharCount("a\x80" "b"), 2u);
    EXPECT_EQ(plat::utf8FirstChars("a\x80" "b", 1), std::string_view("a\x80"));
}

TEST(GbkText, KnownCodesRoundTrip)
{
    struct Case {
        const char* utf8;
        const char* gbk;
    } cases[] = {
        {"上证指数", "\xC9\xCF\xD6\xA4\xD6\xB8\xCA\xFD"},
        {"深发展Ａ", "\xC9\xEE\xB7\xA2\xD5\xB9\xA3\xC1"},
        {"600000浦发", "600000\xC6\xD6\xB7\xA2"},
        {"plain ascii", "plain ascii"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plat::toGbk(c.utf8), c.gbk) << c.utf8;
        EXPECT_EQ(plat::fromGbk(c.gbk), c.utf8) << c.utf8;
        EXPECT_EQ(plat::gbkLength(c.utf8), std::string(c.gbk).size()) << c.utf8;
    }
}

TEST(GbkText, EveryDoubleByteCodeRoundTrips)
{
    // Files and records from the original platform may hold any GBK code, user areas included.
    int failures = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F)
                continue;
            std::string gbk{static_cast<char>(lead), static_cast<char>(trail)};
            std::string utf8 = plat::fromGbk(gbk);
            if (utf8.find('?') != std::string::npos || plat::toGbk(utf8) != gbk)
                ++failures;
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(GbkText, BadBytesAreReplacedNotFatal)
{
    EXPECT_EQ(plat::fromGbk("a\xFF" "b"), "a?b");
    EXPECT_EQ(plat::fromGbk("ab\xC9"), "ab"); // double-byte character cut at the end
    EXPECT_EQ(plat::toGbk("a\xC3(b"), "a?(b");
    // A long text crosses the converter's first output buffer.
    std::string longText;
    for (int i = 0; i < 5000; ++i)
        longText += "上证";
    EXPECT_EQ(plat::fromGbk(plat::toGbk(longText)), longText);
}

TEST(GbkText, LeadByteAndCharacterLength)
{
    EXPECT_FALSE(plat::isGbkLeadByte(0x80));
    EXPECT_TRUE(plat::isGbkLeadByte(0x81));
    EXPECT_TRUE(plat::isGbkLeadByte(0xFE));
    EXPECT_FALSE(plat::isGbkLeadByte(0xFF));
    EXPECT_FALSE(plat::isGbkLeadByte('A'));
    EXPECT_EQ(plat::gbkCharLength("\xC9\xCF", 0), 2u);
    EXPECT_EQ(plat::gbkCharLength("\x81\x30\x81\x30", 0), 4u); // GB18030 four-byte form
    EXPECT_EQ(plat::gbkCharLength("\xC9", 0), 1u);
    EXPECT_EQ(plat::gbkCharLength("A", 0), 1u);
}

TEST(GbkText, CutNeverSplitsACharacter)
{
    const std::string sz = plat::toGbk("上证指数"); // 8 bytes
    struct Case {
        std::string in;
        std::size_t max;
        std::string out;
    } cases[] = {
        {sz, 8, sz},
        {sz, 100, sz},
        {sz, 7, sz.substr(0, 6)},
        {sz, 3, sz.substr(0, 2)},
        {sz, 1, ""},
        {sz, 0, ""},
        {"a" + plat::toGbk("上") + "b", 2, "a"},
        {"a" + plat::toGbk("上") + "b", 3, "a" + plat::toGbk("上")},
        // A trail byte in the ASCII range must not be taken for a character of its own.
        {"\x81" "AA", 1, ""},
        {"\x81" "AA", 2, "\x81" "A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(plat::gbkCut(c.in, c.max)), c.out) << c.max;
}

TEST(Utf8Text, CutAndValidity)
{
    EXPECT_EQ(std::string(plat::utf8Cut("上证", 5)), "上");
    EXPECT_EQ(std::string(plat::utf8Cut("上证", 6)), "上证");
    EXPECT_EQ(std::string(plat::utf8Cut("a上", 3)), "a");

    struct Case {
        const char* bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"abc", true},
        {"上证指数", true},
        {"\xF0\x9F\x98\x80", true},             // U+1F600
        {"\xC9\xCF\xD6\xA4", false},            // GBK bytes
        {"\xC0\xAF", false},                    // overlong '/'
        {"\xE0\x80\xAF", false},                // overlong
        {"\xED\xA0\x80", false},                // surrogate
        {"\xF4\x90\x80\x80", false},            // above U+10FFFF
        {"\xE4\xB8", false},                    // cut short
        {"\x80", false},                        // lone continuation
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::isValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(Utf8Text, RepairKeepsValidCharactersAndMarksEachBadByte)
{
    struct Case {
        const char* bytes;
        const char* repaired;
    } cases[] = {
        {"", ""},
        {"上证 abc", "上证 abc"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"a\xC9\xCF" "b", "a??b"},          // GBK bytes
        {"\xC0\xAF", "??"},              // overlong
        {"\xED\xA0\x80", "???"},        // surrogate
        {"上\xE4\xB8", "上??"},          // cut short at the end
        {"\x80上", "?上"},                // lone continuation
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::repairUtf8(c.bytes), c.repaired) << c.bytes;
}

TEST(Utf8Text, TextFileBytes)
{
    EXPECT_EQ(plat::textFileToUtf8("[上证]\r\n"), "[上证]\r\n");
    EXPECT_EQ(plat::textFileToUtf8(plat::toGbk("[上证]\r\n")), "[上证]\r\n");
    EXPECT_EQ(plat::textFileToUtf8("\xEF\xBB\xBFk=上"), "k=上");
}

TEST(Utf8Text, TextFileBytesInUtf16WithTheirByteOrderMark)
{
    using namespace std::string_literals;
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"\xFF\xFE" "E\0U\0R\0=\0\xAC\x20"s, "EUR=€"},        // little-endian
        {"\xFE\xFF" "\0E\0U\0R\0=\x20\xAC"s, "EUR=€"},        // big-endian
        {"\xFF\xFE" "=\0\x3D\xD8\x00\xDE"s, "=😀"},              // a surrogate pair
        {"\xFF\xFE" "a\0\x00\xD8" "b\0"s, "a?b"},                // an unpaired surrogate
        {"\xFF\xFE" "a\0b"s, "a"},                                // an odd last byte
        {"\xFF\xFE"s, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::textFileToUtf8(c.bytes), c.text) << c.text;
}

TEST(Utf8Text, TextFileEncodingAndWhetherItReadWhole)
{
    using namespace std::string_literals;
    using plat::TextEncoding;
    std::string damaged = "[自定义板块]\r\n我的=\r\n";
    damaged[damaged.find("我") + 1] = '\xFF';
    const struct {
        const char* name;
        std::string bytes;
        TextEncoding encoding;
        bool whole;
        std::string text;
    } cases[] = {
        {"ascii", "k=v\r\n", TextEncoding::utf8, true, "k=v\r\n"},
        {"utf-8", "[上证]", TextEncoding::utf8, true, "[上证]"},
        {"gbk", plat::toGbk("[自定义板块]\r\n上证=深发展Ａ"), TextEncoding::gbk, true, "[自定义板块]\r\n上证=深发展Ａ"},
        {"gbk, a stray byte", "k=\xFF", TextEncoding::gbk, false, "k=?"},
        {"gbk, a character cut", plat::toGbk("k=上证").substr(0, 5), TextEncoding::gbk, false, "k=上"},
        // One bad byte in UTF-8 spoils the one character, not the file read as GBK.
        {"utf-8, a bad byte", damaged, TextEncoding::utf8, false, "[自定义板块]\r\n???的=\r\n"},
        // Cut inside its last character: UTF-8 cut short, not a GBK character.
        {"utf-8 cut inside its first character", "[\xE8\x87", TextEncoding::utf8, false, "["},
        {"utf-8 cut inside its last character", "[自定义板块]\r\n我的"s.substr(0, 24), TextEncoding::utf8, false,
         "[自定义板块]\r\n我"},
        {"gbk, one character after ascii", plat::toGbk("k=上"), TextEncoding::gbk, true, "k=上"},
        {"gbk ending in a character of UTF-8-like bytes", plat::toGbk("上证=") + "\xE8\x87", TextEncoding::gbk, true,
         "上证=鑷"},
        {"utf-8 marked", "\xEF\xBB\xBFk=上", TextEncoding::utf8WithMark, true, "k=上"},
        {"utf-8 marked, a bad byte", "\xEF\xBB\xBFk=\xC9\xCF", TextEncoding::utf8WithMark, false, "k=??"},
        {"utf-16le", "\xFF\xFE" "E\0=\0\xAC\x20"s, TextEncoding::utf16Le, true, "E=€"},
        {"utf-16be", "\xFE\xFF" "\0E\x20\xAC"s, TextEncoding::utf16Be, true, "E€"},
        {"utf-16, unpaired", "\xFF\xFE" "a\0\x00\xD8"s, TextEncoding::utf16Le, false, "a?"},
        {"utf-16, odd byte", "\xFF\xFE" "a\0b"s, TextEncoding::utf16Le, false, "a"},
    };
    for (const auto& c : cases) {
        const plat::TextFileText read = plat::decodeTextFile(c.bytes);
        EXPECT_EQ(read.encoding, c.encoding) << c.name;
        EXPECT_EQ(read.whole, c.whole) << c.name;
        EXPECT_EQ(read.text, c.text) << c.name;
        EXPECT_EQ(plat::textFileToUtf8(c.bytes), c.text) << c.name;
        // What reads whole is written back byte for byte.
        if (c.whole) { EXPECT_EQ(plat::encodeTextFile(read.text, read.encoding), c.bytes) << c.name; }
    }
}

// GBK text as written, its characters beyond the common ones too (second bytes 0x40-0x7E and
// 0x80-0xFE), reads as written; a byte of ASCII text with its high bit flipped does not.
TEST(Utf8Text, ReadsAsWrittenTellsGbkTextFromAFlippedByte)
{
    using namespace std::string_literals;
    const auto flipped = [](std::string b, std::size_t at) {
        b[at] = char(b[at] ^ 0x80);
        return b;
    };
    const std::string account = "[Account]\r\nMobile=13900000000\r\nNickName=demo\r\n";
    const struct {
        const char* name;
        std::string bytes;
        bool asWritten;
    } cases[] = {
        {"ascii", account, true},
        {"common characters", plat::toGbk("[自定义板块]\r\n上证=深发展Ａ\r\n"), true},
        // 這 DF40, 說 D566, 臺 C55F: second bytes in ASCII's range.
        {"characters with an ascii second byte in a phrase", plat::toGbk("[說明]\r\n名稱=這個說明\r\n"), true},
        {"one beside common characters", plat::toGbk("F1：這x\r\n"), true},
        {"one before ascii", plat::toGbk("臺灣50=0050\r\n"), true},
        {"one after ascii", plat::toGbk("k=A股這個\r\n"), true},
        // 們 8283, 國 87F8: both bytes high, alone or not.
        {"characters with a high second byte", plat::toGbk("k=們國\r\nn=國\r\n"), true},
        // 丂 8140: a first byte no byte of text makes with its high bit set.
        {"alone, a first byte no flip makes", plat::toGbk("k=丂\r\n"), true},
        {"utf-8", "[行情]\r\n名称=上证指数\r\n", true},
        {"utf-8 marked", plat::encodeTextFile("名称=這\r\n", plat::TextEncoding::utf8WithMark), true},
        {"utf-16le", plat::encodeTextFile("名称=這\r\n", plat::TextEncoding::utf16Le), true},
        {"utf-16be", plat::encodeTextFile("名称=這\r\n", plat::TextEncoding::utf16Be), true},
        {"a tab", "k=\tv\r\n", true},
        {"a letter flipped", flipped(account, account.find('M')), false},
        {"the first byte flipped", flipped(account, 0), false},
        {"a line end flipped", flipped(account, account.find('\n')), false},
        {"an equals sign flipped", flipped(account, account.find('=')), false},
        {"the last letter but one flipped", flipped("k=ab", 2), false},
        {"a letter flipped in a gbk file", flipped(plat::toGbk("名稱=這個\r\nk=ab\r\n"), 13), false},
        {"a lone first byte at the end", "k=\xB0", false},
        {"first byte 0x80", "k=\x80" "a\r\n", false},
        {"first byte 0xFF", "k=\xFF" "a\r\n", false},
        {"zero-filled", std::string(8, '\0'), false},
        {"a control byte", "k=\x01\r\n", false},
        // Can't be told from a flip by its bytes: taken as one.
        {"one alone among ascii whose first byte a flip makes", plat::toGbk("k=這\r\n"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::readsAsWritten(c.bytes, plat::decodeTextFile(c.bytes)), c.asWritten) << c.name;

    // Every two-byte character reads as written among others in a GBK file, and alone when its
    // second byte is high or its first byte is none a flip makes.
    const std::string before = plat::toGbk("[自定义板块]\r\n名称=深发展"), after = plat::toGbk("上证指数\r\n");
    int notAsWritten = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            const std::string pair{char(lead), char(trail)};
            const std::string among = before + pair + after;
            notAsWritten += !plat::readsAsWritten(among, plat::decodeTextFile(among));
            const int low = lead & 0x7F;
            if (trail >= 0x80 || !(low >= 0x20 || low == '\t' || low == '\r' || low == '\n')) {
                const std::string alone = "k=" + pair + "\r\n";
                notAsWritten += !plat::readsAsWritten(alone, plat::decodeTextFile(alone));
            }
        }
    EXPECT_EQ(notAsWritten, 0);
}

TEST(NarrowCompare, AsciiLettersOnly)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"Setting", "SETTING", 0},
        {"abc", "abd", -1},
        {"B", "a", 1},
        {"ab", "abc", -1},
        {"", "", 0},
        {"_", "a", -1}, // letters fold to lower case, so '_' sorts before them
        {"上证A", "上证a", 0},
        {"\xC3\x89", "\xC3\xA9", -1}, // É and é differ: only ASCII letters fold
    };
    auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
    for (const auto& c : cases) {
        EXPECT_EQ(sign(plat::compareNoCase(c.a, c.b)), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(plat::equalsNoCase(c.a, c.b), c.sign == 0) << c.a << " vs " << c.b;
    }
    EXPECT_EQ(plat::toLowerAscii("AbC上Z"), "abc上z");
    EXPECT_EQ(plat::toUpperAscii("AbC上z"), "ABC上Z");
}

TEST(TrimText, BlanksAndWhite)
{
    EXPECT_EQ(plat::trimBlanks(" \tk v\t "), "k v");
    EXPECT_EQ(plat::trimBlanks("\r\nx\r\n"), "\r\nx\r\n");
    EXPECT_EQ(plat::trimWhite("\r\n x \r\n"), "x");
    EXPECT_EQ(plat::trimWhite("   "), "");
}

} // namespace

TEST(Utf8OfCodePoint, OneToFourBytesAndNothingPastTheLastCodePoint)
{
    const struct {
        std::uint32_t cp;
        const char* utf8;
    } cases[] = {
        {'A', "A"}, {0xE9, "\xC3\xA9"}, {0x4E2D, "中"}, {0x1F600, "\xF0\x9F\x98\x80"}, {0x110000, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::utf8OfCodePoint(c.cp), c.utf8) << c.cp;
}

TEST(Utf8CodePoints, CountCharactersAndComeBackWhole)
{
    const std::string text = "中文 MA(C,5)\n\xF0\x9F\x98\x80x";
    const std::u32string cps = plat::utf8ToCodePoints(text);
    ASSERT_EQ(cps.size(), 13u);
    EXPECT_EQ(cps[0], U'中');
    EXPECT_EQ(cps[3], U'M');
    EXPECT_EQ(cps[11], char32_t(0x1F600));
    EXPECT_EQ(plat::codePointsToUtf8(cps), text);
    // Malformed bytes: a stray continuation, a lead byte cut short, a bad continuation.
    EXPECT_EQ(plat::utf8ToCodePoints("a\x80" "b"), std::u32string(U"a\uFFFDb"));
    EXPECT_EQ(plat::utf8ToCodePoints("\xE4\xB8"), std::u32string(U"\uFFFD\uFFFD"));
    EXPECT_EQ(plat::utf8ToCodePoints("\xE4" "AB"), std::u32string(U"\uFFFDAB"));
    EXPECT_TRUE(plat::utf8ToCodePoints("").empty());
}
