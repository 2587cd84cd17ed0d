// Which page shows an instrument the user opens, by where the user was and the key: the page it
// was chosen on (its linked panes, its selection, its sub figure), a layout of the list's frame
// or the instrument's default page; a formula row goes to the frame as a dropped formula.
#include "tests/frame/FrameTestSupport.h"
#include "tests/frame/GridChildFrameFixture.h"

#include "formula/data/DragDataInfo.h"
#include "frame/FrameWorkspace.h"
#include "frame/InstrumentPages.h"
#include "host/FrameAppHost.h"
#include "host/Messages.h"
#include "platform/base/ClassRegistry.h"
#include "platform/ui/Messages.h"
#include "quote/FormulaRowItem.h"

#include <string>
#include <vector>

namespace instrumentpagestest_local {

using RecordingPage = gridtabletest::RecordingPage;

// A page that names a layout for every instrument (none when empty) and keeps what it shows.
class ShowingPage : public RecordingPage {
public:
    std::string layout;
    std::vector<const StockUserInfo*> shown;

    std::string ResolvePageName(const StockUserInfo*, std::uint32_t) override { return layout; }
    int ShowStock(const StockUserInfo* stock, std::uint32_t, std::intptr_t, std::intptr_t) override
    {
        shown.push_back(stock);
        SetCurrentStock(stock);
        return 1;
    }
};

// A child frame that keeps the layouts it opens and the formulas dropped on it.
class RecordingFrame : public CKtChildFrame {
public:
    std::vector<std::string> layouts;
    std::vector<std::string> formulas;

    CKtChildFrame* OpenLayout(const std::string& name, int) override
    {
        layouts.push_back(name);
        return this;
    }

protected:
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        static const plat::MsgId drop = plat::registerMessage(kMsgCompileDragData);
        if (msg == drop) {
            formulas.push_back(reinterpret_cast<formula::DragDataInfo*>(l)->GetText());
            return 0;
        }
        return CKtChildFrame::windowProc(msg, w, l);
    }
};
const plat::ClassRegistration<plat::MdiChild, RecordingFrame> g_recordingFrame("InstrumentPagesFrame");

// Opens the frame the test gives for every view type and keeps the types asked for.
using OpeningHost = frametest::WindowsHost;

// The current frame with the owner page (the active one) split into the inner page, a list in
// the owner, and a second frame whose page is the instrument's default page when one opens.
class InstrumentPagesTest : public gridtabletest::ChildFrameFixture {
protected:
    InstrumentPagesTest() : ChildFrameFixture("InstrumentPagesFrame") {}
    void SetUp() override
    {
        ChildFrameFixture::SetUp();
        frame = dynamic_cast<RecordingFrame*>(child);
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(owner.createView(*child, plat::Rect{0, 0, 400, 300}, 1, nullptr));
        ASSERT_TRUE(inner.createView(*child, plat::Rect{400, 0, 600, 300}, 2, nullptr));
        ASSERT_TRUE(listWindow.createChild(owner, plat::Rect{0, 0, 380, 280}, 1005, plat::WS_CHILD | plat::WS_VISIBLE));
        child->setActiveView(&owner, false);
        owner.SetInnerView(&inner);
        owner.GridLinks().SetSplitViewStyle(0);
        inner.GridLinks().SetSinglePaneShown(false);
        chart = dynamic_cast<RecordingFrame*>(main.createChildFrame("InstrumentPagesFrame", "chart", {0, 0, 800, 650}));
        ASSERT_NE(chart, nullptr);
        ASSERT_TRUE(chartPage.createView(*chart, plat::Rect{0, 0, 600, 400}, 1, nullptr));
        chart->setActiveView(&chartPage, false);
        main.mdiActivate(child);
        savedHost = GetFrameAppHost();
        SetFrameAppHost(&host);
    }
    void TearDown() override
    {
        SetFrameAppHost(savedHost);
        listWindow.destroy();
        owner.destroy();
        inner.destroy();
        chartPage.destroy();
        ChildFrameFixture::TearDown();
    }
    // A list of the owner page; linked to its panes when asked.
    InstrumentList List(bool linked)
    {
        InstrumentList list;
        list.page = &owner;
        list.window = &listWindow;
        list.linked = linked;
        list.instruments = {Share(0), Share(1), Share(2)};
        return list;
    }

    RecordingFrame* frame = nullptr;
    RecordingFrame* chart = nullptr;
    ShowingPage owner;
    RecordingPage inner;
    ShowingPage chartPage;
    plat::Window listWindow;
    OpeningHost host;
    FrameAppHost* savedHost = nullptr;
};

using Selections = std::vector<RecordingPage::Selection>;
using Shown = std::vector<const StockUserInfo*>;

// Where the user was, the key, and what took the instrument or opened for it.
TEST_F(InstrumentPagesTest, ThePageChosenOnItsPanesALayoutOrTheDefaultPage)
{
    constexpr std::uint16_t kDefaultPage = 0xFFFF;
    constexpr std::uint32_t kOffersToPanes = 0x8000000;
    struct Case {
        const char* where;
        bool linked;
        std::uint32_t splitStyle;
        std::string layout;
        PageKind kind;
        bool ownerSelects;     // the page chosen on selected it
        bool innerOffered;     // its inner page was offered it
        bool layoutOpens;      // the page's layout opened in the list's frame, which shows it
        bool defaultPageOpens; // the instrument's default page opened and shows it
    };
    const Case cases[] = {
        {"Enter in a linked list: the page's panes", true, 0, "", PageKind::Default, true, false, false, false},
        {"Enter in a linked list of a page offering to its panes", true, kOffersToPanes, "", PageKind::Default,
         false, true, false, false},
        {"F5 in a linked list: past the panes", true, 0, "", PageKind::Chart, false, false, false, true},
        {"Enter in a list without panes", false, 0, "", PageKind::Default, false, false, false, true},
        {"Enter where the page names a layout", false, 0, "个股", PageKind::Default, false, false, true, false},
        {"F5 where the page names a layout", true, 0, "个股", PageKind::Chart, false, false, true, false},
        {"the selecting double click", false, 0, "", PageKind::Selection, true, false, false, false},
        {"the selecting double click in a linked list", true, kOffersToPanes, "", PageKind::Selection, false,
         true, false, false},
        {"a sub figure's instrument on a page without one", false, 0, "", PageKind::SubFigure, false, false,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        owner.selections.clear();
        owner.shown.clear();
        inner.offered.clear();
        frame->layouts.clear();
        chartPage.shown.clear();
        std::vector<StockUserInfo*> none;
        chartPage.SetCodeList(chartPage.GetCurrentCode(), &none, -1);
        host.opens.clear();
        host.opened = chart;
        owner.GridLinks().SetSplitViewStyle(c.splitStyle);
        owner.layout = c.layout;
        const InstrumentList list = List(c.linked);
        CKtChildFrame* opened = OpenInstrumentPage(child, Share(1), c.kind, list);
        EXPECT_EQ(owner.selections, (c.ownerSelects ? Selections{{13, Share(1), 1}} : Selections{}));
        EXPECT_EQ(inner.offered, (c.innerOffered ? Shown{Share(1)} : Shown{}));
        EXPECT_EQ(frame->layouts, (c.layoutOpens ? std::vector<std::string>{c.layout} : std::vector<std::string>{}));
        EXPECT_EQ(owner.shown, (c.layoutOpens ? Shown{Share(1)} : Shown{}));
        EXPECT_EQ(host.opens, (c.defaultPageOpens ? std::vector<std::uint16_t>{kDefaultPage} : std::vector<std::uint16_t>{}));
        EXPECT_EQ(chartPage.shown, (c.defaultPageOpens ? Shown{Share(1)} : Shown{}));
        if (c.defaultPageOpens) {
            // The page opened pages through the list's instruments.
            const std::vector<StockUserInfo*>* codes = chartPage.GetCodeList();
            ASSERT_NE(codes, nullptr);
            EXPECT_EQ(*codes, list.instruments);
        }
        const bool taken = c.ownerSelects || c.innerOffered || (!c.layoutOpens && !c.defaultPageOpens);
        EXPECT_EQ(opened, taken ? nullptr : (c.layoutOpens ? child : static_cast<CKtChildFrame*>(chart)));
    }
}

// The list's own frame, when it names one, is where the page's layout opens.
TEST_F(InstrumentPagesTest, TheLayoutOpensInTheListsFrame)
{
    owner.layout = "个股";
    InstrumentList list = List(false);
    ShowingPage other;
    ASSERT_TRUE(other.createView(*chart, plat::Rect{0, 0, 200, 200}, 2, nullptr));
    other.layout = "走势";
    chart->setActiveView(&other, false);
    list.frame = [this] { return static_cast<plat::Window*>(chart); };
    EXPECT_EQ(OpenInstrumentPage(child, Share(2), PageKind::Default, list), chart);
    EXPECT_TRUE(frame->layouts.empty());
    EXPECT_EQ(chart->layouts, (std::vector<std::string>{"走势"}));
    EXPECT_EQ(other.shown, (Shown{Share(2)}));
    other.destroy();
}

// A drop names no page and no list: an index's default page opens without being handed the
// index (the dropper selects it); a share's is handed it.
TEST_F(InstrumentPagesTest, ADropOpensTheDefaultPage)
{
    host.opened = chart;
    StockUserInfo* index = Stock("000001", 0x1100);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(OpenInstrumentPage(child, index, PageKind::Default, {}), chart);
    EXPECT_TRUE(chartPage.shown.empty());
    EXPECT_EQ(OpenInstrumentPage(child, Share(3), PageKind::Default, {}), chart);
    EXPECT_EQ(chartPage.shown, (Shown{Share(3)}));
    EXPECT_EQ(host.opens, (std::vector<std::uint16_t>{0xFFFF, 0xFFFF}));
    // From a list, the index is handed too.
    chartPage.shown.clear();
    OpenInstrumentPage(child, index, PageKind::Default, List(false));
    EXPECT_EQ(chartPage.shown, (Shown{index}));
    // Nothing opens: nothing is given back.
    host.opened = nullptr;
    EXPECT_EQ(OpenInstrumentPage(child, Share(3), PageKind::Default, {}), nullptr);
    EXPECT_EQ(OpenInstrumentPage(child, nullptr, PageKind::Default, List(true)), nullptr);
    EXPECT_TRUE(owner.selections.empty());
}

// A formula row goes to the current frame as a dropped formula, whatever the list; F5 on one
// does nothing.
TEST_F(InstrumentPagesTest, AFormulaRowIsDroppedOnTheFrame)
{
    FormulaRowItem row;
    row.key.market = kFormulaRowClass | 0x3;
    row.text = "MA(C,5)";
    EXPECT_EQ(OpenInstrumentPage(child, &row, PageKind::Default, List(true)), nullptr);
    EXPECT_EQ(OpenInstrumentPage(child, &row, PageKind::Chart, List(true)), nullptr);
    EXPECT_EQ(OpenInstrumentPage(nullptr, &row, PageKind::Default, {}), nullptr);
    EXPECT_EQ(frame->formulas, (std::vector<std::string>{"MA(C,5)"}));
    EXPECT_TRUE(owner.selections.empty());
    EXPECT_TRUE(host.opens.empty());
}

// A page that activates on a click keeps the instrument to its own pane, whatever the key.
TEST_F(InstrumentPagesTest, APageThatActivatesOnAClickOpensNothing)
{
    owner.SetViewStyle(0x1000000);
    for (PageKind kind : {PageKind::Default, PageKind::Chart, PageKind::Selection, PageKind::SubFigure}) {
        EXPECT_EQ(OpenInstrumentPage(child, Share(1), kind, List(true)), nullptr);
    }
    EXPECT_TRUE(owner.selections.empty());
    EXPECT_TRUE(inner.offered.empty());
    EXPECT_TRUE(host.opens.empty());
}

// The program's workspace decides the same for the current frame.
TEST_F(InstrumentPagesTest, TheWorkspaceOpensTheInstrumentInTheCurrentFrame)
{
    FrameWorkspace workspace([this] { return child; });
    EXPECT_EQ(workspace.OpenInstrument(Share(1), PageKind::Default, List(true)), nullptr);
    EXPECT_EQ(owner.selections, (Selections{{13, Share(1), 1}}));
    host.opened = chart;
    EXPECT_EQ(workspace.OpenInstrument(Share(1), PageKind::Chart, List(true)), static_cast<PageFrame*>(chart));
    EXPECT_EQ(chartPage.shown, (Shown{Share(1)}));
}

} // namespace instrumentpagestest_local
