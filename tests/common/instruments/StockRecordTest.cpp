// Instrument records, their images and archive form, pinyin abbreviations and position tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/common/instruments/InstrumentTestSupport.h"
#include "common/instruments/KtStockPosArray.h"
#include "common/instruments/KtStockPosMap.h"
#include "common/instruments/MapHelpers.h"
#include "common/instruments/PinyinTable.h"
#include "common/instruments/StockManager.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/base/BinaryRecord.h"

namespace {

std::string bytesOf(const plat::RecordWriter& w)
{
    return std::string(reinterpret_cast<const char*>(w.data().data()), w.size());
}

TEST(StockUserInfo, GetNameTrimsWhiteSpace)
{
    StockUserInfo r;
    r.setNameGbk(std::string("  ABC   ", 8));
    EXPECT_EQ(r.GetName(), "ABC");
    r.setNameGbk("");
    EXPECT_EQ(r.GetName(), "");
    StockUserBlock b;
    b.setBlockName(" 板块 ");
    EXPECT_EQ(b.GetName(), " 板块 ");
}

TEST(StockUserInfo, NameIsCutToSixteenGbkBytesAtACharacterBoundary)
{
    StockUserInfo r;
    r.setName("一二三四五六七八九");   // 18 GBK bytes
    EXPECT_EQ(r.name, "一二三四五六七八");
    r.setName("A一二三四五六七八");    // 17 bytes: the last character does not fit
    EXPECT_EQ(r.name, "A一二三四五六七");
}

TEST(StockUserInfo, ImageIsTheFieldsAfterFourSpareBytes)
{
    StockUserInfo r;
    r.key = CodeInfo(0x1101, "600000");
    r.setName("浦发银行");
    r.setPinyinText("PFYH");
    r.preClose = 1234;
    r.volumeBase = 0xA0B0C0D0;
    plat::RecordWriter w;
    r.WriteImage(w);
    const std::string img = bytesOf(w);
    ASSERT_EQ(img.size(), 52u);
    std::string expected(4, '\0');
    expected += std::string("\x01\x11" "600000", 8);
    std::string name = plat::toGbk("浦发银行");
    name.resize(16, '\0');
    expected += name;
    expected += std::string("PFYH", 4) + std::string(12, '\0');
    expected += std::string("\xD2\x04\x00\x00", 4);
    expected += std::string("\xD0\xC0\xB0\xA0", 4);
    EXPECT_EQ(img, expected);

    StockUserInfo back;
    plat::RecordReader in(img);
    ASSERT_TRUE(back.ReadImage(in));
    EXPECT_EQ(back.key, r.key);
    EXPECT_EQ(back.name, "浦发银行");
    EXPECT_EQ(back.pinyinText(), "PFYH");
    EXPECT_EQ(back.preClose, 1234);
    EXPECT_EQ(back.volumeBase, 0xA0B0C0D0u);

    const std::string shortImg = img.substr(0, 51);
    plat::RecordReader shortIn(shortImg);
    StockUserInfo untouched;
    untouched.preClose = 7;
    EXPECT_FALSE(untouched.ReadImage(shortIn));
    EXPECT_EQ(untouched.preClose, 7);
}

TEST(StockUserInfo, SerializeStoresTheTrimmedNameAndReadsItBack)
{
    StockUserInfo r;
    r.key = CodeInfo(0x1200, "000002");
    r.setName(" 万科A  ");
    r.setPinyinText("WK");
    r.preClose = -5;
    r.volumeBase = 9;
    plat::RecordWriter w;
    r.Serialize(w);
    const std::string bytes = bytesOf(w);
    std::string expected("\x00\x12", 2);
    expected += "\x06" "000002";
    const std::string gbkName = plat::toGbk("万科A");
    expected += static_cast<char>(gbkName.size()) + gbkName;
    expected += "\x02WK";
    expected += std::string("\xFB\xFF\xFF\xFF\x09\x00\x00\x00", 8);
    EXPECT_EQ(bytes, expected);

    StockUserInfo back;
    plat::RecordReader in(bytes);
    ASSERT_TRUE(back.Serialize(in));
    EXPECT_EQ(back.key, r.key);
    EXPECT_EQ(back.name, "万科A");
    EXPECT_EQ(back.pinyinText(), "WK");
    EXPECT_EQ(back.preClose, -5);
    EXPECT_EQ(back.volumeBase, 9u);

    // A cut archive fails and leaves the record alone.
    StockUserInfo cut;
    cut.preClose = 3;
    const std::string shortBytes = bytes.substr(0, bytes.size() - 1);
    plat::RecordReader shortIn(shortBytes);
    EXPECT_FALSE(cut.Serialize(shortIn));
    EXPECT_EQ(cut.preClose, 3);
}

TEST(StockUserInfo, CountedStringPrefixes)
{
    struct Case {
        std::size_t length;
        std::string prefix;
    } cases[] = {
        {0, std::string("\x00", 1)},
        {254, std::string("\xFE", 1)},
        {255, std::string("\xFF\xFF\x00", 3)},
        {0xFFFD, std::string("\xFF\xFD\xFF", 3)},
        {0xFFFE, std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
    };
    for (const Case& c : cases) {
        plat::RecordWriter w;
        WriteCountedString(w, std::string(c.length, 'x'));
        const std::string bytes = bytesOf(w);
        EXPECT_EQ(bytes.substr(0, c.prefix.size()), c.prefix) << c.length;
        EXPECT_EQ(bytes.size(), c.prefix.size() + c.length);
        plat::RecordReader in(bytes);
        std::string back;
        ASSERT_TRUE(ReadCountedString(in, back));
        EXPECT_EQ(back.size(), c.length);
    }
    // A length beyond the data is refused.
    const std::string cut("\x05" "abc", 4);
    plat::RecordReader in(cut);
    std::string out;
    EXPECT_FALSE(ReadCountedString(in, out));
}

TEST(StockUserBlock, RoundTripsItsBlockName)
{
    StockUserBlock b;
    b.key = CodeInfo(0x1400, "880001");
    b.setBlockName("一二三四五六七八九十一二三四五六");  // exactly 32 GBK bytes
    ASSERT_EQ(plat::toGbk(b.blockName).size(), 32u);

    plat::RecordWriter img;
    b.WriteImage(img);
    EXPECT_EQ(img.size(), 84u);
    StockUserBlock fromImage;
    const std::string imgBytes = bytesOf(img);
    plat::RecordReader imgIn(imgBytes);
    ASSERT_TRUE(fromImage.ReadImage(imgIn));
    EXPECT_EQ(fromImage.blockName, b.blockName);

    plat::RecordWriter w;
    b.Serialize(w);
    StockUserBlock back;
    const std::string archive = bytesOf(w);
    plat::RecordReader in(archive);
    ASSERT_TRUE(back.Serialize(in));
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(back.GetName(), b.blockName);
    EXPECT_EQ(back.name, "一二三四五六七八");   // the block name in the name position, bounded

    StockUserBlock copy;
    copy.CopyFrom(&b);
    EXPECT_EQ(copy.blockName, b.blockName);
    EXPECT_EQ(copy.key, b.key);
}

TEST(StockUserInfo, CopyFromAndRecordHelpers)
{
    StockUserInfo src;
    src.key = CodeInfo(0x1101, "600000");
    src.setName("浦发银行");
    std::memcpy(src.pinyin, "PFYH\0XYZ", 8);   // bytes after the terminator are not copied
    src.preClose = 1;
    src.volumeBase = 2;
    StockUserInfo dst;
    dst.CopyFrom(&src);
    EXPECT_EQ(dst.key, src.key);
    EXPECT_EQ(dst.name, src.name);
    EXPECT_EQ(std::string(dst.pinyin, 16), std::string("PFYH") + std::string(12, '\0'));
    EXPECT_EQ(dst.preClose, 1);
    EXPECT_EQ(dst.volumeBase, 2u);
    dst.CopyFrom(nullptr);
    EXPECT_EQ(dst.key, src.key);

    CodeInfo code(0x1200, "XXXXXX");
    const StockUserInfo* none = nullptr;
    CopyStockCode(code, &none);
    EXPECT_TRUE(code.isEmpty());
    EXPECT_EQ(std::string(code.code, 6), std::string(6, '\0'));
    const StockUserInfo* some = &src;
    CopyStockCode(code, &some);
    EXPECT_EQ(code, src.key);
    EXPECT_EQ(GetStockCodeText(&src), "600000");
    EXPECT_EQ(GetStockPinyinText(&src), "PFYH");
    EXPECT_EQ(GetStockCodeText(nullptr), "");
}

TEST(StockUserInfo, MatchNamePrefixUsesTheInitialsOfTheName)
{
    StockUserInfo r;
    r.setName("浦发银行");
    // The initials of the GB2312 ranges: 行 reads X there.
    EXPECT_EQ(MatchNamePrefix(&r, "PF"), 0);
    EXPECT_EQ(MatchNamePrefix(&r, "PFYX"), 0);
    EXPECT_EQ(MatchNamePrefix(&r, "FY"), -1);
    EXPECT_EQ(MatchNamePrefix(&r, "PFYXA"), -1);
    StockUserInfo empty;
    EXPECT_EQ(MatchNamePrefix(&empty, ""), -1);
    EXPECT_EQ(MatchNamePrefix(nullptr, "P"), -1);
}

class PinyinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        instrtest::WritePinyinFile(box.dir());
        ASSERT_GT(LoadPinyinTable(), 0);
    }
    std::string abbrev(const std::string& utf8Name)
    {
        char out[16];
        std::memset(out, '#', sizeof out);
        BuildPinyinAbbrev(plat::toGbk(utf8Name), out);
        return std::string(out, 16);
    }
    instrtest::Sandbox box;
};

TEST_F(PinyinTest, TableKeepsEveryInitialOnceInLetterOrder)
{
    EXPECT_EQ(GetCharInitials(plat::toGbk("行")), "H,X");
    EXPECT_EQ(GetCharInitials(plat::toGbk("浦")), "P");
    EXPECT_EQ(GetCharInitials(plat::toGbk("龙")), "");
    FreePinyinTable();
    EXPECT_EQ(GetCharInitials(plat::toGbk("浦")), "");
}

TEST_F(PinyinTest, Abbreviations)
{
    const std::string z4(4, '\0');
    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        // One reading each: four letters and twelve zero bytes.
        {"中国建设", "ZGJS" + z4 + z4 + z4},
        // One polyphonic character: positions 4-7 hold the last initials.
        {"浦发银行", "PFYH" "PFYX" + z4 + z4},
        // Two polyphonic characters: all four groups.
        {"行行中国", "HHZG" "XXZG" "HXZG" "XHZG"},
        // Characters without a reading and short names leave zeros.
        {"万科A", std::string("WK\0\0", 4) + z4 + z4 + z4},
        {"", std::string(16, '\0')},
        // Only the characters that give the first four letters count.
        {"中国建设行", "ZGJS" + z4 + z4 + z4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(abbrev(c.name), c.expected) << c.name;
}

TEST(KtStockPosArray, CollidingTextsKeepTheirOwnValues)
{
    CKtStockPosArray table;
    ASSERT_EQ(table.Init(7), 1);
    // Two different texts on the same slot.
    std::string a = "a", b;
    for (char c = 'b'; c <= 'z' && b.empty(); ++c)
        if (CKtStockPosArray::HashText(std::string(1, c)) % 7 == CKtStockPosArray::HashText(a) % 7)
            b = std::string(1, c);
    ASSERT_FALSE(b.empty());
    const int32_t va = 11, vb = 22;
    EXPECT_EQ(table.SetAt(a, &va), 1);
    EXPECT_EQ(table.SetAt(b.c_str(), &vb), 1);
    ASSERT_NE(table.Lookup(a), nullptr);
    ASSERT_NE(table.Lookup(b), nullptr);
    EXPECT_EQ(*table.Lookup(a), 11);
    EXPECT_EQ(*table.Lookup(b.c_str()), 22);
    // The same text again is refused and the first value stays.
    const int32_t other = 33;
    EXPECT_EQ(table.SetAt(a, &other), 0);
    EXPECT_EQ(*table.Lookup(a), 11);
    EXPECT_EQ(table.Lookup("absent"), nullptr);
}

TEST(KtStockPosArray, IndexSlotsAndBounds)
{
    CKtStockPosArray table;
    const int32_t v = 5;
    EXPECT_EQ(table.SetAt(0, &v), 0);   // no slots before Init
    EXPECT_EQ(table.Lookup("x"), nullptr);
    EXPECT_EQ(table.Init(0), 0);
    ASSERT_EQ(table.Init(4), 1);
    EXPECT_EQ(table.SetAt(3, &v), 1);
    EXPECT_EQ(table.SetAt(3, &v), 0);
    EXPECT_EQ(table.SetAt(4, &v), 0);
    EXPECT_EQ(table.SetAt(-1, &v), 0);
    EXPECT_EQ(table.SetAt(2, nullptr), 0);
    ASSERT_NE(table.Lookup(3), nullptr);
    EXPECT_EQ(*table.Lookup(3), 5);
    EXPECT_EQ(table.Lookup(2), nullptr);
    table.Free();
    EXPECT_EQ(table.size(), 0);
    EXPECT_EQ(table.Lookup(3), nullptr);
}

TEST(KtStockPosArray, KeysHashIntoTheFixedRange)
{
    CKtStockPosArray table;
    ASSERT_EQ(table.Init(1000), 1);
    int stored = 0, refused = 0;
    for (int n = 0; n < 200; ++n) {
        char code[12];
        std::snprintf(code, sizeof code, "%06d", 600000 + n);
        const CodeInfo key(0x1101, code);
        const bool fits = CKtStockPosArray::HashText(std::string_view(key.code, 6)) % 999999 < 1000;
        const int32_t v = n;
        EXPECT_EQ(table.SetAt(&key, &v), fits ? 1 : 0) << code;
        (fits ? stored : refused)++;
        if (fits) {
            ASSERT_NE(table.Lookup(&key), nullptr);
            EXPECT_EQ(*table.Lookup(&key), n);
        }
    }
    EXPECT_GT(refused, 0);
    StockUserInfo r;
    r.key = CodeInfo(0x1101, "600000");
    EXPECT_EQ(table.Lookup(static_cast<const StockUserInfo*>(nullptr)), nullptr);

    CStockManager manager;
    EXPECT_EQ(manager.self(), &manager);
    EXPECT_EQ(manager.Lookup("600000"), nullptr);   // nobody initialised it
}

TEST(KtStockPosMap, NeverReplacesAndKeysRecordsByCodeText)
{
    CKtStockPosMap map;
    EXPECT_EQ(map.SetAt("a", 1), 0);   // no map before Init
    ASSERT_EQ(map.Init(10), 1);
    EXPECT_EQ(map.SetAt("a", 1), 1);
    EXPECT_EQ(map.SetAt(std::string("a"), 2), 0);
    EXPECT_EQ(*map.Lookup("a"), 1);
    const CodeInfo key(0x1200, "2A01  ");
    EXPECT_EQ(map.SetAt(&key, 7), 1);
    EXPECT_EQ(*map.Lookup("2A01  "), 7);
    EXPECT_EQ(map.Lookup("2A01"), nullptr);
    StockUserInfo r;
    r.key = key;
    EXPECT_EQ(*map.Lookup(&r), 7);
    EXPECT_EQ(map.SetAt(static_cast<const StockUserInfo*>(nullptr), 1), 0);
    EXPECT_EQ(map.Lookup(static_cast<const CodeInfo*>(nullptr)), nullptr);
    EXPECT_EQ(map.Remove("a"), 1);
    EXPECT_EQ(map.Remove("a"), 0);
    map.SetNotOwner(true);
    EXPECT_TRUE(map.IsNotOwner());
    map.Free();
    EXPECT_EQ(map.Lookup("2A01  "), nullptr);
    EXPECT_EQ(map.Remove("2A01  "), 0);
}

TEST(MapHelpers, SetIfAbsentKeepsTheFirstValue)
{
    OwnedValueMap<int> map;
    EXPECT_EQ(SetIfAbsent(map, "k", std::make_unique<int>(1)), 1);
    EXPECT_EQ(SetIfAbsent(map, "k", std::make_unique<int>(2)), 0);
    EXPECT_EQ(*map["k"], 1);
    FreeMapValues(map);
    EXPECT_TRUE(map.empty());
}

} // namespace
