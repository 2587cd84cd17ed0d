// The shared utilities' resources: the string table, the pan cursor and the image strip, and
// registration faults landing in the run log.
#include "common/resources/CommonResources.h"

#include "common/QuoteFields.h"
#include "common/RunLog.h"
#include "common/TempProgramDir.h"
#include "common/resources/CommonImages.h"
#include "platform/controls/Resources.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class CommonResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterCommonResources(); }
};

TEST_F(CommonResourcesTest, TheTableHasEachIdOnceAndEveryRowComesBack)
{
    std::set<uint32_t> ids;
    for (const plat::StringResource& row : CommonStringTable()) {
        EXPECT_TRUE(ids.insert(row.id).second) << "id " << row.id << " twice";
        EXPECT_EQ(plat::resources::string(row.id).value_or("<missing>"), row.text) << row.id;
    }
    EXPECT_EQ(ids.size(), 4u + 46u);  // four names and the quote fields
    // A second call registers nothing again.
    const size_t faults = plat::resources::faults().size();
    RegisterCommonResources();
    EXPECT_EQ(plat::resources::faults().size(), faults);
}

TEST_F(CommonResourcesTest, ProfileNamesAndQuoteFieldNames)
{
    EXPECT_EQ(*plat::resources::string(kStrProgramTitle), "Orvex行情分析终端");
    EXPECT_EQ(*plat::resources::string(kStrDataPathSection), "数据读取路径");
    EXPECT_EQ(*plat::resources::string(kStrAfterHoursDataKey), "盘后数据");
    EXPECT_EQ(*plat::resources::string(kStrInfoDataPathKey), "当前缺省资讯数据路径");
    const struct {
        int id;
        const char* name;
    } cases[] = {
        {10048, "开盘"},   {10050, "涨跌"},   {10057, "涨幅%"},  {10059, "昨收"},
        {10072, "委差"},   {10102, "买一价"}, {10103, "买一量"}, {10110, "买五价"},
        {10111, "买五量"}, {10112, "卖一价"}, {10121, "卖五量"}, {10122, "换手率"},
        {10123, "5日均量"}, {10124, "市盈率"},
        {10058, ""}, {10068, ""}, {10073, ""}, {10101, ""}, {10125, ""}, {0, ""}, {-1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetQuoteFieldName(c.id), c.name) << c.id;
}

TEST_F(CommonResourcesTest, PanCursorIsAWhiteArrowWithItsHotSpotInTheMiddle)
{
    const std::optional<plat::Cursor> cursor = plat::resources::cursor(28546);
    ASSERT_TRUE(cursor.has_value());
    EXPECT_EQ(cursor->hotSpot(), (plat::Point{7, 7}));
    const plat::Image& image = cursor->image();
    ASSERT_EQ(image.size(), (plat::Size{16, 16}));
    EXPECT_EQ(image.pixel(7, 7), plat::rgb(255, 255, 255));
    EXPECT_EQ(image.alphaAt(7, 7), 255);
    EXPECT_EQ(image.pixel(7, 0), plat::rgb(0, 0, 0));  // the outline above the tip
    EXPECT_EQ(image.alphaAt(0, 0), 0);                   // clear corners
    EXPECT_EQ(image.alphaAt(15, 15), 0);
}

TEST_F(CommonResourcesTest, ImageStripHasSixteenPixelCellsOnTheMaskColour)
{
    const std::optional<plat::Image> strip = plat::resources::bitmap(28601);
    ASSERT_TRUE(strip.has_value());
    EXPECT_EQ(strip->width(), kSharedStripCells * 16);
    EXPECT_EQ(strip->height(), 18);
    for (int cell = 0; cell < kSharedStripCells; ++cell) {
        // Every cell keeps the mask colour at its corner and draws something in its middle.
        EXPECT_EQ(strip->pixel(cell * 16, 0), 0x808000u) << cell;
        EXPECT_NE(strip->pixel(cell * 16 + 8, 9), 0x808000u) << cell;
    }
}

TEST(CommonResourcesRunLogTest, ASecondRegistrationIsWrittenToTheRunLog)
{
    TempProgramDir dir;
    CloseRunLog();  // a log an earlier test left open lies in its own folder
    RegisterCommonResources();
    EXPECT_FALSE(plat::resources::addString(kStrInfoDataPathKey, "别的"));
    EXPECT_EQ(*plat::resources::string(kStrInfoDataPathKey), "当前缺省资讯数据路径");
    CloseRunLog();
    const std::string log = ReadTestFile(dir / "Setting/runlog.dat");
    EXPECT_NE(log.find("string resource 30665 registered twice"), std::string::npos) << log;
    const std::vector<std::string> faults = plat::resources::faults();
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults.back().find("30665"), std::string::npos);
}

} // namespace
