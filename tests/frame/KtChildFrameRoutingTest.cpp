// The child frame's message map: typed characters open the keyboard lookup, the caption stays,
// the empty commands and messages are consumed, and "OST_GET_OSTMAIN" answers the provider.
#include "frame/KtChildFrame.h"

#include "host/Messages.h"
#include "common/bindings/ApiCompile.h"
#include "common/bindings/ExpressRequest.h"
#include "common/settings/PublicData.h"
#include "frame/FrameTestSupport.h"
#include "frame/commands/MenuCommandServices.h"
#include "frame/ChildFrames.h"
#include "platform/system/Library.h"
#include "platform/ui/Input.h"
#include "platform/ui/TestSupport.h"
#include "view/ViewCutPage.h"

#include <gtest/gtest.h>

namespace ktchildframeroutingtest_local {

using namespace frametest;

class TrendPage : public CViewCutPage {};

class FrameRoutingTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(fake.Load());
        frame = Open("routing", plat::Rect{10, 20, 610, 420});
        ASSERT_NE(frame, nullptr);
        // The first frame hands the lookup its market order; only the typed keys count here.
        fake.Reset();
    }
    int Lookups() { return fake.Count(); }
    bool LastLookup(int* code, ExpressRequest* request, KeyboardLookupRecord* lookup)
    {
        return fake.Last(code, request, lookup);
    }
    FakeQuillon fake;
    CKtChildFrame* frame = nullptr;
};

} // namespace ktchildframeroutingtest_local
using namespace ktchildframeroutingtest_local;

TEST_F(FrameRoutingTest, OperatorsAndEnterOpenNoLookupALetterDoes)
{
    for (std::uint32_t ch : {std::uint32_t('+'), std::uint32_t('-'), std::uint32_t('*'), std::uint32_t('/'), 13u, 8u, 27u, 9u})
        frame->send(plat::WM_CHAR, ch, 0);
    EXPECT_EQ(Lookups(), 0);
    frame->send(plat::WM_CHAR, 'A', 0);
    ASSERT_EQ(Lookups(), 1);
    int code = 0;
    ExpressRequest request;
    KeyboardLookupRecord lookup;
    ASSERT_TRUE(LastLookup(&code, &request, &lookup));
    EXPECT_EQ(code, kExpressCodeLookup);
    EXPECT_EQ(request.kind, 0x600);
    EXPECT_EQ(request.value, 80);
    ASSERT_NE(request.text, nullptr);
    EXPECT_STREQ(request.text, "A");
    const plat::Rect rect = frame->windowRect();
    EXPECT_EQ(lookup.rect.left, rect.left);
    EXPECT_EQ(lookup.rect.right, rect.right);
    EXPECT_EQ(lookup.rect.top, rect.bottom);
    EXPECT_EQ(lookup.rect.bottom, rect.bottom);
    EXPECT_EQ(lookup.target, frame->id());
    EXPECT_EQ(lookup.flags, 0x4u | 0x8u);
    // A character outside ASCII is sent as its UTF-8 text.
    frame->send(plat::WM_CHAR, 0x4E2D, 0);
    ASSERT_TRUE(LastLookup(nullptr, &request, nullptr));
    EXPECT_STREQ(request.text, "中");
}

// A code typed with Shift for its capitals ("CU0701") keeps them; other held keys still open nothing.
TEST_F(FrameRoutingTest, AShiftedCapitalOpensTheLookupOtherHeldKeysDoNot)
{
    struct Case {
        std::uint32_t held;
        std::uint32_t heldFlag;
        std::uint32_t ch;
        const char* opened;  // nullptr: no lookup
    };
    const Case cases[] = {
        {plat::VK_SHIFT, plat::MK_SHIFT, 'C', "C"},
        {plat::VK_SHIFT, plat::MK_SHIFT, 'Z', "Z"},
        {plat::VK_SHIFT, plat::MK_SHIFT, '!', nullptr},
        {plat::VK_SHIFT, plat::MK_SHIFT, 'c', nullptr},
        {plat::VK_CONTROL, plat::MK_CONTROL, 'C', nullptr},
    };
    for (const Case& c : cases) {
        fake.Reset();
        plat::test::injectKey(*frame, plat::WM_KEYDOWN, c.held, c.heldFlag);
        if (plat::getKeyState(c.held) >= 0) GTEST_SKIP() << "the key state does not follow injected keys";
        frame->send(plat::WM_CHAR, c.ch, 0);
        plat::test::injectKey(*frame, plat::WM_KEYUP, c.held, 0);
        ExpressRequest request;
        if (!c.opened) {
            EXPECT_EQ(Lookups(), 0) << char(c.ch);
            continue;
        }
        ASSERT_EQ(Lookups(), 1) << char(c.ch);
        ASSERT_TRUE(LastLookup(nullptr, &request, nullptr));
        EXPECT_STREQ(request.text, c.opened);
    }
}

TEST_F(FrameRoutingTest, ATrendPageAsksForOptionSixteen)
{
    TrendPage page;
    ASSERT_TRUE(page.createView(*frame, plat::Rect{0, 0, 100, 100}, plat::AFX_IDW_PANE_FIRST, nullptr));
    page.SetViewKind(4);
    frame->setActiveView(&page, false);
    frame->send(plat::WM_CHAR, '6', 0);
    ExpressRequest request;
    ASSERT_TRUE(LastLookup(nullptr, &request, nullptr));
    EXPECT_EQ(request.value, 16);
    frame->setActiveView(nullptr, false);
}

TEST_F(FrameRoutingTest, TheSwallowFlagDropsOneCharacter)
{
    SetSwallowNextChar(1);
    frame->send(plat::WM_CHAR, 'B', 0);
    EXPECT_EQ(Lookups(), 0);
    EXPECT_EQ(GetSwallowNextChar(), 0);
    frame->send(plat::WM_CHAR, 'B', 0);
    EXPECT_EQ(Lookups(), 1);
}

TEST_F(FrameRoutingTest, TheCaptionStaysAndEmptyHandlersConsume)
{
    const std::string caption = frame->text();
    const char other[] = "other";
    EXPECT_EQ(frame->send(plat::WM_SETTEXT, 0, plat::LParam(other)), 0);
    EXPECT_EQ(frame->text(), caption);
    for (std::uint32_t id : {512u, 30449u, 30450u, 41223u, 41300u, 41437u})
        EXPECT_EQ(frame->send(plat::WM_COMMAND, plat::makeWParam(id, 0), 0), 1) << id;
    for (const char* name : {"OST Init Data", "KT_MENU_SELECT_MSG", "OST_DOWNLOADDATA_Other_MSG"})
        EXPECT_EQ(frame->send(plat::registerMessage(name), 1, 2), 0) << name;
}

TEST_F(FrameRoutingTest, MainRequestsOutsideTheTableAnswerTheProvider)
{
    const plat::MsgId id = plat::registerMessage(kMsgGetMain);
    const auto provider = reinterpret_cast<plat::LParam>(static_cast<CKtBaseMainFrame*>(frame));
    EXPECT_EQ(frame->GetProvider(), static_cast<CKtBaseMainFrame*>(frame));
    EXPECT_EQ(frame->send(id, 0, 0), provider);
    EXPECT_EQ(frame->send(id, plat::WParam(id) + 9, 0), provider);
    EXPECT_EQ(frame->send(id, plat::WParam(id) + 114, 0), provider);
    EXPECT_EQ(frame->send(id, plat::WParam(id) + 1, 0), provider);
    // Offset 0 binds the library and answers 1.
    EXPECT_EQ(frame->send(id, plat::WParam(id), 0), 1);
    // The provider of a frame's view is the frame's; the main window's answer otherwise.
    EXPECT_EQ(GetStockManager(frame), static_cast<CKtBaseMainFrame*>(frame));
    // Without a view: the current child frame's, as the main window answers.
    CKtChildFrame* other = Open("other");
    ASSERT_NE(other, nullptr);
    main.mdiActivate(frame);
    EXPECT_EQ(GetStockManager(nullptr), static_cast<CKtBaseMainFrame*>(frame));
    EXPECT_EQ(GetCurrentProvider(), static_cast<CKtBaseMainFrame*>(other));  // the last one made
}

TEST_F(FrameRoutingTest, EnterForgetsTheLastTypedEntryAndContextHelpTogglesHelpMode)
{
    DragDataInfo drag;
    drag.SetText("600000");
    SetLastDragData(&drag);
    frame->send(plat::WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(GetLastDragData().GetText(), "600000");
    frame->send(plat::WM_KEYDOWN, plat::VK_RETURN, 0);
    EXPECT_EQ(GetLastDragData().GetText(), "");

    CPublicData* data = GetPublicData();
    const bool before = data->HasOptions(0x10000000, 0);
    EXPECT_EQ(frame->send(plat::WM_COMMAND, plat::makeWParam(57669, 0), 0), 1);
    EXPECT_NE(data->HasOptions(0x10000000, 0), before);
    frame->send(plat::WM_COMMAND, plat::makeWParam(57669, 0), 0);
    EXPECT_EQ(data->HasOptions(0x10000000, 0), before);
}

namespace ktchildframeroutingtest_local {

// A chart page that runs the main-chart forms itself and marks the one it draws.
class FormPage : public CViewCutPage {
public:
    std::vector<std::uint32_t> commands;
    std::uint32_t form = 28725;
    int OnUpdateCommand(plat::CmdUi& ui) override
    {
        if (ui.id() < 28724 || ui.id() > 28727) return CViewCutPage::OnUpdateCommand(ui);
        ui.setRadio(ui.id() == form);
        return 1;
    }

protected:
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::WM_COMMAND) commands.push_back(std::uint32_t(w & 0xFFFF));
        return CViewCutPage::windowProc(msg, w, l);
    }
};

} // namespace ktchildframeroutingtest_local

// The K-line menu's 主图线型 and the intraday menu's 查看 are the page's own commands: the frame
// passes them and their states on to the active page instead of greying them.
TEST_F(FrameRoutingTest, ThePagesOwnChartCommandsReachTheActivePageAndAreNotGreyed)
{
    FormPage page;
    ASSERT_TRUE(page.createView(*frame, plat::Rect{0, 0, 100, 100}, plat::AFX_IDW_PANE_FIRST, nullptr));
    page.SetViewKind(4);
    frame->setActiveView(&page, false);
    plat::Menu menu;
    for (std::uint32_t id : {28724u, 28725u, 28726u, 28727u, 28403u}) menu.appendMenu(plat::MF_STRING, id, "item");
    menu.updateCommandUi(*frame);
    for (const auto& item : menu.items()) {
        EXPECT_FALSE(item.flags & (plat::MF_GRAYED | plat::MF_DISABLED)) << item.id;
        EXPECT_EQ(bool(item.flags & plat::MF_CHECKED), item.id == 28725u) << item.id;
    }
    for (std::uint32_t id : {28726u, 28403u}) EXPECT_EQ(frame->send(plat::WM_COMMAND, plat::makeWParam(id, 0), 0), 1) << id;
    EXPECT_EQ(page.commands, (std::vector<std::uint32_t>{28726u, 28403u}));
    frame->setActiveView(nullptr, false);

    // Without a page they are taken and nothing happens.
    EXPECT_EQ(frame->send(plat::WM_COMMAND, plat::makeWParam(28726, 0), 0), 1);
    EXPECT_EQ(page.commands.size(), 2u);
}

// The ids the pages own inside the frame's command ranges go on to the active page (the market
// analysis items were shown the page's context menu, the line style and the groups went nowhere);
// the frame's own ids of the same ranges stay the frame's.
TEST_F(FrameRoutingTest, ThePagesIdsInsideTheFramesRangesReachTheActivePage)
{
    FormPage page;
    ASSERT_TRUE(page.createView(*frame, plat::Rect{0, 0, 100, 100}, plat::AFX_IDW_PANE_FIRST, nullptr));
    page.SetViewKind(4);
    frame->setActiveView(&page, false);
    const struct {
        std::uint32_t id;
        const char* what;
        bool page;
    } ids[] = {
        {28402, "分时 sub-chart", true},      {28463, "chart range", true},      {28464, "market analysis", true},
        {28489, "market analysis", true},     {28707, "line style", true},       {28713, "K-line command", true},
        {28751, "K-line command", true},      {28826, "common indicators", true}, {28856, "common indicator", true},
        {28857, "view combination", true},    {28877, "view combination", true}, {29233, "均线组", true},
        {29244, "无均线", true},              {30012, "技术分析", true},         {30013, "分时走势", true},
        {30024, "星空图", true},              {30038, "TICK分笔图", true},       {30042, "放大", true},
        {30043, "缩小", true},                {30124, "江恩正方", true},         {30130, "Gann parameters", true},
        {28696, "网上F10", false},            {28793, "feedback", false},        {28704, "an unused info tool", false},
        {29190, "star-field axis", false},
    };
    for (const auto& c : ids) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.what);
        page.commands.clear();
        EXPECT_EQ(frame->send(plat::WM_COMMAND, plat::makeWParam(c.id, 0), 0), 1);
        EXPECT_EQ(page.commands, c.page ? std::vector<std::uint32_t>{c.id} : std::vector<std::uint32_t>{});
    }
    frame->setActiveView(nullptr, false);
}

// A command of one frame whose pop-up opened a page in another: the keyboard, back with the
// closing pop-up at the page under it, goes to the page shown; a page opened in the same frame
// keeps what it has.
TEST_F(FrameRoutingTest, AfterItsPopupOpenedAnotherFrameThePageShownHasTheKeys)
{
    FormPage under, shown;
    ASSERT_TRUE(under.createView(*frame, plat::Rect{0, 0, 100, 100}, plat::AFX_IDW_PANE_FIRST, nullptr));
    frame->setActiveView(&under, false);
    CKtChildFrame* other = Open("shown", plat::Rect{30, 40, 630, 440});
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(shown.createView(*other, plat::Rect{0, 0, 100, 100}, plat::AFX_IDW_PANE_FIRST, nullptr));
    other->setActiveView(&shown, false);
    ASSERT_EQ(GetCurrentChildFrame(), other);
    const struct {
        CKtChildFrame* from;
        plat::WindowId keys;
    } cases[] = {{frame, shown.id()}, {other, under.id()}, {nullptr, shown.id()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from == frame ? "from the frame under" : c.from ? "from the frame shown" : "from no frame");
        under.setFocus();
        ASSERT_EQ(plat::Window::focus(), under.id());
        GiveKeysToShownFrame(c.from);
        EXPECT_EQ(plat::Window::focus(), c.keys);
    }
    other->setActiveView(nullptr, false);
    frame->setActiveView(nullptr, false);
}
