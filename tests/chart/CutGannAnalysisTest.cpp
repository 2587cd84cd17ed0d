// The Gann page: the object its code record selects, kept while hidden, the start price from
// the instrument, the zoom and scroll keys, and the parameters through the view.
#include "chart/CutGannAnalysis.h"

#include "chart/figures/DrawGannSquare.h"
#include "dialogs/DlgGannParams.h"
#include "common/instruments/StockUserInfo.h"
#include "view/core/KtView.h"

#include <gtest/gtest.h>

namespace cutgannanalysistest_local {

class GannView : public CKtView {
public:
    void InvalidateObject(void* object) override { invalidated.push_back(object); }
    int EditGannParams(int key, void* record) override
    {
        keys.push_back(key);
        if (key == 'p')
            static_cast<GannSquareParams*>(record)->cells = 13;
        if (key == 'q')
            static_cast<GannHexagonParams*>(record)->startPrice = 15.5;
        return 1;
    }
    std::vector<void*> invalidated;
    std::vector<int> keys;
};

class GannPage : public ::testing::Test {
protected:
    void Select(int key)
    {
        formula::FormulaParamInfo record;
        record.second = 0x1200 | key;
        page.SetCodeRecord(&record);
        page.SetupGannObject(&stock);
    }
    void SetUp() override { stock.preClose = 12340; }
    GannView view;
    StockUserInfo stock;
    CCutGannAnalysis page{plat::Rect{}, &view, nullptr};
};

TEST_F(GannPage, KeyQShowsTheHexagonThenPHidesItForTheSquareAndEachKeepsItsState)
{
    Select('q');
    CDrawGannBase* hexagon = page.GetGannObject();
    ASSERT_NE(hexagon, nullptr);
    EXPECT_EQ(hexagon->GetObjectId(), 30125);
    EXPECT_FLOAT_EQ(hexagon->GetStartPrice(), 12.34f) << "previous close over the unit 1000";
    EXPECT_EQ(hexagon->GetDecimals(), 2);
    EXPECT_TRUE(page.OnKeyDown(33, 1, 0));
    EXPECT_EQ(hexagon->GetScale(), 9);

    Select('p');
    CDrawGannBase* square = page.GetGannObject();
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->GetObjectId(), 30124);
    EXPECT_FALSE(hexagon->IsVisible());
    EXPECT_TRUE(square->IsVisible());

    Select('q');
    EXPECT_EQ(page.GetGannObject(), hexagon) << "the same object again";
    EXPECT_TRUE(hexagon->IsVisible());
    EXPECT_EQ(hexagon->GetScale(), 9) << "it kept its state";
    EXPECT_EQ(page.GetFigureKind(), 'q');

    Select('x');
    EXPECT_EQ(page.GetGannObject(), nullptr);
    EXPECT_FALSE(page.OnKeyDown(33, 1, 0)) << "nothing shown";
    EXPECT_EQ(page.EditParameters(), 0);
    EXPECT_EQ(page.TrackPopupMenu(0, 0, 0), -1);
}

TEST_F(GannPage, PageUpStopsAtFiveEndResetsTheScaleAndTheArrowsScroll)
{
    Select('p');
    CDrawGannBase* gann = page.GetGannObject();
    ASSERT_NE(gann, nullptr);
    for (int i = 0; i < 5; ++i)
        page.OnKeyDown(33, 1, 0);
    EXPECT_EQ(gann->GetScale(), 5);
    page.OnKeyDown(33, 1, 0);
    EXPECT_EQ(gann->GetScale(), 5) << "not below 5";
    page.OnKeyDown(35, 1, 0);
    EXPECT_EQ(gann->GetScale(), 10);
    for (int i = 0; i < 12; ++i)
        page.OnKeyDown(34, 1, 0);
    EXPECT_EQ(gann->GetScale(), 20) << "not above 20";

    struct Case {
        std::uint32_t key;
        plat::Point offset;
    } cases[] = {{37, {-2, 0}}, {38, {-2, -2}}, {39, {0, -2}}, {40, {0, 0}}, {39, {2, 0}}, {36, {0, 0}}};
    for (const Case& c : cases) {
        page.OnKeyDown(c.key, 1, 0);
        EXPECT_EQ(gann->GetOffset(), c.offset) << c.key;
    }
}

TEST_F(GannPage, ParametersGoThroughTheViewAndAreAppliedAfterOk)
{
    Select('q');
    EXPECT_EQ(page.EditParameters(), 1);
    EXPECT_FLOAT_EQ(page.GetGannObject()->GetStartPrice(), 15.5f);
    EXPECT_EQ(page.GetGannObject()->GetLayout(), 0) << "laid out again";
    Select('p');
    EXPECT_EQ(page.EditParameters(), 1);
    EXPECT_EQ(static_cast<CDrawGannSquare*>(page.GetGannObject())->GetColumns(), 13);
    EXPECT_EQ(view.keys, (std::vector<int>{'q', 'p'}));
}

}  // namespace cutgannanalysistest_local
