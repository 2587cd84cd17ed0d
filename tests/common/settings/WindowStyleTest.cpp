// Window styles of windowstyle.ini and the yellow-boy list.
#include "common/settings/KtWindowStyleConfig.h"
#include "common/settings/YellowBoyList.h"

#include "common/TempProgramDir.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowStyleTest, LoadStyleFillsTheRecord)
{
    TempProgramDir dir;
    const std::string ini = dir / "Setting/windowstyle.ini";
    // "默认股票" of 经典 holds 8 bytes: market 0x1100 and "600000"; 简洁's holds 6.
    WriteTestFile(ini,
                  "[页面风格]\n当前风格=经典\n配色模板=暗夜\n"
                  "[经典]\n快键模板=k\n指数条=4608\n默认股票=AABBGDADADADADAD\n"
                  "[简洁]\n默认页面=\n默认股票=AABBGDADADAD\n[空白]\n");
    CKtWindowStyleConfig config;
    EXPECT_EQ(config.GetFileName(), ini);
    EXPECT_EQ(config.GetCurrentStyleName(), "经典");

    WindowStyleInfo info;
    ASSERT_TRUE(config.LoadCurrentStyle(info));
    EXPECT_EQ(info.name, "经典");
    EXPECT_EQ(info.colourTemplate, "暗夜");
    EXPECT_EQ(info.hotKeyTemplate, "k");
    EXPECT_EQ(info.defaultPage, "动态显示牌");
    EXPECT_EQ(info.indexBarMarket, 0x1200);
    EXPECT_EQ(info.defaultInstrument, CodeInfo(0x1100, "600000"));

    WindowStyleInfo blank;
    EXPECT_TRUE(config.LoadStyle("空白", blank));
    EXPECT_EQ(blank.defaultPage, "动态显示牌");
    EXPECT_EQ(blank.indexBarMarket, 0x1000);

    // An empty default page is refused; a 6-byte instrument leaves the record's one.
    WindowStyleInfo terse;
    terse.defaultInstrument = CodeInfo(0x1200, "000001");
    EXPECT_FALSE(config.LoadStyle("简洁", terse));
    EXPECT_EQ(terse.defaultInstrument, CodeInfo(0x1200, "000001"));
    EXPECT_FALSE(config.LoadStyle("", terse));

    // The two-letter form reads back what it writes.
    const uint8_t written[] = {0x00, 0x11, 0x7f, 0xff};
    ASSERT_TRUE(config.WriteBinary("简洁", "默认股票", written, sizeof written));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(config.GetBinary("简洁", "默认股票", bytes));
    EXPECT_EQ(bytes, std::vector<uint8_t>(written, written + sizeof written));
    EXPECT_FALSE(config.GetBinary("简洁", "none", bytes));
}

TEST(YellowBoyListTest, EntriesByTrimmedLowerCaseName)
{
    CYellowBoyList list;
    EXPECT_EQ(list.FindEntry("ad1"), nullptr);
    EXPECT_FALSE(list.AddEntry("x", "3"));
    ASSERT_TRUE(list.AddEntry("Ad1 ", "3;7"));
    YellowBoyEntry* entry = list.FindEntry("AD1");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->nFirstNumber, 3);
    EXPECT_EQ(entry->nIntervalDays, 7);
    EXPECT_STREQ(entry->szText, "");

    ASSERT_TRUE(list.AddEntry("ad1", "x;2;" + std::string(200, 't')));
    entry = list.FindEntry("ad1");
    EXPECT_EQ(entry->nFirstNumber, 0);
    EXPECT_EQ(entry->nIntervalDays, 2);
    EXPECT_EQ(std::string(entry->szText).size(), 127u);

    EXPECT_EQ(list.FindReferenceTime("ad1"), nullptr);
    list.SetReferenceTime(" AD1", 42);
    ASSERT_NE(list.FindReferenceTime("ad1"), nullptr);
    EXPECT_EQ(*list.FindReferenceTime("ad1"), 42);
    list.Clear();
    EXPECT_EQ(list.FindEntry("ad1"), nullptr);
    EXPECT_EQ(list.FindReferenceTime("ad1"), nullptr);
}

} // namespace
