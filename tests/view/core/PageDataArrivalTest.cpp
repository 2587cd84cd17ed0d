// Data arrival at the pages of a frame: each page once per record, composites, hosted tables,
// the info connection, hidden objects and dragged data.
#include "view/ViewCutPage.h"

#include "chart/figures/DrawTechKLine.h"
#include "chart/figures/TechAnalysisObj.h"
#include "chart/kline/CutTechAnalysis.h"
#include "chart/objects/DragObjManager.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "platform/ui/Input.h"
#include "platform/ui/TestSupport.h"
#include "view/core/OwnFormulaSupport.h"
#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "data/comm/CommDataManager.h"
#include "common/comm/CommLibraryAbi.h"
#include "frame/FrameTestSupport.h"
#include "view/KtSplitViewBase.h"
#include "view/TableBaseWnd.h"
#include "view/ViewRight.h"
#include "view/core/PageTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace pagedataarrivaltest_local {

using namespace frametest;
using pagetest::ProbeObject;

constexpr std::int32_t kInfoHandle = 0x3303;

class CountingTable : public CTableBaseWnd {
public:
    int OnCommData(int code, const CommEventRecord* record) override { return ++taken, 7; }
    int taken = 0;
};

// A pane that records what dragged data it is given.
class DropPane : public CCutPane {
public:
    int AddObject(int first, std::intptr_t second) override
    {
        calls.emplace_back(first, second);
        // Other codes come as the drop record the chart panes read.
        if (first != 0x1000 && first != 0x101A && first != 0x1016 && first != 0x1018) {
            const auto* wrapped = reinterpret_cast<const DropItem*>(second);
            wrappedKind = wrapped->kind;
            wrappedSource = wrapped->source;
            wrappedData = wrapped->data;
        }
        return 9;
    }
    std::vector<std::pair<int, std::intptr_t>> calls;
    std::intptr_t wrappedKind = -1;
    void* wrappedSource = this;
    void* wrappedData = nullptr;
};

class DataArrival : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        frame = Open("data", plat::Rect{0, 0, 1100, 800});
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        RemoveInfoConnection();
        FrameTest::TearDown();
    }
    void AddInfoConnection()
    {
        auto owner = std::make_unique<CommThreadData>(&GetCommDataManager(), 0, 3, 0);
        owner->connection = std::make_unique<CommConnection>();
        owner->connection->handle = kInfoHandle;
        GetCommDataManager().owners.push_back(std::move(owner));
    }
    void RemoveInfoConnection()
    {
        auto& owners = GetCommDataManager().owners;
        std::erase_if(owners, [](const auto& o) { return o->connection && o->connection->handle == kInfoHandle; });
    }
    template <class Page = pagetest::ProbePage>
    std::unique_ptr<Page> MakePage(plat::Window& parent, std::uint32_t id, plat::Rect rect = {0, 0, 300, 200})
    {
        auto page = std::make_unique<Page>();
        EXPECT_TRUE(page->createView(parent, rect, id, nullptr));
        return page;
    }
    static plat::LParam Send(CViewCutPage& page, const CommEventRecord* record)
    {
        return page.send(plat::registerMessage("OST Comm Data"), 0, reinterpret_cast<plat::LParam>(record));
    }
    CKtChildFrame* frame = nullptr;
    ProbeObject centreProbe, rightProbe;
};

} // namespace pagedataarrivaltest_local
using namespace pagedataarrivaltest_local;

TEST_F(DataArrival, OneRecordReachesEveryProbeOfTheFrameExactlyOnce)
{
    // A composite page in a split unit, a linked page and a sub-page, all in one frame.
    auto unit = MakePage<CKtSplitViewBase>(*frame, plat::AFX_IDW_PANE_FIRST, plat::Rect{0, 0, 1000, 600});
    auto composite = MakePage(*unit, 1, plat::Rect{0, 0, 1000, 600});
    formula::FormulaParamInfo code;
    code.first = 96;
    code.market = 0x1101;
    std::memcpy(code.code, "600000", 6);
    composite->SetCurrentCode(&code);
    composite->SetViewKind(kViewKindStockTrend);
    composite->onInitialUpdate();
    ASSERT_NE(composite->GetCenterView(), nullptr);
    ASSERT_NE(composite->GetRightView(), nullptr);
    pagetest::ArmView(*composite->GetCenterView(), centreProbe);
    pagetest::ArmView(*composite->GetRightView(), rightProbe);
    composite->Arm();
    auto linked = MakePage(*frame, plat::AFX_IDW_PANE_FIRST + 1);
    auto sub = MakePage(*frame, plat::AFX_IDW_PANE_FIRST + 2);
    linked->Arm();
    sub->Arm();
    composite->SetLinkedPage(linked.get());
    composite->AddSubPage(sub.get());
    // The frame's array holds the composite's views, the linked page and the sub-page too.
    ASSERT_GE(frame->GetSplitViews()->size(), 5u);

    CommEventRecord record;
    record.handle = 1;
    EXPECT_EQ(Send(*composite, &record), -2);
    EXPECT_EQ(centreProbe.received, 1);
    EXPECT_EQ(rightProbe.received, 1);
    EXPECT_EQ(linked->probe.received, 1);
    EXPECT_EQ(sub->probe.received, 1);
    EXPECT_EQ(composite->probe.received, 0) << "a composite gives its records to its views";

    // The next record is a new arrival.
    EXPECT_EQ(Send(*linked, &record), -2);
    EXPECT_EQ(centreProbe.received, 2);
    EXPECT_EQ(linked->probe.received, 2);
    EXPECT_EQ(sub->probe.received, 2);
}

namespace pagedataarrivaltest_local {
// While it takes the first record it hands it on to another page of its frame and delivers a
// second record, as a page that forwards answers or starts a delivery would.
class RelayPage : public pagetest::ProbePage {
public:
    int OnAcceptData(int code, const CommEventRecord* record) override
    {
        const int taken = CViewCutPage::OnAcceptData(code, record);
        if (record == first && !relayed) {
            relayed = true;
            const plat::MsgId msg = plat::registerMessage("OST Comm Data");
            sameTo->send(msg, 0, reinterpret_cast<plat::LParam>(record));
            otherTo->send(msg, 0, reinterpret_cast<plat::LParam>(second));
            arrivalAfterInner = GetPageFrame()->GetPageArrival();
        }
        return taken;
    }
    const CommEventRecord* first = nullptr;
    const CommEventRecord* second = nullptr;
    CViewCutPage* sameTo = nullptr;
    CViewCutPage* otherTo = nullptr;
    bool relayed = false;
    const PageArrival* arrivalAfterInner = nullptr;
};
} // namespace pagedataarrivaltest_local

TEST_F(DataArrival, ANestedDeliveryJoinsItsRecordsArrivalAndAnotherRecordGetsItsOwn)
{
    auto relay = MakePage<RelayPage>(*frame, plat::AFX_IDW_PANE_FIRST);
    auto b = MakePage(*frame, plat::AFX_IDW_PANE_FIRST + 1);
    auto c = MakePage(*frame, plat::AFX_IDW_PANE_FIRST + 2);
    relay->Arm();
    b->Arm();
    c->Arm();
    CommEventRecord first, second;
    first.handle = second.handle = 1;
    relay->first = &first;
    relay->second = &second;
    relay->sameTo = b.get();
    relay->otherTo = c.get();
    ASSERT_EQ(frame->GetPageArrival(), nullptr);

    EXPECT_EQ(Send(*relay, &first), -2);
    ASSERT_TRUE(relay->relayed);
    // Each page took each record once: the first record handed on inside its own arrival
    // reached nobody twice, the second one had an arrival of its own.
    for (pagetest::ProbePage* page : {static_cast<pagetest::ProbePage*>(relay.get()), b.get(), c.get()})
        EXPECT_EQ(page->probe.received, 2);
    ASSERT_NE(relay->arrivalAfterInner, nullptr) << "the outer arrival is back after the inner one";
    EXPECT_EQ(relay->arrivalAfterInner->record, &first);
    EXPECT_EQ(frame->GetPageArrival(), nullptr) << "the arrival ends with its delivery";

    // Outside a delivery a page takes each offer.
    EXPECT_EQ(b->OnAcceptData(0, &first), -2);
    EXPECT_EQ(b->OnAcceptData(0, &first), -2);
    EXPECT_EQ(b->probe.received, 4);
}

TEST_F(DataArrival, AHostedTableTakesEveryRecordButInfoReplies)
{
    AddInfoConnection();
    auto page = MakePage(*frame, plat::AFX_IDW_PANE_FIRST);
    page->Arm();
    CountingTable table;
    ASSERT_TRUE(table.createChild(*page, plat::Rect{0, 0, 100, 100}, 101, plat::WS_CHILD | plat::WS_VISIBLE));
    page->SetHostedTable(&table);
    ASSERT_TRUE(page->HasHostedTable());
    CommEventRecord quote;
    quote.handle = 1;
    EXPECT_EQ(page->OnAcceptData(0, &quote), 7);
    EXPECT_EQ(table.taken, 1);
    EXPECT_EQ(page->probe.received, 0);

    CommEventRecord info;
    info.handle = kInfoHandle;
    info.word4 = 4;
    EXPECT_EQ(page->OnAcceptData(0, &info), 0);
    EXPECT_EQ(table.taken, 1);
    EXPECT_EQ(page->probe.notified, 1);
    info.word4 = 2;
    EXPECT_EQ(page->OnAcceptData(0, &info), 0);
    EXPECT_EQ(page->probe.notified, 1) << "other info records reach nothing";
    EXPECT_EQ(page->probe.received, 0);

    // A closed info connection (handle 0) takes no record of handle 0.
    GetCommDataManager().GetConnection(3)->handle = 0;
    CommEventRecord unnamed;
    EXPECT_EQ(page->OnAcceptData(0, &unnamed), 7);
    EXPECT_EQ(table.taken, 2);
    GetCommDataManager().GetConnection(3)->handle = kInfoHandle;

    // A table that is gone is no hosted table.
    table.destroy();
    EXPECT_FALSE(page->HasHostedTable());
    EXPECT_EQ(page->GetHostedTable(), nullptr);
    EXPECT_EQ(page->OnAcceptData(0, &quote), -2);
    EXPECT_EQ(page->probe.received, 1);
}

TEST_F(DataArrival, HiddenObjectsAndNullRecordsGetNothing)
{
    auto page = MakePage(*frame, plat::AFX_IDW_PANE_FIRST);
    page->Arm();
    page->probe.SetVisibleFlag(false);
    CommEventRecord record;
    EXPECT_EQ(page->OnAcceptData(0, &record), -2);
    EXPECT_EQ(page->probe.received, 0);
    page->probe.SetVisibleFlag(true);
    EXPECT_EQ(page->OnAcceptData(0, nullptr), -2);
    EXPECT_EQ(page->probe.received, 0);
    EXPECT_EQ(page->OnAcceptData(0, &record), -2);
    EXPECT_EQ(page->probe.received, 1);
}

TEST_F(DataArrival, AFailingObjectIsLoggedAndTheFrameGoesOn)
{
    auto page = MakePage(*frame, plat::AFX_IDW_PANE_FIRST);
    auto other = MakePage(*frame, plat::AFX_IDW_PANE_FIRST + 1);
    page->Arm();
    other->Arm();
    page->probe.throwOnData = true;
    // An earlier test may hold the log open under its own program folder.
    CloseRunLog();
    CommEventRecord record;
    EXPECT_EQ(Send(*page, &record), -2);
    EXPECT_EQ(other->probe.received, 1) << "the next page still gets the record";
    CloseRunLog();
    std::ifstream log(GetUserDataPath(kFolderSetting) + "runlog.dat", std::ios::binary);
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("CViewCutPage::OnAcceptData  GetLastError "), std::string::npos);
}

TEST_F(DataArrival, DraggedDataGoesToTheActivePagesPane)
{
    auto page = MakePage(*frame, plat::AFX_IDW_PANE_FIRST);
    page->SetOwnPane(ViewPane::ShSzIndex, std::make_unique<DropPane>());
    page->SetCurrentPane(page->GetOwnPane(ViewPane::ShSzIndex));
    auto* pane = static_cast<DropPane*>(page->GetCurrentPane());
    const plat::MsgId drag = plat::registerMessage("Compile Drag Data");
    int data = 0;
    const auto l = reinterpret_cast<plat::LParam>(&data);

    // Neither active nor owned: nothing.
    EXPECT_EQ(page->send(drag, 0x1009, l), 0);
    EXPECT_TRUE(pane->calls.empty());

    frame->SetFocusView(page.get());
    EXPECT_EQ(page->send(drag, 0x1009, l), 0);
    EXPECT_EQ(page->send(drag, 0x101B, l), 0);
    EXPECT_EQ(page->send(drag, 0x1016, l), 9);
    EXPECT_EQ(page->send(drag, 0x1011, l), 0);
    ASSERT_EQ(pane->calls.size(), 3u);
    EXPECT_EQ(pane->calls[0], (std::pair<int, std::intptr_t>{0x1000, l}));
    EXPECT_EQ(pane->calls[1], (std::pair<int, std::intptr_t>{0x101A, l}));
    EXPECT_EQ(pane->calls[2].first, 0x1016);
    EXPECT_EQ(page->send(drag, 0x2222, l), 9);
    EXPECT_EQ(pane->calls.back().first, 0x2222);
    EXPECT_EQ(pane->wrappedKind, 14);
    EXPECT_EQ(pane->wrappedSource, nullptr);
    EXPECT_EQ(pane->wrappedData, &data);

    // No data refreshes the page.
    const int refreshed = page->GetRefreshCount();
    EXPECT_EQ(page->send(drag, 0x1009, 0), 0);
    EXPECT_EQ(page->GetRefreshCount(), refreshed + 1);
    EXPECT_EQ(pane->calls.size(), 4u);
}

TEST_F(DataArrival, AFormulaPickedForAChartOpensItsSubChartOrMarksTheMainChart)
{
    CPublicData* data = GetPublicData();
    if (!data->GetVarMap1()) BuildSharedObjectTable(data, {});
    ASSERT_NE(data->GetVarMap1(), nullptr);
    // A user indicator (kind 1) and a trading system (kind 4), as the formula browser hands them:
    // an indicator takes the selected sub-chart's place, or a sub-chart of its own while Ctrl
    // is held; a trading system joins the main chart.
    struct Case {
        const char* name;
        std::uint8_t kind;
        plat::WParam code;
        bool ctrl;
        bool ownPane;
    } cases[] = {{"MYIND", 1, 0x1003, false, false},
                 {"MYIND", 1, 0x1004, false, false},
                 {"MYIND", 1, 0x1003, true, true},
                 {"MYSYS", 4, 0x1003, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " code " + std::to_string(c.code) + (c.ctrl ? " with Ctrl" : ""));
        ownformula::OwnFormula formula(c.name, c.kind);
        ownformula::OwnValue entry(&formula);
        data->GetVarMap1()->SetAt(FormulaTypedName(&formula), &entry);
        auto page = MakePage(*frame, plat::AFX_IDW_PANE_FIRST);
        frame->SetFocusView(page.get());
        auto made = std::make_unique<CCutTechAnalysis>(plat::Rect{0, 0, 400, 300}, page.get(), nullptr, 2, 6, 0, 0,
                                                       nullptr);
        CCutTechAnalysis* tech = made.get();
        page->SetOwnPane(ViewPane::TechAnalysis, std::move(made));
        page->SetCurrentPane(tech);
        const std::size_t panes = tech->GetPanes().size();
        if (c.ctrl)
            plat::test::injectKey(*page, plat::WM_KEYDOWN, plat::VK_CONTROL, plat::MK_CONTROL);
        page->send(plat::registerMessage("Compile Drag Data"), c.code, reinterpret_cast<plat::LParam>(&formula));
        if (c.ctrl)
            plat::test::injectKey(*page, plat::WM_KEYUP, plat::VK_CONTROL, 0);
        int shown = 0;
        for (CDrawTechKLine* figure : tech->Figures())
            if (CTechAnalysisObj* object = figure->GetTechAnalysisObj(); object && object->GetExpression() == &formula)
                ++shown;
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(tech->GetPanes().size(), c.ownPane ? panes + 1 : panes);
        if (c.kind == 4) {
            EXPECT_TRUE(tech->GetPanes().front()->GetObjCount() > 1) << "the main chart holds the system";
        }
        page.reset();
        data->GetVarMap1()->RemoveKey(FormulaTypedName(&formula));
    }
}

namespace pagedataarrivaltest_local {
class TitledTable : public CountingTable {
public:
    int RefreshPrices(double factor) override { return lastFactor = factor, 3; }
    std::string GetTableTitle() const override { return "沪深A股"; }
    double lastFactor = 0;
};
} // namespace pagedataarrivaltest_local

TEST_F(DataArrival, ALiveHostedTableGivesTheTitleAndTakesTheExchangeRate)
{
    auto page = MakePage(*frame, plat::AFX_IDW_PANE_FIRST);
    EXPECT_EQ(page->ApplyExchangeRate(1.5), 0) << "no table";
    TitledTable table;
    ASSERT_TRUE(table.createChild(*page, plat::Rect{0, 0, 100, 100}, 101, plat::WS_CHILD | plat::WS_VISIBLE));
    page->SetHostedTable(&table);
    page->Arm();
    EXPECT_EQ(page->GetTitleText(), "沪深A股");
    EXPECT_EQ(page->ApplyExchangeRate(1.5), 3);
    EXPECT_EQ(table.lastFactor, 1.5);
    EXPECT_EQ(page->GetCurrentCode(), table.GetGridRequestInfo()) << "the table's request is the page's code";
    // A table whose parent is another window is not the page's.
    TitledTable stray;
    ASSERT_TRUE(stray.createChild(*frame, plat::Rect{0, 0, 100, 100}, 102, plat::WS_CHILD));
    page->SetHostedTable(&stray);
    EXPECT_FALSE(page->HasHostedTable());
    EXPECT_EQ(page->ApplyExchangeRate(2.0), 0);
}

TEST_F(DataArrival, AnInfoReplyAlsoReachesTheMainFigureOfTheLinkTarget)
{
    AddInfoConnection();
    auto page = MakePage(*frame, plat::AFX_IDW_PANE_FIRST);
    page->Arm();
    auto right = MakePage<CViewRight>(*frame, plat::AFX_IDW_PANE_FIRST + 1);
    auto manager = std::make_unique<ProbeObject>();
    ProbeObject* figure = manager.get();
    right->SetRightManager(std::move(manager));
    EXPECT_EQ(right->GetLinkTarget(), right.get()) << "the right-hand view works with itself";
    page->SetLinkedPage(right.get());
    CommEventRecord info;
    info.handle = kInfoHandle;
    info.word4 = 4;
    EXPECT_EQ(page->OnAcceptData(0, &info), 0);
    EXPECT_EQ(page->probe.notified, 1);
    EXPECT_EQ(figure->notified, 1);
    EXPECT_EQ(figure->received, 0);
    // The right view itself does not notify its own figure through its link.
    right->SetLinkedPage(nullptr);
    page->SetLinkedPage(nullptr);
    EXPECT_EQ(right->OnAcceptData(0, &info), 0);
    EXPECT_EQ(figure->notified, 1);
}
