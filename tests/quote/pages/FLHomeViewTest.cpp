// The block-index page: its four panes, the start-up timers and which answers start the lower
// table's first fill.
#include "tests/quote/GridTableTestSupport.h"

#include "common/comm/CommLibraryAbi.h"
#include "platform/base/ClassRegistry.h"
#include "view/views/FLHomeView.h"
#include "view/TableBaseWnd.h"
#include "view/core/ST_SplitterWnd.h"
#include "view/views/ViewBlockPage.h"

namespace fl_home_view_local {

using gridtabletest::PageFrameFixture;

// Panes that count the records offered to them and the codes typed.
class CountingPane : public CViewBlockPage {
public:
    int offered = 0;
    int OnAcceptData(int code, const CommEventRecord* record) override
    {
        ++offered;
        return CViewBlockPage::OnAcceptData(code, record);
    }
};

// A quote grid that keeps the layouts applied to it and has a focus instrument.
class LayoutGrid : public gridtabletest::TestGridTable {
public:
    std::vector<std::string> layouts;
    StockUserInfo* focus = nullptr;
    int ApplyColumnLayout(const std::string& name) override
    {
        layouts.push_back(name);
        return 1;
    }
    StockUserInfo* GetFocusRowData() override { return focus; }
};

// A table pane: its view objects are a table window with a grid, and it keeps the records.
class TablePane : public CountingPane {
public:
    std::vector<formula::FormulaParamInfo> records;
    CTableBaseWnd table;
    LayoutGrid grid;
    int CreateViewObjects(const formula::FormulaParamInfo* record, int, int, int, int) override
    {
        records.push_back(*record);
        if (!table.exists()) {
            table.createChild(*this, plat::Rect{0, 0, 200, 200}, 900, plat::WS_CHILD | plat::WS_VISIBLE);
            grid.Create(plat::Rect{0, 0, 200, 200}, &table, 901);
            table.SetGrid(&grid);
            SetHostedTable(&table);
        }
        return 0;
    }
};

class TestHomeView : public CFLHomeView {
public:
    bool failSecond = false;
    bool tables = false;
    StockUserInfo* focus = nullptr;
    std::vector<CountingPane*> made;
    using CFLHomeView::m_panes;

protected:
    std::unique_ptr<CViewBlockPage> MakePane(int row, int col) override
    {
        if (failSecond && made.size() == 1) return nullptr;
        if (tables) {
            auto pane = std::make_unique<TablePane>();
            pane->grid.focus = focus;
            made.push_back(pane.get());
            return pane;
        }
        auto pane = std::make_unique<CountingPane>();
        made.push_back(pane.get());
        return pane;
    }
};

class FLHomeViewTest : public PageFrameFixture {
protected:
    void SetUp() override
    {
        PageFrameFixture::SetUp();
        // The frame takes the records of handle 7 for its local store's.
        frame.isLocal = [](const CommEventRecord* record) { return record && record->handle == 7; };
    }
    void TearDown() override
    {
        view.reset();
        PageFrameFixture::TearDown();
    }
    TestHomeView& Build(bool failSecond = false, bool tables = false, StockUserInfo* focus = nullptr)
    {
        view = std::make_unique<TestHomeView>();
        view->failSecond = failSecond;
        view->tables = tables;
        view->focus = focus;
        EXPECT_TRUE(view->createView(frame, plat::Rect{0, 0, 700, 600}, 77, nullptr));
        view->onInitialUpdate();
        return *view;
    }
    static CommEventRecord Answer(std::int32_t handle, const std::vector<std::uint8_t>& bytes)
    {
        CommEventRecord e;
        e.handle = handle;
        e.word4 = 4;
        e.data = bytes.data();
        e.received = std::int32_t(bytes.size());
        return e;
    }

    std::unique_ptr<TestHomeView> view;
};

TEST_F(FLHomeViewTest, TheFourPanesStandInTheirPlaces)
{
    TestHomeView& v = Build();
    ST_SplitterWnd* splitter = v.GetHomeSplitter();
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->controlId(), 0xE900u);
    ASSERT_EQ(v.made.size(), 4u);
    EXPECT_EQ(v.GetPane(0, 0), v.made[0]);
    EXPECT_EQ(v.GetPane(1, 0), v.made[1]);
    EXPECT_EQ(v.GetPane(0, 1), v.made[2]);
    EXPECT_EQ(v.GetPane(1, 1), v.made[3]);
    EXPECT_EQ(splitter->GetPaneAt(1, 1), v.made[3]);
    // The upper table passes its code to the upper chart; the lower one to the lower chart.
    EXPECT_EQ(v.made[0]->GetLinkedPages(), (std::vector<CViewCutPage*>{v.made[2]}));
    EXPECT_EQ(v.made[1]->GetLinkedPages(), (std::vector<CViewCutPage*>{v.made[3]}));
    EXPECT_EQ(v.made[0]->GetRequestPages(), (std::vector<CViewCutPage*>{v.made[2], v.made[1]}));
    EXPECT_EQ(v.GetState(), 0);
}

TEST_F(FLHomeViewTest, AFailedPaneLeavesThePageWithoutPanes)
{
    TestHomeView& v = Build(true);
    EXPECT_EQ(v.GetHomeSplitter(), nullptr);
    EXPECT_EQ(v.GetPane(0, 0), nullptr);
    const std::vector<std::uint8_t> bytes(24, 0);
    const CommEventRecord e = Answer(1, bytes);
    EXPECT_EQ(v.OnCommData(0, reinterpret_cast<plat::LParam>(&e)), 0);
    v.onTimer(flhome::kTimerRefreshLists);
    EXPECT_EQ(v.GetState(), 2);
}

TEST_F(FLHomeViewTest, TimerARefreshesTheListsAndOnlyANetworkAnswerStartsTheLowerTable)
{
    TestHomeView& v = Build();
    const std::vector<std::uint8_t> bytes(24, 0);
    const CommEventRecord network = Answer(1, bytes);
    const CommEventRecord local = Answer(7, bytes);
    // Before the refresh no answer starts anything.
    EXPECT_EQ(v.OnCommData(0, reinterpret_cast<plat::LParam>(&network)), -2);
    EXPECT_EQ(v.GetState(), 0);
    for (CountingPane* pane : v.made) EXPECT_EQ(pane->offered, 1);

    const int refreshes = frame.codeListRefreshes;
    v.onTimer(flhome::kTimerRefreshLists);
    EXPECT_EQ(frame.codeListRefreshes, refreshes + 1);
    EXPECT_EQ(v.GetState(), 2);

    v.OnCommData(0, reinterpret_cast<plat::LParam>(&local));
    EXPECT_EQ(v.GetState(), 2);
    // Not an answer packet: 0 and nothing offered.
    CommEventRecord closed;
    EXPECT_EQ(v.OnCommData(0, reinterpret_cast<plat::LParam>(&closed)), 0);
    EXPECT_EQ(v.made[0]->offered, 2);

    v.OnCommData(0, reinterpret_cast<plat::LParam>(&network));
    EXPECT_EQ(v.GetState(), 3);
    v.onTimer(flhome::kTimerOpenBlock);
    EXPECT_EQ(v.GetState(), 3);
}

TEST_F(FLHomeViewTest, ATypedCodeChangesNoPane)
{
    TestHomeView& v = Build();
    const int before = v.made[0]->GetCodeSelections();
    EXPECT_EQ(v.OnCodeSelected(13, Share(1), 0, 0), 0);
    for (CountingPane* pane : v.made) EXPECT_EQ(pane->GetCodeSelections(), 0);
    EXPECT_EQ(v.made[0]->GetCodeSelections(), before);
    EXPECT_NE(plat::ClassRegistry::create<plat::View>("CFLHomeView"), nullptr);
}

TEST_F(FLHomeViewTest, TheUpperTableListsBlockIndexesAndTheLowerOneTheFocusedBlock)
{
    TestHomeView& v = Build(false, true, Share(3));
    auto* upper = static_cast<TablePane*>(v.made[0]);
    auto* lower = static_cast<TablePane*>(v.made[1]);
    auto* upperChart = static_cast<TablePane*>(v.made[2]);
    ASSERT_EQ(upper->records.size(), 1u);
    EXPECT_EQ(upper->records[0].first, 272);
    EXPECT_EQ(upper->records[0].second, 0x140);
    EXPECT_EQ(upper->records[0].market, 0x110E);
    EXPECT_EQ(upper->grid.layouts, (std::vector<std::string>{"板块指数列分组"}));
    EXPECT_EQ(upper->table.GetGridRequestInfo()->market, 0x110E);
    EXPECT_EQ(v.GetUpperGrid(), &upper->grid);
    ASSERT_EQ(lower->records.size(), 1u);
    EXPECT_EQ(lower->records[0].first, 272);
    EXPECT_EQ(lower->records[0].second, 0x200);
    EXPECT_EQ(lower->records[0].GetName(), "600003");
    EXPECT_EQ(upper->grid.linkedTable, &lower->table);
    // The charts: kind 96, flags 0x30, the lower table's name kept.
    ASSERT_EQ(upperChart->records.size(), 1u);
    EXPECT_EQ(upperChart->records[0].first, 96);
    EXPECT_EQ(upperChart->records[0].second, 0x30);
    EXPECT_EQ(upperChart->records[0].GetName(), "600003");
    // The style bit is set only while the table objects are made.
    EXPECT_EQ(upper->TestViewStyle(kViewStyleSpecial), 0);
}

} // namespace fl_home_view_local
