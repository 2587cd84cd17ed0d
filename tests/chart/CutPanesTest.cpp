// The pane containers as the pane factory makes them: the K-line pane's period, mode and
// indicator list, the Gann figure, the view registration and instrument switch of a pane.
#include "chart/CutGannAnalysis.h"
#include "chart/CutTechAnalysis.h"
#include "common/instruments/StockUserInfo.h"
#include "dialogs/TechUnionItem.h"
#include "view/core/KtView.h"

#include <gtest/gtest.h>

TEST(CutPanes, TechnicalAnalysisNormalisesItsPeriodAndModeAndTakesTheIndicatorList)
{
    struct Case {
        int mode, period, wantMode, wantPeriod;
    };
    for (const Case c : {Case{2, 4, 2, 4}, Case{0, 0, 3, 6}, Case{4, 10, 3, 6}, Case{1, 9, 1, 9}}) {
        CCutTechAnalysis pane(plat::Rect{}, nullptr, nullptr, c.mode, c.period, 0x104, 0x1FF, nullptr);
        EXPECT_EQ(pane.GetModeByte(), c.wantMode) << c.mode;
        EXPECT_EQ(pane.Period().code, c.wantPeriod) << c.period;
        EXPECT_EQ(pane.GetViewKindByte(), 4);
        EXPECT_EQ(pane.GetFlagByte(), 0xFF);
    }
    std::vector<std::unique_ptr<TechUnionItem>> list;
    list.push_back(std::make_unique<TechUnionItem>(TechUnionItem{"a", {"MA", "VOL"}}));
    list.push_back(std::make_unique<TechUnionItem>(TechUnionItem{"b", {"MACD"}}));
    CCutTechAnalysis pane(plat::Rect{}, nullptr, nullptr, 1, 6, 4, 0, &list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(pane.Indicators(), (std::vector<std::string>{"MA", "VOL", "MACD"}));
}

TEST(CutPanes, GannFigureFollowsThePeriodLowByte)
{
    CCutGannAnalysis pane(plat::Rect{}, nullptr, nullptr);
    formula::FormulaParamInfo record;
    record.second = 0x1200 | CCutGannAnalysis::kGannHexagon;
    pane.SetCodeRecord(&record);
    pane.SetCodeRecord(nullptr);
    EXPECT_EQ(pane.SetupGannObject(nullptr), CCutGannAnalysis::kGannHexagon);
    record.second = 0x41;
    pane.SetCodeRecord(&record);
    EXPECT_EQ(pane.SetupGannObject(nullptr), 0);
}

TEST(CutPanes, AttachingRegistersOnceAndSwitchingTakesTheInstrument)
{
    CKtView view;
    CCutPane pane;
    pane.AttachToView(&view, true);
    pane.AttachToView(&view, true);
    EXPECT_EQ(view.GetDrawObjectList()->size(), 1u);
    EXPECT_EQ(pane.GetView(), &view);
    pane.AttachToView(nullptr, false);
    EXPECT_EQ(pane.GetAttachCount(), 3);
    StockUserInfo stock;
    stock.key = CodeInfo(0x1101, "600000");
    EXPECT_EQ(pane.SwitchStock(&stock), &pane);
    ASSERT_NE(pane.GetStock(), nullptr);
    EXPECT_EQ(std::string(pane.GetStock()->key.code, 6), "600000");
    view.RemoveAllDrawObjects();
}
