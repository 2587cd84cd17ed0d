// The quote page view: one bottom strip per chart kind, hidden outside them, kept within a
// market category, and keyboard lookups passed on as F9 or back to the frame.
#include "view/views/ViewQuote.h"

#include "common/FileUtils.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/data/DragDataInfo.h"
#include "platform/base/Profile.h"
#include "view/OstCoolTab.h"
#include "view/core/PageWorkTestSupport.h"

#include <gtest/gtest.h>

namespace viewquotetest_local {

using namespace pagework;

class QuotePage : public CViewQuote {
public:
    ~QuotePage() override { destroy(); }
    StockUserInfo* GetCurrentStock(int, int) override { return stock; }
    bool OnKeyDownDefault(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override
    {
        keys.push_back({ch, repeat});
        return true;
    }
    StockUserInfo* stock = nullptr;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> keys;
};

class ViewQuote : public PageWorkTest {
protected:
    void SetUp() override
    {
        PageWorkTest::SetUp();
        frame = Open("quote", plat::Rect{0, 0, 900, 600});
        ASSERT_NE(frame, nullptr);
        page = std::make_unique<QuotePage>();
        ASSERT_TRUE(page->createView(*frame, plat::Rect{0, 0, 600, 400}, plat::AFX_IDW_PANE_FIRST, nullptr));
        page->stock = Stock("600000");
    }
    void TearDown() override
    {
        page.reset();
        PageWorkTest::TearDown();
    }
    COstCoolTab* Show(int kind)
    {
        const formula::FormulaParamInfo record = Record(kind, page->stock);
        page->SetCurrentCode(&record);
        return page->UpdateTabStrip();
    }
    CKtChildFrame* frame = nullptr;
    std::unique_ptr<QuotePage> page;
};

TEST_F(ViewQuote, AKLineKindGetsItsStripWithTheModeItemsAndAHiddenSecondStrip)
{
    Show(36);
    COstCoolTab* strip = page->FindTabStrip(36);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetStyle(), 0x88000u);
    ASSERT_GE(strip->GetFixedItemCount(), 2);
    EXPECT_EQ(strip->GetFixedItemPtr(0)->text, "指标");
    EXPECT_EQ(strip->GetFixedItemPtr(0)->id, 0x2000000);
    EXPECT_EQ(strip->GetFixedItemPtr(1)->text, "模板");
    ASSERT_NE(strip->GetCompanion(), nullptr);
    EXPECT_FALSE(strip->GetCompanion()->isVisible());
}

TEST_F(ViewQuote, TheTemplateItemFillsTheTemplateGroupsAndAnIndexBeyondTheDailyList)
{
    plat::profile::writeString("Tab设置", "K线图里TAB选中项位置", "1", GetAdvanceFilePath());
    COstCoolTab* strip = (Show(36), page->FindTabStrip(36));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetFixedSel(), 1);
    plat::profile::writeString("Tab设置", "K线图里TAB选中项位置", "9", GetAdvanceFilePath());
    COstCoolTab* daily = (Show(105), page->FindTabStrip(105));
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->GetFixedSel(), -1);
}

TEST_F(ViewQuote, AKindOutsideTheChartKindsHidesAndDisablesEveryStrip)
{
    Show(96);
    COstCoolTab* intraday = page->FindTabStrip(96);
    ASSERT_NE(intraday, nullptr);
    Show(36);
    COstCoolTab* kline = page->FindTabStrip(36);
    ASSERT_NE(kline, nullptr);
    EXPECT_FALSE(intraday->isVisible());
    EXPECT_FALSE(intraday->isEnabled());
    EXPECT_EQ(Show(130), nullptr);
    for (COstCoolTab* strip : {intraday, kline}) {
        EXPECT_FALSE(strip->isVisible());
        EXPECT_FALSE(strip->isEnabled());
    }
    EXPECT_EQ(page->GetTabStripCount(), 2u);
}

TEST_F(ViewQuote, BackInTheSameCategoryTheTabsStayUnselected)
{
    COstCoolTab* strip = Show(36) ? page->FindTabStrip(36) : page->FindTabStrip(36);
    ASSERT_NE(strip, nullptr);
    strip->InsertItem(0, COstCoolTab::OstTCItem{});
    strip->SetCurSel(0);
    const int tabs = strip->GetItemCount();
    Show(36);
    EXPECT_EQ(page->FindTabStrip(36), strip);
    EXPECT_EQ(strip->GetItemCount(), tabs);
    EXPECT_EQ(strip->GetCurSel(), -1);
}

TEST_F(ViewQuote, ALookupOfTheSameMarketKindIsF9WithTheMarkerElseTheFramesBusiness)
{
    Show(36);
    formula::DragDataInfo record;
    record.request = 0;
    Stock("600015")->key.toBytes(record.code);
    EXPECT_EQ(page->OnLookupResult(4096, &record), 1);
    ASSERT_EQ(page->keys.size(), 1u);
    EXPECT_EQ(page->keys[0], (std::pair<std::uint32_t, std::uint32_t>{0x78, 0x1000}));
    CodeInfo(0x2101, "00700").toBytes(record.code);
    EXPECT_EQ(page->OnLookupResult(4096, &record), 4096);
    record.request = 4097;
    EXPECT_EQ(page->OnLookupResult(4096, &record), 0);
    EXPECT_EQ(page->OnLookupResult(13, &record), 0);
    EXPECT_EQ(page->keys.size(), 1u);
}

} // namespace viewquotetest_local
