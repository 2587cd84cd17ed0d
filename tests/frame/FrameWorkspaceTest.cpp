// The workspace the child frames give: each call follows the frame that is current at that
// moment, and the program's registered one is the current child frame's.
#include "frame/FrameWorkspace.h"

#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockUserInfo.h"
#include "frame/ChildFrameSplit.h"
#include "frame/ChildFrames.h"
#include "frame/FrameTestSupport.h"
#include "frame/KtChildFrame.h"
#include "host/FrameAppHost.h"
#include "host/Messages.h"
#include "host/RangeReport.h"
#include "frame/requests/FormulaRequests.h"
#include "host/Workspace.h"
#include "formula/data/DragDataInfo.h"
#include "platform/controls/Menu.h"
#include "platform/ui/Messages.h"
#include "view/ViewCutPage.h"
#include "view/PageFrame.h"
#include "view/core/PageOpenServices.h"
#include "view/views/ViewQuote.h"
#include "quote/KtGridTable.h"
#include "quote/pages/OstGridTableSpe.h"
#include "quote/pages/RankPanelInfo.h"
#include "platform/frame/MdiChild.h"
#include "info/ViewInfo.h"
#include "info/web/KtHtmlView.h"
#include "frame/ChildFrameProbe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace frameworkspacetest_local {

using namespace frametest;

// A frame that keeps the commands it is sent, and whether they came through the queue.
class CommandFrame : public CKtChildFrame {
public:
    std::vector<std::uint32_t> commands;

protected:
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::WM_COMMAND) commands.push_back(std::uint32_t(w & 0xFFFF));
        return CKtChildFrame::windowProc(msg, w, l);
    }
};

// A frame that keeps the test's messages it is sent: the message, its words and, for a drop,
// the record it was handed, into which it writes its answer as the frame's drops may.
class MessageFrame : public CKtChildFrame {
public:
    struct Received {
        plat::MsgId message;
        plat::WParam w;
        plat::LParam l;
        bool operator==(const Received&) const = default;
    };
    static plat::MsgId TestMessage() { return plat::registerMessage("Orvex Workspace Test"); }
    std::vector<Received> received;
    plat::LParam answer = 0;

protected:
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == TestMessage() || msg == plat::WM_CHAR) {
            received.push_back({msg, w, l});
            return answer;
        }
        if (msg == plat::registerMessage(kMsgCompileDragData)) {
            received.push_back({msg, w, l});
            reinterpret_cast<formula::DragDataInfo*>(l)->SetText("answered");
            return 0;
        }
        return CKtChildFrame::windowProc(msg, w, l);
    }
};

class FrameWorkspaceTest : public FrameTest {};

} // namespace frameworkspacetest_local

using namespace frameworkspacetest_local;

TEST_F(FrameWorkspaceTest, WithoutAFrameEveryCallGivesNullAndDoesNothing)
{
    FrameWorkspace workspace([] { return static_cast<CKtChildFrame*>(nullptr); });
    FrameWorkspace noFinder(nullptr);
    for (Workspace* w : {static_cast<Workspace*>(&workspace), static_cast<Workspace*>(&noFinder)}) {
        EXPECT_FALSE(w->HasFrame());
        EXPECT_EQ(w->CurrentPage(), nullptr);
        EXPECT_EQ(w->ActiveView(), nullptr);
        EXPECT_EQ(w->CurrentRangeReport(), nullptr);
        EXPECT_EQ(w->CurrentInstrument(), nullptr);
        EXPECT_EQ(w->FocusView(), nullptr);
        EXPECT_FALSE(w->IsFocusView(nullptr));
        EXPECT_FALSE(w->FocusRankingRow().has_value());
        StockUserInfo stock;
        EXPECT_EQ(w->OpenInstrument(&stock, PageKind::Default, {}), nullptr);
        w->RunCommand(57600, false);
        w->RunCommand(57600, true);
        w->Refresh();
        w->RefreshCodeLists();
        w->Focus(nullptr);
        w->ActivateView(nullptr, true);
        w->ActivateFrame(nullptr);
        w->OpenLayout("layout");
        EXPECT_EQ(w->ActivatePage(nullptr, 1), 0);
        w->LoadLayout("layout", nullptr);
        EXPECT_FALSE(w->FrameIsViewType(0));  // a frame nobody typed is of view type 0
        EXPECT_FALSE(w->FrameIsSplitPage());
        EXPECT_EQ(w->OpenInstrumentInNewFrame(nullptr), nullptr);
        // What a dialog or an info window asks of the frame before one opens.
        EXPECT_FALSE(w->HasFrame());
        EXPECT_EQ(w->CurrentPageFrame(), nullptr);
        EXPECT_FALSE(w->IsCurrentFrame(nullptr));  // no frame is not a null window
        EXPECT_EQ(w->Owner(), nullptr);
        EXPECT_EQ(w->SendToFrame(MessageFrame::TestMessage(), 1, 2), 0);
        EXPECT_FALSE(w->PostToFrame(MessageFrame::TestMessage(), 1, 2));
        formula::DragDataInfo record;
        record.SetText("kept");
        EXPECT_FALSE(w->DropOnFrame(0x1000, record));
        EXPECT_STREQ(record.text, "kept");
        EXPECT_FALSE(w->FrameRect().has_value());
        plat::Menu menu;
        menu.appendMenu(plat::MF_STRING, 57600, "item");
        w->UpdateMenu(&menu);
        w->UpdateMenu(nullptr);
        EXPECT_EQ(menu.getMenuItemCount(), 1);
        int shown = 0;
        plat::setMenuTrackHook([&](const plat::Menu&) {
            ++shown;
            return 57600u;
        });
        EXPECT_EQ(w->TrackFrameMenu(menu, plat::Point{1, 1}), 0u);
        plat::setMenuTrackHook(nullptr);
        EXPECT_EQ(shown, 0) << "no menu is shown without a frame";
        CommEventRecord answer;
        EXPECT_FALSE(w->IsLocalAnswer(&answer));
        std::vector<StockUserInfo*> codes;
        w->PageCodes(codes);
        EXPECT_TRUE(codes.empty());
    }
}

// Whether a window is the focus view is asked of the frame current at the call; a null window
// is never it, not even while no view has the focus.
TEST_F(FrameWorkspaceTest, TheFocusViewIsTheOneTheCurrentFrameGaveTheFocus)
{
    CKtChildFrame* first = Open("first");
    CKtChildFrame* second = Open("second");
    ASSERT_TRUE(first && second);
    CViewCutPage page;
    CViewCutPage otherPage;
    ASSERT_TRUE(page.createView(*first, plat::Rect{0, 0, 100, 100}, plat::AFX_IDW_PANE_FIRST, nullptr));
    ASSERT_TRUE(otherPage.createView(*second, plat::Rect{0, 0, 100, 100}, plat::AFX_IDW_PANE_FIRST, nullptr));
    first->SetFocusView(&page);
    second->SetFocusView(&otherPage);
    CKtChildFrame* current = first;
    FrameWorkspace workspace([&] { return current; });
    plat::Window stranger;
    const struct {
        const char* what;
        CKtChildFrame* current;
        plat::Window* focus;  // given the first frame's focus before asking
        const plat::Window* asked;
        bool is;
    } cases[] = {
        {"its focus view", first, &page, &page, true},
        {"another frame's focus view", first, &page, &otherPage, false},
        {"that view, the other frame current", second, &page, &page, false},
        {"a window of no frame", first, &page, &stranger, false},
        {"null while a view has the focus", first, &page, nullptr, false},
        {"null while no view has it", first, nullptr, nullptr, false},
        {"no frame", nullptr, &page, &page, false},
    };
    for (const auto& c : cases) {
        current = first;
        workspace.Focus(c.focus);
        current = c.current;
        EXPECT_EQ(workspace.IsFocusView(c.asked), c.is) << c.what;
    }
    first->SetFocusView(nullptr);
    second->SetFocusView(nullptr);
}

// The focus row is answered only for a ranking grid that has the focus: its focus row, or none
// chosen; a grid of another kind with a focus row, a page or no focus view give no answer.
TEST_F(FrameWorkspaceTest, TheFocusRankingRowIsAskedOnlyOfARankingGrid)
{
    CKtChildFrame* frame = Open();
    ASSERT_TRUE(frame);
    FrameWorkspace workspace([&] { return frame; });
    StockUserInfo first;
    StockUserInfo second;
    // A ranking grid and a quote grid of another kind, each giving the focus row it is told.
    class RankingGrid : public COstGridTableSpe {
    public:
        StockUserInfo* row = nullptr;
        StockUserInfo* GetFocusRowData() override { return row; }
    } ranking;
    class RowGrid : public CKtGridTable {
    public:
        StockUserInfo* row = nullptr;
        StockUserInfo* GetFocusRowData() override { return row; }
    } plain;
    plain.row = &second;
    ASSERT_TRUE(ranking.Create(plat::Rect{0, 0, 300, 212}, frame, 2001));
    ASSERT_TRUE(plain.Create(plat::Rect{0, 0, 300, 212}, frame, 2002));
    CViewCutPage page;
    ASSERT_TRUE(page.createView(*frame, plat::Rect{0, 0, 100, 100}, plat::AFX_IDW_PANE_FIRST, nullptr));
    const struct {
        const char* what;
        plat::Window* focus;
        StockUserInfo* rankingRow;  // the ranking grid's focus row
        std::optional<StockUserInfo*> answer;
    } cases[] = {
        {"no focus view", nullptr, &first, std::nullopt},
        {"a ranking grid, no row chosen", &ranking, nullptr, nullptr},
        {"a ranking grid's focus row", &ranking, &first, &first},
        {"a grid of another kind", &plain, &first, std::nullopt},
        {"a page", &page, &first, std::nullopt},
    };
    for (const auto& c : cases) {
        workspace.Focus(c.focus);
        ranking.row = c.rankingRow;
        EXPECT_EQ(workspace.FocusRankingRow(), c.answer) << c.what;
    }
    workspace.Focus(nullptr);
    ranking.destroy();
    plain.destroy();
}

// A message, a key or a drop goes to the frame current at the call and answers with what that
// frame answers; a drop hands the caller's own record, so the frame's answer written into it
// reaches the caller. A posted message arrives when the queue runs.
TEST_F(FrameWorkspaceTest, AMessageOrADropReachesTheFrameCurrentAtTheCall)
{
    auto* first = Open<MessageFrame>("first");
    auto* second = Open<MessageFrame>("second");
    ASSERT_TRUE(first && second);
    first->answer = 11;
    second->answer = 22;
    MessageFrame* current = first;
    FrameWorkspace workspace([&] { return static_cast<CKtChildFrame*>(current); });
    using Received = MessageFrame::Received;
    const plat::MsgId message = MessageFrame::TestMessage();
    EXPECT_TRUE(workspace.HasFrame());
    EXPECT_TRUE(workspace.IsCurrentFrame(first));
    EXPECT_FALSE(workspace.IsCurrentFrame(second));
    EXPECT_FALSE(workspace.IsCurrentFrame(nullptr));
    EXPECT_EQ(workspace.Owner(), first);
    EXPECT_EQ(workspace.FrameRect(), first->windowRect());
    EXPECT_EQ(workspace.SendToFrame(message, 3, 4), 11);
    current = second;
    EXPECT_TRUE(workspace.IsCurrentFrame(second));
    EXPECT_FALSE(workspace.IsCurrentFrame(first));
    EXPECT_EQ(workspace.Owner(), second);
    EXPECT_EQ(workspace.SendToFrame(plat::WM_CHAR, 'a', 5), 22);
    formula::DragDataInfo record;
    record.SetText("asked");
    EXPECT_TRUE(workspace.DropOnFrame(0x1000, record));
    EXPECT_STREQ(record.text, "answered");
    EXPECT_TRUE(workspace.PostToFrame(message, 6, 7));
    EXPECT_EQ(first->received, (std::vector<Received>{{message, 3, 4}}));
    const plat::MsgId drop = plat::registerMessage(kMsgCompileDragData);
    const std::vector<Received> sent{
        {plat::WM_CHAR, 'a', 5}, {drop, 0x1000, reinterpret_cast<plat::LParam>(&record)}};
    EXPECT_EQ(second->received, sent);
    current = first;  // the post went to the frame current when it was made
    plat::App::processEvents(0);
    EXPECT_EQ(first->received, (std::vector<Received>{{message, 3, 4}}));
    std::vector<Received> posted = sent;
    posted.push_back({message, 6, 7});
    EXPECT_EQ(second->received, posted);
}

// An answer is local when the local store gave it and there is a current frame; a server's
// answer and no answer are not (the frame's own test takes no record as the stock connection).
TEST_F(FrameWorkspaceTest, AnAnswerIsLocalOnlyWhenTheLocalStoreGaveIt)
{
    CKtChildFrame* frame = Open("first");
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(GetLocalStoreHandle(), services.storeHandle);
    CKtChildFrame* current = nullptr;
    FrameWorkspace workspace([&] { return current; });
    CommEventRecord fromStore;
    fromStore.handle = std::int32_t(services.storeHandle);
    CommEventRecord fromServer;
    fromServer.handle = std::int32_t(services.storeHandle + 1);
    const struct {
        const char* what;
        CKtChildFrame* current;
        const CommEventRecord* record;
        bool local;
    } cases[] = {
        {"the store's answer", frame, &fromStore, true},
        {"a server's answer", frame, &fromServer, false},
        {"no answer", frame, nullptr, false},
        {"no frame", nullptr, &fromStore, false},
    };
    for (const auto& c : cases) {
        current = c.current;
        EXPECT_EQ(workspace.IsLocalAnswer(c.record), c.local) << c.what;
    }
}

TEST_F(FrameWorkspaceTest, TheCallsFollowTheFrameCurrentAtEachCall)
{
    CKtChildFrame* first = Open("first");
    CKtChildFrame* second = Open("second");
    ASSERT_TRUE(first && second);
    CKtChildFrame* current = first;
    FrameWorkspace workspace([&] { return current; });
    EXPECT_TRUE(workspace.IsCurrentFrame(first));
    EXPECT_FALSE(workspace.IsCurrentFrame(second));
    EXPECT_EQ(workspace.CurrentPageFrame(), static_cast<PageFrame*>(first));
    workspace.RefreshCodeLists();
    current = second;
    EXPECT_TRUE(workspace.IsCurrentFrame(second));
    EXPECT_FALSE(workspace.IsCurrentFrame(first));
    EXPECT_EQ(workspace.CurrentPageFrame(), static_cast<PageFrame*>(second));
    workspace.RefreshCodeLists();
    workspace.RefreshCodeLists();
    EXPECT_EQ(ChildFrameProbe::GetCodeListRefreshes(*first), 1);
    EXPECT_EQ(ChildFrameProbe::GetCodeListRefreshes(*second), 2);
    const int before = GetFrameRefreshCount();
    workspace.RefreshAllFrames();
    EXPECT_EQ(GetFrameRefreshCount(), before + 1);
}

// A page is open when some frame shows its name, whichever frame is current; a name no open
// frame shows, and the empty name, are not.
TEST_F(FrameWorkspaceTest, APageNameIsOpenInItsOwnFrameNotOnlyTheCurrentOne)
{
    CKtChildFrame* named = Open("named");
    CKtChildFrame* other = Open("other");
    ASSERT_TRUE(named && other);
    PageRecord record;
    record.m_strName = "我的";
    named->SetPageRecord(record, true);
    FrameWorkspace workspace([&] { return other; });
    EXPECT_TRUE(workspace.IsPageOpen("我的"));
    EXPECT_FALSE(workspace.IsPageOpen("没有"));
    EXPECT_FALSE(workspace.IsPageOpen(""));
}

TEST_F(FrameWorkspaceTest, TheActivePageAndTheFocusViewAreTheFramesOwn)
{
    CKtChildFrame* frame = Open();
    ASSERT_TRUE(frame);
    FrameWorkspace workspace([&] { return frame; });
    EXPECT_EQ(workspace.CurrentPage(), nullptr);
    CViewCutPage page;
    ASSERT_TRUE(page.createView(*frame, plat::Rect{0, 0, 100, 100}, plat::AFX_IDW_PANE_FIRST, nullptr));
    frame->setActiveView(&page, false);
    EXPECT_EQ(workspace.CurrentPage(), static_cast<PageAccess*>(frame->GetActivePage()));
    EXPECT_EQ(workspace.CurrentPage(), static_cast<PageAccess*>(&page));
    EXPECT_EQ(PageWindowOf(workspace.CurrentPage()), static_cast<plat::Window*>(&page));
    EXPECT_EQ(workspace.ActiveView(), static_cast<PaneHost*>(&page));
    EXPECT_EQ(workspace.CurrentRangeReport(), nullptr);  // a page without a report grid
    EXPECT_EQ(workspace.CurrentInstrument(), page.GetCurrentStock(0));
    workspace.Focus(&page);
    EXPECT_EQ(workspace.FocusView(), &page);
    EXPECT_EQ(frame->GetFocusView(), &page);
    frame->setActiveView(nullptr, false);
    EXPECT_EQ(workspace.CurrentPage(), nullptr);
    workspace.ActivateView(&page, false);
    EXPECT_EQ(workspace.CurrentPage(), static_cast<PageAccess*>(&page));
    // A window that is none of the frame's views leaves the active one.
    plat::Window stranger;
    workspace.ActivateView(&stranger, false);
    EXPECT_EQ(workspace.CurrentPage(), static_cast<PageAccess*>(&page));
    // Without a name no layout opens and the frame keeps its page.
    workspace.LoadLayout("", nullptr);
    EXPECT_EQ(workspace.CurrentPage(), static_cast<PageAccess*>(&page));
    // Nor does any page for no instrument.
    EXPECT_EQ(workspace.OpenInstrument(nullptr, PageKind::Chart, {}), nullptr);
    EXPECT_EQ(workspace.CurrentPage(), static_cast<PageAccess*>(&page));
    frame->setActiveView(nullptr, false);
}

// A window's frame is the child frame above it, whichever frame is current; a window outside
// every child frame, a gone one and the frame itself (nothing above it is one) have none: a
// command for the window goes to its own frame, not the current one. Outside design mode the
// frame's menu leaves a page's menu as it is.
TEST_F(FrameWorkspaceTest, AWindowsFrameIsTheChildFrameAboveIt)
{
    auto* frame = Open<CommandFrame>("first");
    auto* other = Open<CommandFrame>("second");
    ASSERT_TRUE(frame && other);
    CViewCutPage page;
    ASSERT_TRUE(page.createView(*frame, plat::Rect{0, 0, 100, 100}, plat::AFX_IDW_PANE_FIRST, nullptr));
    plat::Window inner;
    ASSERT_TRUE(inner.createChild(page, plat::Rect{0, 0, 10, 10}, 1));
    plat::Window loose;
    FrameWorkspace workspace([&] { return static_cast<CKtChildFrame*>(other); });
    const struct {
        const char* what;
        plat::Window* window;
        bool ran;
    } cases[] = {
        {"a window inside a page", &inner, true},
        {"the page", &page, true},
        {"the frame itself", frame, false},
        {"a window outside every frame", &loose, false},
        {"no window", nullptr, false},
    };
    std::uint32_t id = 57600;
    std::vector<std::uint32_t> ran;
    for (const auto& c : cases) {
        EXPECT_EQ(workspace.RunCommandInFrameOf(c.window, ++id), c.ran) << c.what;
        if (c.ran) ran.push_back(id);
    }
    EXPECT_EQ(frame->commands, ran);
    EXPECT_TRUE(other->commands.empty()) << "the current frame is not the window's";
    plat::Menu menu;
    menu.appendMenu(plat::MF_STRING, 1, "own");
    EXPECT_EQ(workspace.BuildFrameMenu(&menu, &page, 0), 0);
    EXPECT_EQ(menu.getMenuItemCount(), 1);
    // The page's own frame takes it as its focus view; a window outside every frame is refused.
    EXPECT_TRUE(workspace.FocusInFrame(&page));
    EXPECT_EQ(frame->GetFocusView(), &page);
    EXPECT_FALSE(workspace.FocusInFrame(&loose));
    inner.destroy();
    EXPECT_FALSE(workspace.RunCommandInFrameOf(&inner, 57700));
    EXPECT_EQ(frame->commands, ran);
}

// The view type and the split panes are the current frame's: a value outside the frame's
// 16-bit view type matches none, not its low bits.
TEST_F(FrameWorkspaceTest, TheViewTypeAndTheSplitPanesAreTheCurrentFramesOwn)
{
    CKtChildFrame* plain = Open("plain");
    auto* split = Open<CChildFrameSplit>("split");
    ASSERT_TRUE(plain && split);
    plain->SetViewType(26043);
    CKtChildFrame* current = plain;
    FrameWorkspace workspace([&] { return current; });
    EXPECT_TRUE(workspace.FrameIsViewType(26043));
    EXPECT_FALSE(workspace.FrameIsViewType(26043 + 0x10000));
    EXPECT_FALSE(workspace.FrameIsViewType(-1));
    EXPECT_FALSE(workspace.FrameIsSplitPage());
    current = split;
    EXPECT_FALSE(workspace.FrameIsViewType(26043));
    EXPECT_TRUE(workspace.FrameIsSplitPage());
    // A window's own frame answers for it, whichever is current; either of the frame's types counts.
    CKtChildFrame* f10 = Open("f10");
    ASSERT_TRUE(f10);
    f10->SetViewTypeId(28491);
    plat::Window inner;
    ASSERT_TRUE(inner.createChild(*f10, plat::Rect{0, 0, 10, 10}, 1));
    plat::Window loose;
    EXPECT_TRUE(workspace.FrameOfWindowIsViewType(&inner, 28491));
    EXPECT_TRUE(workspace.FrameOfWindowIsViewType(f10, 28491));
    EXPECT_FALSE(workspace.FrameOfWindowIsViewType(&inner, 26043));
    EXPECT_TRUE(workspace.FrameOfWindowIsViewType(plain, 26043));
    EXPECT_FALSE(workspace.FrameOfWindowIsViewType(&loose, 28491));
    EXPECT_FALSE(workspace.FrameOfWindowIsViewType(nullptr, 28491));
    inner.destroy();
}

// A sent command is handled before the call returns; a posted one when the queue runs.
TEST_F(FrameWorkspaceTest, ACommandIsSentAtOnceOrPostedToTheQueue)
{
    auto* frame = Open<CommandFrame>();
    ASSERT_TRUE(frame);
    FrameWorkspace workspace([&] { return static_cast<CKtChildFrame*>(frame); });
    workspace.RunCommand(57600, false);
    EXPECT_EQ(frame->commands, std::vector<std::uint32_t>{57600});
    workspace.RunCommand(57601, true);
    EXPECT_EQ(frame->commands, std::vector<std::uint32_t>{57600});
    plat::App::processEvents(0);
    EXPECT_EQ(frame->commands, (std::vector<std::uint32_t>{57600, 57601}));
}

// A frame's menu takes the states of the frame current when it is shown: a command that frame
// checks is checked, one it disables can't be chosen, one no frame handles keeps its state; the
// choice comes back to the caller and no frame is sent it.
TEST_F(FrameWorkspaceTest, AFramesMenuTakesTheStatesOfTheCurrentFrame)
{
    constexpr std::uint32_t kShared = 0xE601;   // both frames set its state
    constexpr std::uint32_t kUnknown = 0xE602;  // no frame handles it
    auto* checking = Open<CommandFrame>("checking");
    auto* disabling = Open<CommandFrame>("disabling");
    ASSERT_TRUE(checking && disabling);
    checking->addUpdate(kShared, [](plat::CmdUi& ui) { ui.setCheck(1); });
    disabling->addUpdate(kShared, [](plat::CmdUi& ui) { ui.enable(false); });
    CommandFrame* current = nullptr;
    FrameWorkspace workspace([&] { return static_cast<CKtChildFrame*>(current); });
    const struct {
        const char* what;
        CommandFrame* current;
        std::uint32_t pick;
        std::uint32_t chosen;
        bool checked;
        bool grayed;
    } cases[] = {
        {"the checking frame", checking, kShared, kShared, true, false},
        {"the disabling frame", disabling, kShared, 0, false, true},
        {"a command no frame handles", checking, kUnknown, kUnknown, true, false},
    };
    for (const auto& c : cases) {
        current = c.current;
        plat::Menu menu;
        menu.appendMenu(plat::MF_STRING, kShared, "shared");
        menu.appendMenu(plat::MF_STRING, kUnknown, "unknown");
        std::uint32_t sharedState = 0;
        std::uint32_t unknownState = 0;
        plat::setMenuTrackHook([&](const plat::Menu& shown) {
            sharedState = shown.getMenuState(kShared, plat::MF_BYCOMMAND);
            unknownState = shown.getMenuState(kUnknown, plat::MF_BYCOMMAND);
            return c.pick;
        });
        EXPECT_EQ(workspace.TrackFrameMenu(menu, plat::Point{10, 10}), c.chosen) << c.what;
        plat::setMenuTrackHook(nullptr);
        EXPECT_EQ((sharedState & plat::MF_CHECKED) != 0, c.checked) << c.what;
        EXPECT_EQ((sharedState & plat::MF_GRAYED) != 0, c.grayed) << c.what;
        EXPECT_EQ(unknownState & plat::MF_GRAYED, 0u) << c.what;
    }
    plat::App::processEvents(0);
    EXPECT_TRUE(checking->commands.empty());
    EXPECT_TRUE(disabling->commands.empty());
}

// The program registers its workspace at start; it names the current child frame.
TEST_F(FrameWorkspaceTest, TheProgramsWorkspaceIsTheCurrentChildFrames)
{
    ASSERT_NE(GetWorkspace(), nullptr);
    CKtChildFrame* first = Open("first");
    CKtChildFrame* second = Open("second");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(GetCurrentChildFrame(), second);
    EXPECT_TRUE(GetWorkspaceFrames().IsCurrentFrame(second));
    EXPECT_FALSE(GetWorkspaceFrames().IsCurrentFrame(first));
    EXPECT_EQ(CurrentPageFrame(), static_cast<PageFrame*>(second));
    main.mdiActivate(first);
    EXPECT_TRUE(GetWorkspaceFrames().IsCurrentFrame(first));
    EXPECT_FALSE(GetWorkspaceFrames().IsCurrentFrame(second));
    EXPECT_EQ(CurrentPageFrame(), static_cast<PageFrame*>(first));
    EXPECT_EQ(WorkspaceCurrentPage(), static_cast<PageAccess*>(first->GetActivePage()));
    EXPECT_EQ(CurrentFramePage(), first->GetActivePage());
}

// The program's page-open services on the application host: an open frame is found without
// opening one, a frame is opened only when asked, and what comes back is the page frame the
// window is (null for a window of another kind).
namespace pageopenservicestest_local {

using namespace frametest;

class PageOpenServicesTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        saved = GetFrameAppHost();
        SetFrameAppHost(&host);
        SetPageOpenServicesForTests(nullptr);
    }
    void TearDown() override
    {
        SetFrameAppHost(saved);
        FrameTest::TearDown();
    }
    WindowsHost host;
    FrameAppHost* saved = nullptr;
};

} // namespace pageopenservicestest_local

using namespace pageopenservicestest_local;

TEST_F(PageOpenServicesTest, AnOpenFrameIsFoundWithoutOpeningOneAndTheQuotePageIsTheDefaultType)
{
    CKtChildFrame* frame = Open("quote");
    ASSERT_NE(frame, nullptr);
    host.found = frame;
    PageOpenServices& services = GetPageOpenServices();
    EXPECT_EQ(services.OpenPageFrame(-1, false), static_cast<PageFrame*>(frame));
    EXPECT_EQ(services.OpenViewFrame(26201, false), frame);
    EXPECT_EQ(host.finds, (std::vector<std::uint16_t>{0xFFFF, 26201}));
    EXPECT_TRUE(host.opens.empty());
    host.found = nullptr;
    EXPECT_EQ(services.OpenPageFrame(26201, false), nullptr);
    EXPECT_TRUE(host.opens.empty());
}

TEST_F(PageOpenServicesTest, CreateOpensTheFrameAndAWindowOfAnotherKindIsNoPageFrame)
{
    CKtChildFrame* frame = Open("report");
    ASSERT_NE(frame, nullptr);
    PageOpenServices& services = GetPageOpenServices();
    host.opened = frame;
    EXPECT_EQ(services.OpenPageFrame(26201, true), static_cast<PageFrame*>(frame));
    EXPECT_EQ(host.opens, (std::vector<std::uint16_t>{26201}));
    EXPECT_TRUE(host.finds.empty());
    plat::Window plain;
    host.opened = &plain;
    EXPECT_EQ(services.OpenPageFrame(26201, true), nullptr);
    EXPECT_EQ(services.OpenViewFrame(26201, true), nullptr);
    EXPECT_EQ(AsPageFrame(&plain), nullptr);
    EXPECT_EQ(AsPageFrame(nullptr), nullptr);
    EXPECT_EQ(services.LoadPageLayout(nullptr, "layout", nullptr), nullptr);
}

// The frame that shows a view kind is the one the program opens for it, not the current frame,
// and its page is that frame's active page; with none opened there is neither.
TEST_F(PageOpenServicesTest, AViewKindsFrameAndPageAreTheOpenedFramesNotTheCurrentOnes)
{
    CKtChildFrame* current = Open("current");
    CKtChildFrame* report = Open("report");
    ASSERT_TRUE(current && report);
    CViewCutPage currentPage;
    CViewCutPage reportPage;
    for (auto [frame, page] : {std::pair{current, &currentPage}, std::pair{report, &reportPage}}) {
        ASSERT_TRUE(page->createView(*frame, plat::Rect{0, 0, 100, 100}, plat::AFX_IDW_PANE_FIRST, nullptr));
        frame->setActiveView(page, false);
    }
    ASSERT_EQ(report->GetActivePage(), &reportPage);
    FrameWorkspace workspace([&] { return current; });
    struct Case {
        const char* what;
        CKtChildFrame* opened;  // the frame the program opens (or finds) for the kind
    };
    const Case cases[] = {
        {"another frame", report},
        {"the current frame", current},
        {"none", nullptr},
    };
    for (const Case& c : cases) {
        host.opened = c.opened;
        host.opens.clear();
        EXPECT_EQ(workspace.OpenViewKindFrame(26201), static_cast<PageFrame*>(c.opened)) << c.what;
        EXPECT_EQ(workspace.OpenViewKindPage(26202),
                  c.opened ? static_cast<PageAccess*>(c.opened->GetActivePage()) : nullptr) << c.what;
        EXPECT_EQ(workspace.ViewKindChildFrame(26203), static_cast<plat::MdiChild*>(c.opened)) << c.what;
        EXPECT_EQ(host.opens, (std::vector<std::uint16_t>{26201, 26202, 26203})) << c.what;
        EXPECT_TRUE(host.finds.empty()) << c.what;
    }
}

namespace pageopenservicestest_local {

// A frame that keeps the commands it handles as its own.
class OwnCommandFrame : public CKtChildFrame {
public:
    std::vector<std::uint32_t> handled;

protected:
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override
    {
        if (id == 28464) {
            handled.push_back(id);
            return true;
        }
        return CKtChildFrame::onCommand(id, code, from);
    }
};

} // namespace pageopenservicestest_local

// A view kind's command is the opened frame's own, not the current frame's; with none opened
// nobody takes it.
TEST_F(PageOpenServicesTest, AViewKindsFrameCommandGoesToTheOpenedFrame)
{
    auto* current = Open<OwnCommandFrame>("current");
    auto* other = Open<OwnCommandFrame>("other");
    ASSERT_TRUE(current && other);
    FrameWorkspace workspace([&] { return current; });
    host.opened = other;
    EXPECT_TRUE(workspace.RunViewKindFrameCommand(26201, 28464));
    EXPECT_EQ(other->handled, std::vector<std::uint32_t>{28464});
    EXPECT_TRUE(current->handled.empty());
    host.opened = nullptr;
    EXPECT_FALSE(workspace.RunViewKindFrameCommand(26201, 28464));
    EXPECT_EQ(other->handled, std::vector<std::uint32_t>{28464});
    EXPECT_EQ(host.opens, (std::vector<std::uint16_t>{26201, 26201}));
}

// A view kind's menu command is sent to the opened frame's window (where its views take their
// part), not handled by the frame alone and not sent to the current frame.
TEST_F(PageOpenServicesTest, AViewKindsMenuCommandIsSentToTheOpenedFramesWindow)
{
    auto* current = Open<frameworkspacetest_local::CommandFrame>("current");
    auto* other = Open<frameworkspacetest_local::CommandFrame>("other");
    ASSERT_TRUE(current && other);
    FrameWorkspace workspace([&] { return current; });
    host.opened = other;
    EXPECT_TRUE(workspace.RunViewKindCommand(26201, 28464));
    EXPECT_EQ(other->commands, std::vector<std::uint32_t>{28464});
    EXPECT_TRUE(current->commands.empty());
    host.opened = nullptr;
    EXPECT_FALSE(workspace.RunViewKindCommand(26201, 28464));
    EXPECT_EQ(other->commands, std::vector<std::uint32_t>{28464});
    EXPECT_EQ(host.opens, (std::vector<std::uint16_t>{26201, 26201}));
}

// A drop for a view kind reaches the opened frame with its kind, and the frame's answer is in the
// record; the current frame takes nothing, and with none opened there is no drop.
TEST_F(PageOpenServicesTest, AViewKindsDropReachesTheOpenedFrameAndItsAnswerComesBack)
{
    using frameworkspacetest_local::MessageFrame;
    auto* current = Open<MessageFrame>("current");
    auto* other = Open<MessageFrame>("other");
    ASSERT_TRUE(current && other);
    FrameWorkspace workspace([&] { return current; });
    host.opened = other;
    formula::DragDataInfo record;
    EXPECT_TRUE(workspace.DropOnViewKindFrame(26201, 0x1001, record));
    const plat::MsgId drop = plat::registerMessage(kMsgCompileDragData);
    EXPECT_EQ(other->received,
              (std::vector<MessageFrame::Received>{{drop, 0x1001, reinterpret_cast<plat::LParam>(&record)}}));
    EXPECT_EQ(record.GetText(), "answered");
    EXPECT_TRUE(current->received.empty());
    host.opened = nullptr;
    formula::DragDataInfo none;
    EXPECT_FALSE(workspace.DropOnViewKindFrame(26201, 0x1001, none));
    EXPECT_EQ(none.GetText(), "");
    EXPECT_EQ(other->received.size(), 1u);
}

// "No frame" and "a frame without a page" stay apart; the page is the opened frame's, never the
// current frame's.
TEST_F(PageOpenServicesTest, AViewKindsOpeningTellsNoFrameFromAFrameWithoutAPage)
{
    CKtChildFrame* current = Open("current");
    CKtChildFrame* withPage = Open("with a page");
    CKtChildFrame* empty = Open("without a page");
    ASSERT_TRUE(current && withPage && empty);
    CViewCutPage currentPage;
    CViewCutPage page;
    for (auto [frame, shown] : {std::pair{current, &currentPage}, std::pair{withPage, &page}}) {
        ASSERT_TRUE(shown->createView(*frame, plat::Rect{0, 0, 100, 100}, plat::AFX_IDW_PANE_FIRST, nullptr));
        frame->setActiveView(shown, false);
    }
    FrameWorkspace workspace([&] { return current; });
    const struct {
        const char* what;
        CKtChildFrame* opened;
        bool frame;
        PageAccess* page;
    } cases[] = {
        {"a frame with a page", withPage, true, &page},
        {"a frame without a page", empty, true, nullptr},
        {"no frame", nullptr, false, nullptr},
    };
    for (const auto& c : cases) {
        host.opened = c.opened;
        const OpenedPage opened = workspace.OpenViewKindFramePage(26201);
        EXPECT_EQ(opened.opened, c.frame) << c.what;
        EXPECT_EQ(opened.page, c.page) << c.what;
    }
    for (CKtChildFrame* frame : {current, withPage}) frame->setActiveView(nullptr, false);
}

// The information view is looked for among the opened frame's windows, however deep; the current
// frame's own information view is not it.
TEST_F(PageOpenServicesTest, AViewKindsInfoViewIsTheOneInsideTheOpenedFrame)
{
    CKtChildFrame* current = Open("current");
    CKtChildFrame* info = Open("info");
    CKtChildFrame* plain = Open("plain");
    ASSERT_TRUE(current && info && plain);
    CViewInfo currentInfo;
    ASSERT_TRUE(currentInfo.createChild(*current, plat::Rect{0, 0, 100, 100}, 1, plat::WS_CHILD));
    plat::Window holder;
    ASSERT_TRUE(holder.createChild(*info, plat::Rect{0, 0, 200, 200}, 1, plat::WS_CHILD));
    CViewInfo nested;
    ASSERT_TRUE(nested.createChild(holder, plat::Rect{0, 0, 100, 100}, 2, plat::WS_CHILD));
    plat::Window other;
    ASSERT_TRUE(other.createChild(*plain, plat::Rect{0, 0, 100, 100}, 1, plat::WS_CHILD));
    FrameWorkspace workspace([&] { return current; });
    const struct {
        const char* what;
        CKtChildFrame* opened;
        CViewInfo* view;
    } cases[] = {
        {"an info view inside a child window", info, &nested},
        {"a frame without one", plain, nullptr},
        {"no frame", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        host.opened = c.opened;
        EXPECT_EQ(workspace.OpenViewKindInfoView(26201), c.view) << c.what;
    }
    nested.destroy();
    holder.destroy();
    currentInfo.destroy();
    other.destroy();
}

// The web view is the opened frame's active view when it is one: not another kind of view and not
// the current frame's web view.
TEST_F(PageOpenServicesTest, AViewKindsWebViewIsTheOpenedFramesActiveView)
{
    CKtChildFrame* current = Open("current");
    CKtChildFrame* web = Open("web");
    CKtChildFrame* paged = Open("paged");
    ASSERT_TRUE(current && web && paged);
    CKtHtmlView currentBrowser;
    CKtHtmlView browser;
    CViewCutPage page;
    ASSERT_TRUE(currentBrowser.createView(*current, plat::Rect{0, 0, 100, 100}, plat::AFX_IDW_PANE_FIRST, nullptr));
    ASSERT_TRUE(browser.createView(*web, plat::Rect{0, 0, 100, 100}, plat::AFX_IDW_PANE_FIRST, nullptr));
    ASSERT_TRUE(page.createView(*paged, plat::Rect{0, 0, 100, 100}, plat::AFX_IDW_PANE_FIRST, nullptr));
    current->setActiveView(&currentBrowser, false);
    web->setActiveView(&browser, false);
    paged->setActiveView(&page, false);
    FrameWorkspace workspace([&] { return current; });
    const struct {
        const char* what;
        CKtChildFrame* opened;
        CKtHtmlView* view;
    } cases[] = {
        {"a web view", web, &browser},
        {"a page", paged, nullptr},
        {"no frame", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        host.opened = c.opened;
        EXPECT_EQ(workspace.OpenViewKindWebView(26201), c.view) << c.what;
    }
    for (CKtChildFrame* frame : {current, web, paged}) frame->setActiveView(nullptr, false);
}

// The current page is given as an information page or a quote page only when it is one, and
// only the current frame's.
TEST_F(PageOpenServicesTest, TheCurrentPageIsAnInfoOrAQuotePageOnlyWhenItIsOne)
{
    CKtChildFrame* current = Open("current");
    CKtChildFrame* other = Open("other");
    ASSERT_TRUE(current && other);
    CViewInfo info;
    CViewQuote quote;
    CViewCutPage plain;
    CViewInfo otherInfo;
    for (CViewCutPage* page : std::initializer_list<CViewCutPage*>{&info, &quote, &plain})
        ASSERT_TRUE(page->createView(*current, plat::Rect{0, 0, 100, 100}, plat::AFX_IDW_PANE_FIRST, nullptr));
    ASSERT_TRUE(otherInfo.createView(*other, plat::Rect{0, 0, 100, 100}, plat::AFX_IDW_PANE_FIRST, nullptr));
    other->setActiveView(&otherInfo, false);
    FrameWorkspace workspace([&] { return current; });
    const struct {
        const char* what;
        CViewCutPage* active;
        CViewInfo* info;
        CViewCutPage* quote;
    } cases[] = {
        {"an info page", &info, &info, nullptr},
        {"a quote page", &quote, nullptr, &quote},
        {"another page", &plain, nullptr, nullptr},
        {"no page", nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        current->setActiveView(c.active, false);
        EXPECT_EQ(workspace.CurrentInfoPage(), c.info) << c.what;
        EXPECT_EQ(workspace.CurrentQuotePage(), c.quote) << c.what;
    }
    current->setActiveView(nullptr, false);
    other->setActiveView(nullptr, false);
    FrameWorkspace none([] { return nullptr; });
    EXPECT_EQ(none.CurrentInfoPage(), nullptr);
    EXPECT_EQ(none.CurrentQuotePage(), nullptr);
}

namespace pageopenservicestest_local {

// A page that keeps the overlay requests it is sent, and lets the page answer them as it does.
class OverlayPage : public CViewCutPage {
public:
    struct Request {
        plat::WParam w;
        std::uintptr_t kind;
        std::uintptr_t page;
        std::uintptr_t instrument;
        bool operator==(const Request&) const = default;
    };
    std::vector<Request> requests;

protected:
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::WM_USER + 101 && l) {
            const auto* words = reinterpret_cast<const std::uintptr_t*>(l);
            requests.push_back({w, words[0], words[1], words[2]});
        }
        return CViewCutPage::windowProc(msg, w, l);
    }
};

} // namespace pageopenservicestest_local

// An overlay goes to the current frame's page as a request naming that page itself, which the
// page takes as the one last clicked; another frame's page hears nothing.
TEST_F(PageOpenServicesTest, AnOverlayGoesToTheCurrentPageNamingThatPage)
{
    CKtChildFrame* current = Open("current");
    CKtChildFrame* other = Open("other");
    CKtChildFrame* empty = Open("empty");
    ASSERT_TRUE(current && other && empty);
    OverlayPage page;
    OverlayPage otherPage;
    ASSERT_TRUE(page.createView(*current, plat::Rect{0, 0, 100, 100}, plat::AFX_IDW_PANE_FIRST, nullptr));
    ASSERT_TRUE(otherPage.createView(*other, plat::Rect{0, 0, 100, 100}, plat::AFX_IDW_PANE_FIRST, nullptr));
    current->setActiveView(&page, false);
    other->setActiveView(&otherPage, false);
    SetLastClickedPage(&otherPage);
    StockUserInfo stock;
    CKtChildFrame* shown = current;
    FrameWorkspace workspace([&] { return shown; });
    EXPECT_TRUE(workspace.OverlayOnCurrentPage(&stock));
    const auto self = reinterpret_cast<std::uintptr_t>(static_cast<CViewCutPage*>(&page));
    EXPECT_EQ(page.requests,
              (std::vector<OverlayPage::Request>{{0x20000, 13, self, reinterpret_cast<std::uintptr_t>(&stock)}}));
    EXPECT_EQ(GetLastClickedPage(), &page);
    EXPECT_TRUE(otherPage.requests.empty());
    EXPECT_FALSE(workspace.OverlayOnCurrentPage(nullptr)) << "no instrument is laid over";
    shown = empty;
    EXPECT_FALSE(workspace.OverlayOnCurrentPage(&stock));
    shown = nullptr;
    EXPECT_FALSE(workspace.OverlayOnCurrentPage(&stock));
    EXPECT_EQ(page.requests.size(), 1u);
    SetLastClickedPage(nullptr);
    current->setActiveView(nullptr, false);
    other->setActiveView(nullptr, false);
}

// Activating a frame makes it the main window's active child, whichever was active before.
TEST_F(PageOpenServicesTest, AnActivatedFrameBecomesTheActiveChild)
{
    CKtChildFrame* first = Open("first");
    CKtChildFrame* second = Open("second");
    ASSERT_TRUE(first && second);
    FrameWorkspace workspace([&] { return second; });
    ASSERT_EQ(main.activeChild(), second);
    for (CKtChildFrame* frame : {first, second, first}) {
        workspace.ActivateFrame(frame);
        EXPECT_EQ(main.activeChild(), frame);
    }
    workspace.ActivateFrame(nullptr);
    EXPECT_EQ(main.activeChild(), first);
}

namespace pageopenservicestest_local {

// A report grid that was run over ranges, and one that was not.
class RangesGrid : public plat::Window, public RangeReport {
public:
    bool Create(plat::Window& parent) { return createChild(parent, plat::Rect{0, 0, 10, 10}, 0xF01, plat::WS_CHILD); }
    const std::vector<formula::StockArea*>& ReportRanges() override { return ranges; }
    std::vector<formula::StockArea*> ranges;
};
class PlainGrid : public plat::Window {
public:
    bool Create(plat::Window& parent) { return createChild(parent, plat::Rect{0, 0, 10, 10}, 0xF02, plat::WS_CHILD); }
};
class ReportServices : public FormulaRequestServices {
public:
    std::map<CKtChildFrame*, plat::WindowId> grids;
    plat::WindowId ReportGridOf(CKtChildFrame* frame) override
    {
        auto it = grids.find(frame);
        return it == grids.end() ? 0 : it->second;
    }
};

} // namespace pageopenservicestest_local

// The range report is the current frame's report grid when it was run over ranges: not another
// frame's, not a report of another kind, not a grid that is gone.
TEST_F(PageOpenServicesTest, TheRangeReportIsTheCurrentFramesReportGridOfRanges)
{
    CKtChildFrame* current = Open("current");
    CKtChildFrame* other = Open("other");
    ASSERT_TRUE(current && other);
    RangesGrid ranges;
    RangesGrid otherRanges;
    PlainGrid plain;
    ASSERT_TRUE(ranges.Create(*current) && otherRanges.Create(*other) && plain.Create(*current));
    ReportServices services;
    SetFormulaRequestServicesForTests(&services);
    FrameWorkspace workspace([&] { return current; });
    services.grids[other] = otherRanges.id();
    const plat::WindowId gone = [&] {
        RangesGrid shortLived;
        EXPECT_TRUE(shortLived.Create(*current));
        const plat::WindowId id = shortLived.id();
        shortLived.destroy();
        return id;
    }();
    const struct {
        const char* what;
        plat::WindowId grid;
        RangeReport* report;
    } cases[] = {
        {"a report of ranges", ranges.id(), &ranges},
        {"a report of another kind", plain.id(), nullptr},
        {"a grid that is gone", gone, nullptr},
        {"no report grid", 0, nullptr},
    };
    for (const auto& c : cases) {
        services.grids[current] = c.grid;
        EXPECT_EQ(workspace.CurrentRangeReport(), c.report) << c.what;
    }
    SetFormulaRequestServicesForTests(nullptr);
    ranges.destroy();
    otherRanges.destroy();
    plain.destroy();
}
