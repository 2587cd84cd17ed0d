// The pane factory on a page: kinds normalised for the instrument, view kinds, reuse of the
// panes, the kinds that open pages, and what a record without creation does.
#include "view/ViewCutPage.h"

#include "chart/CutGannAnalysis.h"
#include "chart/CutMajorIndexADLBBI.h"
#include "chart/CutMajorIndexTrend.h"
#include "chart/intraday/CutStockTrend.h"
#include "chart/CutTechAnalysis.h"
#include "chart/DrawRBasicInfo.h"
#include "chart/figures/CutStarField.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "view/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>

namespace panefactorytest_local {

class FactoryPage : public CViewCutPage {
public:
    ~FactoryPage() override { destroy(); }
    int TestPageFlags(int mask) override { return pageFlags & mask; }
    // The report pages the factory asks for are counted, not opened.
    struct Reports : PageReportOpeners {
        explicit Reports(FactoryPage& p) : PageReportOpeners(p), page(p) {}
        int OpenLinkedMultiChart(void*) override { return ++page.linked, 0; }
        int OpenMarketReport(void*) override { return ++page.market, 0; }
        int OpenInfoPage(void*) override { return ++page.info, 0; }
        FactoryPage& page;
    };
    PageReportOpeners& Openers() override { return openers; }
    int pageFlags = 0;
    int linked = 0;
    int market = 0;
    int info = 0;
    Reports openers{*this};
};

formula::FormulaParamInfo Record(int kind, std::uint16_t market, const char* code, std::int32_t period = 0)
{
    formula::FormulaParamInfo r;
    r.first = kind;
    r.second = period;
    r.market = market;
    std::memcpy(r.code, code, std::min<std::size_t>(std::strlen(code), sizeof r.code));
    return r;
}

constexpr std::uint16_t kIndexMarket = 0x1100;
constexpr std::uint16_t kShareMarket = 0x1101;

class PaneFactory : public viewtest::ProgramDirTest {
protected:
    void SetUp() override
    {
        viewtest::ProgramDirTest::SetUp();
        AddStock(kIndexMarket, "1A0001");
        AddStock(kShareMarket, "600000");
        ASSERT_TRUE(page.createView(m_top, plat::Rect{0, 0, 400, 300}, 1, nullptr));
        page.SetStockManager(&manager);
    }
    void TearDown() override
    {
        page.destroy();
        RemoveBourse(0x1100);
        viewtest::ProgramDirTest::TearDown();
    }
    void AddStock(std::uint16_t market, const char* code)
    {
        CKtBourseInfo* b = FindOrCreateBourse(0x1100);
        const int n = b->GetStockCount();
        ASSERT_TRUE(n == 0 ? b->PrepareStockArray(1) : b->GrowStockArray(n + 1));
        b->GetStockAt(n)->key = CodeInfo(market, code);
        b->AddStockKeys(code, code, "", n);
    }
    int Build(formula::FormulaParamInfo r, int create = 1, int force = 0)
    {
        return page.CreateViewObjects(&r, create, 1, 0, force);
    }
    CKtBaseMainFrame manager;
    FactoryPage page;
};

} // namespace panefactorytest_local
using namespace panefactorytest_local;

TEST_F(PaneFactory, KLineOfAnIndexBecomesTheIndexKLineAndFreesTheCodeList)
{
    formula::FormulaParamInfo share = Record(105, kShareMarket, "600000");
    std::vector<StockUserInfo*> list{nullptr};
    page.SetCodeList(&share, &list, 0);
    EXPECT_EQ(Build(Record(105, kIndexMarket, "1A0001")), 0);
    EXPECT_EQ(page.GetCurrentCode()->first, 36);
    EXPECT_EQ(page.GetViewKind(), kViewKindIndexTech);
    EXPECT_TRUE(page.GetCodeList()->empty());
    EXPECT_NE(dynamic_cast<CCutTechAnalysis*>(page.GetCurrentPane()), nullptr);
    EXPECT_EQ(page.LinkedData().LastCreated().first, 36);
    EXPECT_EQ(manager.GetPaneViewUpdates(), 1);

    page.SetCodeList(&share, &list, 0);
    Build(share);
    EXPECT_EQ(page.GetCurrentCode()->first, 105);
    EXPECT_EQ(page.GetViewKind(), kViewKindStockTech);
    EXPECT_EQ(page.GetCodeList()->size(), 1u) << "a share's K-line keeps the list";
    EXPECT_EQ(page.GetCurrentPane(), page.Panes().Own(ViewPane::TechAnalysis)) << "the pane is reused";
}

TEST_F(PaneFactory, IntradayOfAnIndexShowsTheIndexPaneUnlessThePlainStyleIsSet)
{
    Build(Record(96, kIndexMarket, "1A0001"));
    EXPECT_EQ(page.GetCurrentCode()->first, 18);
    EXPECT_EQ(page.GetViewKind(), kViewKindLeadIndex);
    EXPECT_NE(dynamic_cast<CCutMajorIndexTrend*>(page.GetCurrentPane()), nullptr);

    page.AddViewStyle(kViewStylePlainIntraday, false);
    Build(Record(96, kIndexMarket, "1A0001"));
    EXPECT_EQ(page.GetCurrentCode()->first, 96);
    EXPECT_EQ(page.GetViewKind(), kViewKindStockTrend);
    EXPECT_NE(dynamic_cast<CCutStockTrend*>(page.GetCurrentPane()), nullptr);
}

TEST_F(PaneFactory, ForcedIntradayAndTheIntradayPageFlagGiveKind96)
{
    Build(Record(105, kShareMarket, "600000"), 1, 1);
    EXPECT_EQ(page.GetCurrentCode()->first, 96);
    EXPECT_EQ(page.GetViewKind(), kViewKindStockTrend);
    page.pageFlags = 1024;
    Build(Record(105, kShareMarket, "600000"));
    EXPECT_EQ(page.GetCurrentCode()->first, 96);
    EXPECT_EQ(page.GetViewKind(), kViewKindStockTrend);
}

TEST_F(PaneFactory, MarketReportKindOpensTheLinkedMultiChartOnlyForJ)
{
    Build(Record(272, kShareMarket, "600000", 0x4A));
    EXPECT_EQ(page.linked, 1);
    EXPECT_EQ(page.market, 0);
    EXPECT_EQ(page.GetViewKind(), kViewKindNone);
    Build(Record(272, kShareMarket, "600000", 0x41));
    EXPECT_EQ(page.linked, 1);
    EXPECT_EQ(page.market, 1);
    EXPECT_EQ(page.GetViewKind(), kViewKindMarketReport);
}

TEST_F(PaneFactory, InformationKindAndUnlistedKinds)
{
    Build(Record(80, kShareMarket, "600000", 104));
    EXPECT_EQ(page.info, 0);
    EXPECT_EQ(manager.GetPaneViewUpdates(), 1) << "the closing steps still run";
    EXPECT_EQ(page.LinkedData().LastCreated().first, 80);
    Build(Record(80, kShareMarket, "600000", 28490));
    EXPECT_EQ(page.info, 1);

    Build(Record(100, kShareMarket, "600000"));
    EXPECT_EQ(manager.GetPaneViewUpdates(), 2) << "kind 100 returns before the closing steps";
    EXPECT_EQ(page.LinkedData().LastCreated().first, 80);
    EXPECT_EQ(page.GetViewKind(), kViewKindNone);
}

TEST_F(PaneFactory, IntradayPanesAreReusedWhileAdvanceDeclineIsMadeAnew)
{
    Build(Record(96, kShareMarket, "600000"));
    CKtDrawObj* trend = page.GetCurrentPane();
    ASSERT_NE(trend, nullptr);
    trend->SetTag(5);
    // The page and its figures and tips are registered once each.
    const std::size_t objects = page.GetDrawObjectList()->size();
    Build(Record(96, kShareMarket, "600000"));
    EXPECT_EQ(page.GetCurrentPane(), trend);
    EXPECT_TRUE(page.GetCurrentPane()->HasTag(5));
    EXPECT_EQ(static_cast<CCutStockTrend*>(trend)->GetAttachCount(), 2);
    EXPECT_EQ(page.GetDrawObjectList()->size(), objects);
    EXPECT_EQ(std::count(page.GetDrawObjectList()->begin(), page.GetDrawObjectList()->end(), trend), 1);

    Build(Record(21, kIndexMarket, "1A0001"));
    EXPECT_EQ(page.GetViewKind(), kViewKindIndexAdl);
    auto* adl = dynamic_cast<CCutMajorIndexADLBBI*>(page.GetCurrentPane());
    ASSERT_NE(adl, nullptr);
    EXPECT_EQ(adl->GetKind(), 21);
    adl->SetTag(5);
    // A fresh page registers itself, its figures and its tips.
    const std::size_t fresh = page.GetDrawObjectList()->size();
    Build(Record(21, kIndexMarket, "1A0001"));
    ASSERT_NE(page.GetCurrentPane(), nullptr);
    EXPECT_FALSE(page.GetCurrentPane()->HasTag(5)) << "a new pane";
    EXPECT_EQ(page.GetDrawObjectList()->size(), fresh) << "the old one is gone from the view";
    EXPECT_EQ(std::count(page.GetDrawObjectList()->begin(), page.GetDrawObjectList()->end(), page.GetCurrentPane()), 1);
}

TEST_F(PaneFactory, WithoutCreationTheViewTakesTheRecordButMakesNoPane)
{
    Build(Record(105, kShareMarket, "600000"), 0);
    EXPECT_EQ(page.GetViewKind(), kViewKindNone);
    EXPECT_EQ(page.GetCurrentPane(), nullptr);
    EXPECT_EQ(page.GetCurrentCode()->first, 105);
    EXPECT_EQ(std::string(page.GetCurrentCode()->code, 6), "600000");
    EXPECT_EQ(manager.GetPaneViewUpdates(), 0);
}

TEST_F(PaneFactory, WithoutAStockManagerNothingChanges)
{
    Build(Record(105, kShareMarket, "600000"));
    page.SetStockManager(nullptr);
    Build(Record(96, kShareMarket, "600000"));
    EXPECT_EQ(page.GetViewKind(), kViewKindStockTech);
    EXPECT_EQ(page.GetCurrentCode()->first, 105);
}

TEST_F(PaneFactory, StarFieldGannAndBasicInformationPanes)
{
    Build(Record(114, kShareMarket, "600000"));
    EXPECT_EQ(page.GetViewKind(), kViewKindStarField);
    EXPECT_EQ(page.GetCurrentPane(), page.Panes().StarField());
    EXPECT_EQ(page.GetCurrentCode()->second, 0x8100);
    // The new pane takes the record as its category, so its first request names the market.
    auto* star = dynamic_cast<CCutStarField*>(page.Panes().StarField());
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->Category().market, kShareMarket);
    EXPECT_EQ(std::string(star->Category().code, 6), "600000");
    const std::vector<std::uint8_t> request = star->BuildRequest(nullptr, 1);
    ASSERT_GE(request.size(), 30u);
    EXPECT_EQ(request[28] | request[29] << 8, kShareMarket) << "the request's form word is the market";

    Build(Record(116, kShareMarket, "600000", CCutGannAnalysis::kGannSquare));
    EXPECT_EQ(page.GetViewKind(), kViewKindGann);
    auto* gann = dynamic_cast<CCutGannAnalysis*>(page.GetCurrentPane());
    ASSERT_NE(gann, nullptr);
    EXPECT_EQ(gann->GetFigureKind(), CCutGannAnalysis::kGannSquare);

    // In view mode 1 a second basic pane for another record goes into an owned record.
    Build(Record(132, kShareMarket, "600000"));
    EXPECT_EQ(page.GetViewKind(), kViewKindTable);
    CKtDrawObj* first = page.Panes().BasicInfo();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(page.GetCurrentPane(), first);
    Build(Record(132, kShareMarket, "600001"));
    EXPECT_EQ(page.Panes().BasicInfo(), first);
    ASSERT_EQ(page.LinkedData().Records()->size(), 1u);
    EXPECT_TRUE(page.LinkedData().Records()->front()->IsOwned());
    EXPECT_EQ(page.GetCurrentPane(), page.LinkedData().Records()->front()->pane);
    page.ReleaseDrawObjects();
    EXPECT_TRUE(page.LinkedData().Records()->empty());
}
