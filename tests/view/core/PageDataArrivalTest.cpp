// Data arrival at the pages of a frame: each page hears its frame's answers once, composites,
// hosted tables, the info connection, hidden objects and dragged data.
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
#include "host/AnswerBus.h"
#include "chart/objects/KtRequest.h"
#include "quote/KtGridTable.h"
#include "view/KtSplitViewBase.h"
#include "view/TableBaseWnd.h"
#include "view/ViewRight.h"
#include "view/pages/GridTableTreeDisplay.h"
#include "view/core/PageTestSupport.h"
#include "view/core/ST_SplitterWnd.h"
#include "frame/bars/DialogBarBaseEx.h"
#include "frame/bars/OstSplitViewInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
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
    ASSERT_NE(composite->Composite().Center(), nullptr);
    ASSERT_NE(composite->Composite().Right(), nullptr);
    pagetest::ArmView(*composite->Composite().Center(), centreProbe);
    pagetest::ArmView(*composite->Composite().Right(), rightProbe);
    composite->Arm();
    auto linked = MakePage(*frame, plat::AFX_IDW_PANE_FIRST + 1);
    auto sub = MakePage(*frame, plat::AFX_IDW_PANE_FIRST + 2);
    linked->Arm();
    sub->Arm();
    composite->Links().Link(linked.get());
    composite->Links().AddSub(sub.get());
    // The frame's array holds the composite's views, the linked page and the sub-page too.
    ASSERT_GE(frame->GetSplitViews()->size(), 5u);

    CommEventRecord record;
    record.handle = 1;
    frame->Session().DeliverDataEvent(record);
    EXPECT_EQ(centreProbe.received, 1);
    EXPECT_EQ(rightProbe.received, 1);
    EXPECT_EQ(linked->probe.received, 1);
    EXPECT_EQ(sub->probe.received, 1);
    EXPECT_EQ(composite->probe.received, 0) << "a composite's views take its records";

    // The next record is taken again by each.
    frame->Session().DeliverDataEvent(record);
    EXPECT_EQ(centreProbe.received, 2);
    EXPECT_EQ(linked->probe.received, 2);
    EXPECT_EQ(sub->probe.received, 2);

    // Offered straight to the composite (not from the bus) it still goes to its views.
    EXPECT_EQ(composite->OnAcceptData(0, &record), 0);
    EXPECT_EQ(centreProbe.received, 3);
    EXPECT_EQ(rightProbe.received, 3);
}

namespace pagedataarrivaltest_local {
// A page that reads only one answer type, as the ranking pages do.
class TypedPage : public pagetest::ProbePage {
public:
    std::vector<std::uint16_t> AnswerTypes() const override { return {0x0201}; }
};

// A page whose reading runs a step of the test first (closing another page, handing the
// answer on), then reads as any page.
class StepPage : public pagetest::ProbePage {
public:
    int TakeAnswer(const CommEventRecord& record) override
    {
        ++heard;
        if (step) step(record);
        return CViewCutPage::TakeAnswer(record);
    }
    std::function<void(const CommEventRecord&)> step;
    int heard = 0;
};

CommEventRecord TypedRecord(std::uint8_t (&bytes)[4], std::uint16_t type)
{
    bytes[0] = std::uint8_t(type & 0xFF);
    bytes[1] = std::uint8_t(type >> 8);
    CommEventRecord record;
    record.handle = 1;
    record.data = bytes;
    record.total = record.received = 4;
    return record;
}
} // namespace pagedataarrivaltest_local

TEST_F(DataArrival, EveryShapeOfPageTakesItsFramesAnswerOnceAndNoneOfAnotherFrame)
{
    // One frame with a page of every shape: the first view, another page, a composite in a
    // split unit (its centre and right views), a page in a second unit, a linked page, a
    // sub-page, a linked page outside every frame and a page reading one type only.
    auto first = MakePage(*frame, plat::AFX_IDW_PANE_FIRST);
    auto other = MakePage(*frame, plat::AFX_IDW_PANE_FIRST + 1);
    auto unit = MakePage<CKtSplitViewBase>(*frame, plat::AFX_IDW_PANE_FIRST + 2, plat::Rect{0, 0, 1000, 600});
    auto composite = MakePage(*unit, 1, plat::Rect{0, 0, 1000, 600});
    formula::FormulaParamInfo code;
    code.first = 96;
    code.market = 0x1101;
    std::memcpy(code.code, "600000", 6);
    composite->SetCurrentCode(&code);
    composite->SetViewKind(kViewKindStockTrend);
    composite->onInitialUpdate();
    ASSERT_NE(composite->Composite().Center(), nullptr);
    ASSERT_NE(composite->Composite().Right(), nullptr);
    pagetest::ArmView(*composite->Composite().Center(), centreProbe);
    pagetest::ArmView(*composite->Composite().Right(), rightProbe);
    auto innerUnit = MakePage<CKtSplitViewBase>(*frame, plat::AFX_IDW_PANE_FIRST + 3);
    auto inner = MakePage(*innerUnit, 1);
    innerUnit->SetInnerView(inner.get());
    auto linked = MakePage(*frame, plat::AFX_IDW_PANE_FIRST + 4);
    auto sub = MakePage(*frame, plat::AFX_IDW_PANE_FIRST + 5);
    auto outside = MakePage(main, 0x7001);
    auto typed = MakePage<TypedPage>(*frame, plat::AFX_IDW_PANE_FIRST + 6);
    ASSERT_FALSE(outside->Answers().Active()) << "a page outside every frame hears nothing by itself";
    composite->Links().Link(linked.get());
    composite->Links().AddSub(sub.get());
    other->Links().Link(outside.get());
    EXPECT_EQ(outside->Answers().From(), frame->id()) << "it hears the frame of the page it follows";
    // The same shapes in another frame hear only their own frame.
    CKtChildFrame* second = Open("second", plat::Rect{0, 0, 600, 400});
    ASSERT_NE(second, nullptr);
    auto stranger = MakePage(*second, plat::AFX_IDW_PANE_FIRST);
    for (pagetest::ProbePage* page :
         {first.get(), other.get(), composite.get(), inner.get(), linked.get(), sub.get(), outside.get(),
          static_cast<pagetest::ProbePage*>(typed.get()), stranger.get()})
        page->Arm();

    std::uint8_t bytes[4] = {};
    const CommEventRecord answer = TypedRecord(bytes, 0x0201);
    frame->Session().DeliverDataEvent(answer);
    frame->Session().DeliverDataEvent(answer);
    struct Case {
        const char* shape;
        const pagetest::ProbeObject* probe;
        int expected;
    } cases[] = {{"first view", &first->probe, 2},
                 {"another page", &other->probe, 2},
                 {"composite (its views take it)", &composite->probe, 0},
                 {"composite's centre", &centreProbe, 2},
                 {"composite's right", &rightProbe, 2},
                 {"a unit's inner view", &inner->probe, 2},
                 {"linked page", &linked->probe, 2},
                 {"sub-page", &sub->probe, 2},
                 {"linked page outside every frame", &outside->probe, 2},
                 {"page reading the type", &typed->probe, 2},
                 {"page of another frame", &stranger->probe, 0}};
    for (const Case& c : cases) EXPECT_EQ(c.probe->received, c.expected) << c.shape;

    // Another type passes the typed page by; the other frame's answer reaches its page alone.
    const CommEventRecord untyped = TypedRecord(bytes, 0x0300);
    frame->Session().DeliverDataEvent(untyped);
    EXPECT_EQ(typed->probe.received, 2);
    EXPECT_EQ(first->probe.received, 3);
    second->Session().DeliverDataEvent(answer);
    EXPECT_EQ(stranger->probe.received, 1);
    EXPECT_EQ(first->probe.received, 3);
    EXPECT_EQ(outside->probe.received, 3);
}

namespace pagedataarrivaltest_local {
// A composite's left list that counts what it takes, of every type.
class CountingTree : public CGridTableTreeDisplay {
public:
    std::vector<std::uint16_t> AnswerTypes() const override { return {}; }
    int OnAcceptData(int, const CommEventRecord*) override { return ++taken, 0; }
    int taken = 0;
};

class CompositeProbe : public pagetest::ProbePage {
public:
    std::unique_ptr<CGridTableTreeDisplay> MakeCompositeList() override
    {
        auto tree = std::make_unique<CountingTree>();
        list = tree.get();
        return tree;
    }
    CountingTree* list = nullptr;
};
} // namespace pagedataarrivaltest_local

// A page hands the answer it takes from the bus only to the views and pages that do not hear
// that frame's answers themselves: each takes it once, whether it hears it or is handed it.
TEST_F(DataArrival, EveryViewTakesAnAnswerOnceWhetherItHearsTheFrameOrIsHandedTheAnswer)
{
    formula::FormulaParamInfo code;
    code.first = 96;
    code.market = 0x1101;
    std::memcpy(code.code, "600000", 6);
    const auto composite = [&](plat::Window& parent, std::uint32_t id) {
        auto page = MakePage<CompositeProbe>(parent, id, plat::Rect{0, 0, 1000, 600});
        page->SetCurrentCode(&code);
        page->SetViewKind(kViewKindStockTrend);
        page->onInitialUpdate();
        return page;
    };
    // A composite in a split unit of the frame: its views hear the frame themselves.
    auto unit = MakePage<CKtSplitViewBase>(*frame, plat::AFX_IDW_PANE_FIRST, plat::Rect{0, 0, 1000, 600});
    auto inside = composite(*unit, 1);
    // A composite outside every frame that follows a page of the frame: it hears the frame by
    // the link, its views hear nothing themselves.
    auto leader = MakePage(*frame, plat::AFX_IDW_PANE_FIRST + 1);
    auto outsideUnit = MakePage<CKtSplitViewBase>(main, 0x7001, plat::Rect{0, 0, 1000, 600});
    auto outside = composite(*outsideUnit, 1);
    leader->Links().Link(outside.get());
    ProbeObject views[4];
    for (CompositeProbe* page : {inside.get(), outside.get()}) {
        ASSERT_NE(page->Composite().Center(), nullptr);
        ASSERT_NE(page->Composite().Right(), nullptr);
        ASSERT_NE(page->list, nullptr);
    }
    ASSERT_TRUE(outside->Answers().Active());
    ASSERT_FALSE(outside->Composite().Center()->Answers().Active());
    pagetest::ArmView(*inside->Composite().Center(), views[0]);
    pagetest::ArmView(*inside->Composite().Right(), views[1]);
    pagetest::ArmView(*outside->Composite().Center(), views[2]);
    pagetest::ArmView(*outside->Composite().Right(), views[3]);
    leader->Arm();

    CommEventRecord record;
    record.handle = 1;
    frame->Session().DeliverDataEvent(record);
    struct Case {
        const char* view;
        int taken;
    } cases[] = {{"centre of the composite in the frame", views[0].received},
                 {"right of the composite in the frame", views[1].received},
                 {"left list of the composite in the frame", inside->list->taken},
                 {"centre of the composite outside every frame", views[2].received},
                 {"right of the composite outside every frame", views[3].received},
                 {"left list of the composite outside every frame", outside->list->taken},
                 {"the page the outside composite follows", leader->probe.received}};
    for (const Case& c : cases) EXPECT_EQ(c.taken, 1) << c.view;
}

// A record that reaches a view by message or through a link, beside the view's own subscription:
// each view takes the frame's answer once, however many roads lead to it.
TEST_F(DataArrival, EveryViewTakesARecordOnceThoughItIsSentOnByMessageOrThroughALink)
{
    // A page of a second frame that is handed this frame's answers by message (as the replay
    // window hands its panes the other frames' answers), with a linked page and a sub-page of
    // this frame; a splitter of this frame with two pages as its panes, sent the answer too;
    // the page of this frame's information bar.
    CKtChildFrame* second = Open("second", plat::Rect{0, 0, 600, 400});
    ASSERT_NE(second, nullptr);
    auto handed = MakePage(*second, plat::AFX_IDW_PANE_FIRST);
    auto linked = MakePage(*frame, plat::AFX_IDW_PANE_FIRST);
    auto sub = MakePage(*frame, plat::AFX_IDW_PANE_FIRST + 1);
    handed->Links().Link(linked.get());
    handed->Links().AddSub(sub.get());
    ST_SplitterWnd split;
    ASSERT_TRUE(split.createStatic(*frame, 1, 2));
    auto leftPane = MakePage(split, split.idFromRowCol(0, 0));
    auto rightPane = MakePage(split, split.idFromRowCol(0, 1));
    ProbeObject infoProbe;
    CDialogBarBaseEx bar;
    ASSERT_TRUE(bar.Create(frame, CDialogBarBaseEx::kTemplateId, 0x8230, 4097));
    ASSERT_NE(bar.GetInfoPage(), nullptr);
    frame->GetBarMap()[kBarTypeInfoBar] = &bar;
    pagetest::ArmView(*bar.GetInfoPage(), infoProbe);
    for (pagetest::ProbePage* page : {handed.get(), linked.get(), sub.get(), leftPane.get(), rightPane.get()})
        page->Arm();
    const plat::MsgId commData = plat::registerMessage("OST Comm Data");
    host::AnswerFilter fromFrame;
    fromFrame.source = frame->id();
    const host::AnswerSubscription sender =
        host::Answers().Subscribe(host::AnswerBand::Replay, std::move(fromFrame), [&](const host::Answer& answer) {
            handed->send(commData, 0, reinterpret_cast<plat::LParam>(answer.record));
            split.send(commData, 0, reinterpret_cast<plat::LParam>(answer.record));
        });

    CommEventRecord record;
    record.handle = 1;
    frame->Session().DeliverDataEvent(record);
    struct Case {
        const char* view;
        int taken;
    } cases[] = {{"page of another frame sent the answer", handed->probe.received},
                 {"its linked page, hearing this frame", linked->probe.received},
                 {"its sub-page, hearing this frame", sub->probe.received},
                 {"left pane of the splitter sent the answer", leftPane->probe.received},
                 {"right pane of the splitter sent the answer", rightPane->probe.received},
                 {"page of the information bar", infoProbe.received}};
    for (const Case& c : cases) EXPECT_EQ(c.taken, 1) << c.view;
    frame->GetBarMap().erase(kBarTypeInfoBar);
    bar.destroy();
    split.destroy();
}

namespace pagedataarrivaltest_local {
// A panel manager that passes a notice on to its figure, as the right-hand panel's manager does
// to its panes; the figure is one of its view's objects as well.
struct PanelManager : CKtDrawObj {
    explicit PanelManager(ProbeObject& shown) : figure(shown) {}
    void OnDataNotify(const CommEventRecord* record, PaneHost* view) override { figure.OnDataNotify(record, view); }
    ProbeObject& figure;
};
} // namespace pagedataarrivaltest_local

// A page and the right-hand view it is linked with both hear the frame: each panel figure decodes
// an info reply once, not once more from the other view.
TEST_F(DataArrival, AnInfoReplyReachesThePanelFiguresOfAPageAndItsRightViewOnce)
{
    AddInfoConnection();
    ProbeObject panelFigure;
    auto page = MakePage(*frame, plat::AFX_IDW_PANE_FIRST);
    auto right = MakePage<CViewRight>(*frame, plat::AFX_IDW_PANE_FIRST + 1);
    page->Arm();
    pagetest::ArmView(*right, panelFigure);
    page->Panes().SetRightManager(std::make_unique<PanelManager>(page->probe));
    right->Panes().SetRightManager(std::make_unique<PanelManager>(panelFigure));
    page->Links().Link(right.get());
    ASSERT_TRUE(right->Answers().Active());

    CommEventRecord info;
    info.handle = kInfoHandle;
    info.word4 = 4;
    frame->Session().DeliverDataEvent(info);
    struct Case {
        const char* figure;
        const ProbeObject* probe;
        int notified;
    } heard[] = {{"the page's panel figure", &page->probe, 1}, {"the right view's panel figure", &panelFigure, 1}};
    for (const Case& c : heard) EXPECT_EQ(c.probe->notified, c.notified) << c.figure;

    // Handed to the page outside a publish, the reply reaches the right view's panel through the link.
    EXPECT_EQ(page->OnAcceptData(0, &info), 0);
    EXPECT_EQ(page->probe.notified, 2);
    EXPECT_EQ(panelFigure.notified, 2);
}

TEST_F(DataArrival, APageClosedByAnEarlierPagesReadingIsNotCalledAndItsSubscriptionEndsWithIt)
{
    const std::size_t before = host::Answers().SubscriberCount();
    auto closer = MakePage<StepPage>(*frame, plat::AFX_IDW_PANE_FIRST);
    auto victim = MakePage<StepPage>(*frame, plat::AFX_IDW_PANE_FIRST + 1);
    auto last = MakePage<StepPage>(*frame, plat::AFX_IDW_PANE_FIRST + 2);
    EXPECT_EQ(host::Answers().SubscriberCount(), before + 3);
    closer->step = [&](const CommEventRecord&) { victim.reset(); };
    CommEventRecord record;
    record.handle = 1;
    frame->Session().DeliverDataEvent(record);
    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(closer->heard, 1);
    EXPECT_EQ(last->heard, 1) << "the pages after the closed one still take the answer";
    EXPECT_EQ(host::Answers().SubscriberCount(), before + 2);

    // A page whose window is gone hears nothing more, though the object lives on.
    closer->step = nullptr;
    last->destroy();
    EXPECT_FALSE(last->Answers().Active());
    frame->Session().DeliverDataEvent(record);
    EXPECT_EQ(closer->heard, 2);
    EXPECT_EQ(last->heard, 1);
    last.reset();
    closer.reset();
    EXPECT_EQ(host::Answers().SubscriberCount(), before);
}

TEST_F(DataArrival, AnAnswerHandedOnByAPageIsTakenOnceAndARecordSentToAPageIsThePagesAlone)
{
    // A page that hands the bus's answer on to pages as it reads hands nothing to a page that
    // hears the bus itself; one outside every frame or of another frame takes what it is handed.
    auto relay = MakePage<StepPage>(*frame, plat::AFX_IDW_PANE_FIRST);
    auto hearing = MakePage(*frame, plat::AFX_IDW_PANE_FIRST + 1);
    auto outside = MakePage(main, 0x7001);
    CKtChildFrame* second = Open("second", plat::Rect{0, 0, 600, 400});
    ASSERT_NE(second, nullptr);
    auto stranger = MakePage(*second, plat::AFX_IDW_PANE_FIRST);
    relay->step = [&](const CommEventRecord& record) {
        for (CViewCutPage* page : {hearing.get(), outside.get(), stranger.get()})
            if (!relay->Answers().HearsItself(page)) page->OnAcceptData(0, &record);
    };
    for (pagetest::ProbePage* page :
         {static_cast<pagetest::ProbePage*>(relay.get()), hearing.get(), outside.get(), stranger.get()})
        page->Arm();
    CommEventRecord record;
    record.handle = 1;
    frame->Session().DeliverDataEvent(record);
    EXPECT_EQ(relay->probe.received, 1);
    EXPECT_EQ(hearing->probe.received, 1);
    EXPECT_EQ(outside->probe.received, 1);
    EXPECT_EQ(stranger->probe.received, 1);

    // Outside a publish a page takes each offer.
    EXPECT_FALSE(relay->Answers().HearsItself(hearing.get()));
    EXPECT_EQ(hearing->OnAcceptData(0, &record), -2);
    EXPECT_EQ(hearing->probe.received, 2);

    // "OST Comm Data" sent to a page (a replay pane, a left list) reaches the page once; its
    // linked page, its sub-pages and the frame's other pages are not offered it.
    relay->step = nullptr;
    auto linked = MakePage(*frame, plat::AFX_IDW_PANE_FIRST + 2);
    auto sub = MakePage(*frame, plat::AFX_IDW_PANE_FIRST + 3);
    linked->Arm();
    sub->Arm();
    hearing->Links().Link(linked.get());
    hearing->Links().AddSub(sub.get());
    hearing->Links().AddSub(linked.get());
    EXPECT_EQ(Send(*hearing, &record), -2);
    EXPECT_EQ(hearing->probe.received, 3);
    EXPECT_EQ(linked->probe.received, 0) << "linked and sub-pages hear their frames themselves";
    EXPECT_EQ(sub->probe.received, 0);
    EXPECT_EQ(relay->probe.received, 1);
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
    frame->Session().DeliverDataEvent(record);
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
    page->Panes().SetOwn(ViewPane::ShSzIndex, std::make_unique<DropPane>());
    page->SetCurrentPane(page->Panes().Own(ViewPane::ShSzIndex));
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
        page->Panes().SetOwn(ViewPane::TechAnalysis, std::move(made));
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
    right->Panes().SetRightManager(std::move(manager));
    EXPECT_EQ(right->Links().Target(), right.get()) << "the right-hand view works with itself";
    page->Links().Link(right.get());
    CommEventRecord info;
    info.handle = kInfoHandle;
    info.word4 = 4;
    EXPECT_EQ(page->OnAcceptData(0, &info), 0);
    EXPECT_EQ(page->probe.notified, 1);
    EXPECT_EQ(figure->notified, 1);
    EXPECT_EQ(figure->received, 0);
    // The right view itself does not notify its own figure through its link.
    right->Links().Link(nullptr);
    page->Links().Link(nullptr);
    EXPECT_EQ(right->OnAcceptData(0, &info), 0);
    EXPECT_EQ(figure->notified, 1);
}

namespace pagedataarrivaltest_local {

// A grid that counts what reaches it.
class CountingGrid : public CKtGridTable {
public:
    std::intptr_t OnCommData2(plat::WParam, const CommEventRecord*) override { return ++taken, 0; }
    int taken = 0;
};

// A whole answer of 24 bytes with its serial.
CommEventRecord SerialRecord(std::uint8_t (&bytes)[24], std::uint8_t serial)
{
    std::fill(std::begin(bytes), std::end(bytes), std::uint8_t(0));
    bytes[0] = 0x01;
    bytes[1] = 0x02;
    bytes[2] = serial;
    CommEventRecord record;
    record.handle = 1;
    record.word4 = 4;
    record.data = bytes;
    record.total = record.received = 24;
    return record;
}

} // namespace pagedataarrivaltest_local

// The grid of a page's table hears its frame's answers by its subscription, once and only those
// it waits for: the page no longer hands them on; what a page is sent by message still reaches it.
TEST_F(DataArrival, AHostedTablesGridHearsTheAnswersItWaitsForByItsOwnSubscription)
{
    auto page = MakePage(*frame, plat::AFX_IDW_PANE_FIRST);
    CTableBaseWnd table;
    ASSERT_TRUE(table.createChild(*page, plat::Rect{0, 0, 300, 200}, 101, plat::WS_CHILD | plat::WS_VISIBLE));
    CountingGrid grid;
    ASSERT_TRUE(grid.Create(plat::Rect{0, 0, 300, 200}, &table, 1001));
    table.SetGrid(&grid);
    page->SetHostedTable(&table);
    ASSERT_EQ(grid.AnswersFrom(), frame->id());

    std::uint8_t bytes[24];
    const CommEventRecord current = SerialRecord(bytes, NextRequestSerial(1));
    frame->Session().DeliverDataEvent(current);
    EXPECT_EQ(grid.taken, 1) << "heard once, not handed on by the page as well";
    const CommEventRecord other = SerialRecord(bytes, std::uint8_t(NextRequestSerial(0) + 1));
    frame->Session().DeliverDataEvent(other);
    EXPECT_EQ(grid.taken, 1) << "an answer to a request nobody of this grid sent";

    const CommEventRecord sent = SerialRecord(bytes, NextRequestSerial(0));
    Send(*page, &sent);
    EXPECT_EQ(grid.taken, 2) << "a record sent to the page reaches its table";

    // Released from the page, the grid hears nothing more; nor does one whose window has gone.
    page->SetHostedTable(nullptr);
    EXPECT_EQ(grid.AnswersFrom(), 0u);
    frame->Session().DeliverDataEvent(current);
    EXPECT_EQ(grid.taken, 2);
    page->SetHostedTable(&table);
    grid.destroy();
    frame->Session().DeliverDataEvent(current);
    EXPECT_EQ(grid.taken, 2);
}
