// The title bar of the report-analysis and detail pages: the page asks the registered maker for
// the bar of its kind, keeps the one it has, does without when none is made, and its table's
// title reaches the bar.
#include "view/views/PageTitleBar.h"

#include "tests/frame/GridChildFrameFixture.h"

#include "app/mainframe/ProgramHostImpl.h"
#include "formula/data/FormulaParamInfo.h"
#include "view/TableBaseWnd.h"
#include "view/views/TableBaseWndDetail.h"
#include "view/views/ViewReport.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace page_title_bar_test {

// A bar that keeps the titles it is given ("text|code").
class FakeTitleBar : public plat::Window, public PageTitleBar {
public:
    std::vector<std::string> titles;
    void SetStockTitle(const std::string& text, const std::string& code) override { titles.push_back(text + "|" + code); }
    void SetItemText(int, const std::string&) override {}
    void SetStyle(std::uint16_t) override {}
    void ClearStyle(std::uint16_t) override {}
};

class PageTitleBarTest : public gridtabletest::ChildFrameFixture {
protected:
    void SetUp() override
    {
        ChildFrameFixture::SetUp();
        SetPageTitleBarMaker([this](plat::Window* page, PageTitleKind kind) -> std::unique_ptr<plat::Window> {
            kinds.push_back(kind);
            if (!makeBars) return nullptr;
            auto bar = std::make_unique<FakeTitleBar>();
            if (!bar->createChild(*page, plat::Rect{0, 0, 200, 14}, 901, plat::WS_CHILD | plat::WS_VISIBLE))
                return nullptr;
            return bar;
        });
    }
    void TearDown() override
    {
        for (auto& page : pages)
            if (page->exists()) page->destroy();
        pages.clear();
        InstallProgramHost();  // the program's maker again
        ChildFrameFixture::TearDown();
    }
    template <class Page>
    Page* Make()
    {
        auto* page = new Page;
        pages.emplace_back(page);
        EXPECT_TRUE(page->createView(*child, plat::Rect{0, 0, 400, 300}, 7300 + std::uint32_t(pages.size()), nullptr));
        return page;
    }
    bool makeBars = true;
    std::vector<PageTitleKind> kinds;
    std::vector<std::unique_ptr<plat::View>> pages;
};

} // namespace page_title_bar_test

using namespace page_title_bar_test;

TEST_F(PageTitleBarTest, EachPageAsksForTheBarOfItsKindOnce)
{
    CViewDetail* detail = Make<CViewDetail>();
    CViewReportAnalysis* analysis = Make<CViewReportAnalysis>();
    EXPECT_EQ(kinds, (std::vector<PageTitleKind>{PageTitleKind::Detail, PageTitleKind::ReportAnalysis}));
    for (CViewCutPage* page : {static_cast<CViewCutPage*>(detail), static_cast<CViewCutPage*>(analysis)})
        EXPECT_NE(dynamic_cast<FakeTitleBar*>(page->GetPageData()), nullptr);
    // A page with its bar keeps it.
    plat::Window* bar = detail->GetPageData();
    CreatePageTitleBar(detail, PageTitleKind::Detail);
    EXPECT_EQ(detail->GetPageData(), bar);
    EXPECT_EQ(kinds.size(), 2u);
}

TEST_F(PageTitleBarTest, AMakerThatMakesNoBarLeavesThePageWithout)
{
    makeBars = false;
    CViewDetail* detail = Make<CViewDetail>();
    EXPECT_EQ(kinds, (std::vector<PageTitleKind>{PageTitleKind::Detail}));
    EXPECT_EQ(detail->GetPageData(), nullptr);
    // No maker at all: nothing is made and nothing is asked.
    SetPageTitleBarMaker(nullptr);
    EXPECT_EQ(MakePageTitleBar(detail, PageTitleKind::Detail), nullptr);
    CViewReportAnalysis* analysis = Make<CViewReportAnalysis>();
    EXPECT_EQ(analysis->GetPageData(), nullptr);
    EXPECT_EQ(kinds.size(), 1u);
}

TEST_F(PageTitleBarTest, TheTablesTitleReachesItsPagesBar)
{
    CViewDetail* detail = Make<CViewDetail>();
    auto* bar = dynamic_cast<FakeTitleBar*>(detail->GetPageData());
    ASSERT_NE(bar, nullptr);
    CTableBaseWnd table;
    ASSERT_TRUE(table.createChild(*detail, plat::Rect{0, 14, 400, 300}, 101, plat::WS_CHILD | plat::WS_VISIBLE));
    formula::FormulaParamInfo record;
    std::memcpy(record.code, "600000", sizeof record.code);
    ShowTableTitle(table, "浦发银行", record);
    EXPECT_EQ(bar->titles, (std::vector<std::string>{"浦发银行|600000"}));
    // A bar that is gone is not written to.
    bar->destroy();
    ShowTableTitle(table, "平安银行", record);
    EXPECT_EQ(bar->titles.size(), 1u);
    table.destroy();
}
