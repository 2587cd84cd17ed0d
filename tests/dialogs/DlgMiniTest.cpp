// The mini window: its buttons laid out at the strip's right edge whatever LoginPos.cfg says,
// the border's sizing codes and track limits, the main-window button, the strip's reference
// price and percentage, and the tip asked of the main window only for items with a tip.
#include "dialogs/DlgMini.h"

#include "app/AppTestSupport.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockUserInfo.h"
#include "host/AnswerBus.h"
#include "common/settings/FormulaLinks.h"
#include "controls/LoginPos.h"
#include "dialogs/accounts/AccountSkinFiles.h"
#include "dialogs/accounts/PromptSkinFiles.h"
#include "platform/base/Profile.h"
#include "platform/controls/ToolTip.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"
#include "quote/tree/MiniQuoteWindow.h"
#include "quote/tree/StuTreeQuotedata.h"
#include "view/pages/GridTableTreeDisplay.h"
#include "view/pages/ViewMini.h"
#include "view/views/ViewCtrl.h"
#include "view/views/PageViewClasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace dlgminitest_local {

int g_tipRequests = 0;
intptr_t CountTips(const char*, int, void*)
{
    ++g_tipRequests;
    return 0;
}

class DlgMiniTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        apptest::ProgramDirTest::SetUp();
        RegisterMenuPageViewClasses();  // the mini view is made by its class name
        EnsurePromptSkinFiles();
        WriteLoginPosDefaults();
        g_tipRequests = 0;
        SetMainWindowSenderForTests(&CountTips);
    }
    void TearDown() override
    {
        SetMainWindowSenderForTests(nullptr);
        plat::test::resetInjectedState();
        apptest::ProgramDirTest::TearDown();
    }
};

} // namespace dlgminitest_local
using namespace dlgminitest_local;

TEST_F(DlgMiniTest, ThreeButtonsAtTheRightOfTheStripWhateverTheFileSays)
{
    plat::profile::writeString(CDlgMini::kSection, "CLOSE", "5,5,10,10", GetLoginPosPath());
    CDlgMini mini;
    ASSERT_TRUE(mini.Create());
    ASSERT_EQ(mini.Items().size(), 4u);
    EXPECT_NE(mini.GetView(), nullptr);
    mini.moveWindow(plat::Rect{100, 100, 400, 400});
    EXPECT_EQ(mini.clientRect().width(), 300);
    EXPECT_TRUE(mini.Items()[0]->rect.isEmpty());
    EXPECT_EQ(mini.Items()[1]->rect, (plat::Rect{275, 1, 299, 25}));
    EXPECT_EQ(mini.Items()[2]->rect, (plat::Rect{251, 1, 275, 25}));
    EXPECT_EQ(mini.Items()[3]->rect, (plat::Rect{227, 1, 251, 25}));
    EXPECT_EQ(mini.ButtonStrip(), (plat::Rect{227, 1, 299, 25}));
    EXPECT_TRUE(mini.m_bStayShown);

    // The limits of the border's sizing.
    EXPECT_EQ(mini.minTrackSize(), (plat::Size{282, 80}));
    EXPECT_EQ(mini.maxTrackSize(), (plat::Size{328, 614}));
    const plat::Rect start{100, 100, 400, 400};
    EXPECT_EQ(plat::Window::resizedRect(start, plat::HTBOTTOMRIGHT, -500, -500, mini.minTrackSize(), mini.maxTrackSize()),
              (plat::Rect{100, 100, 382, 180}));
    EXPECT_EQ(plat::Window::resizedRect(start, plat::HTBOTTOMRIGHT, 500, 500, mini.minTrackSize(), mini.maxTrackSize()),
              (plat::Rect{100, 100, 428, 714}));
}

TEST_F(DlgMiniTest, TheBordersSizingCodes)
{
    const plat::Rect w{100, 100, 400, 400};
    struct Case {
        plat::Point p;
        int code;
    } cases[] = {
        {{102, 200}, plat::HTLEFT},     {{398, 200}, plat::HTRIGHT},       {{200, 101}, plat::HTTOP},
        {{200, 398}, plat::HTBOTTOM},   {{101, 101}, plat::HTLEFT},        {{105, 105}, plat::HTTOPLEFT},
        {{395, 105}, plat::HTTOPRIGHT}, {{105, 395}, plat::HTBOTTOMLEFT}, {{395, 395}, plat::HTBOTTOMRIGHT},
        {{200, 200}, plat::HTCLIENT},   {{105, 200}, plat::HTCLIENT},
    };
    for (const Case& c : cases) EXPECT_EQ(CDlgMini::SizingHitTest(w, c.p), c.code) << c.p.x << "," << c.p.y;
}

TEST_F(DlgMiniTest, MaxShowsTheOwnerOnlyWhenThereIsOneAndCloseHides)
{
    plat::Window owner;
    ASSERT_TRUE(owner.createPopup(0, plat::Rect{0, 0, 400, 300}));
    CDlgMini mini(&owner);
    ASSERT_TRUE(mini.Create(&owner));
    mini.show(plat::SW_SHOW);
    const plat::Rect max = mini.Items()[3]->rect;
    ASSERT_FALSE(owner.isVisible());
    plat::test::injectMouse(mini, plat::WM_MOUSEMOVE, {max.left + 5, max.top + 5});
    ASSERT_EQ(mini.HoverIndex(), 3);
    plat::test::injectMouse(mini, plat::WM_LBUTTONDOWN, {max.left + 5, max.top + 5});
    plat::test::injectMouse(mini, plat::WM_LBUTTONUP, {max.left + 5, max.top + 5});
    EXPECT_TRUE(owner.isVisible());
    EXPECT_TRUE(mini.isVisible());
    EXPECT_EQ(mini.HoverIndex(), 0);

    CDlgMini lone;
    ASSERT_TRUE(lone.Create());
    lone.show(plat::SW_SHOW);
    plat::test::injectMouse(lone, plat::WM_LBUTTONDOWN, {max.left + 5, max.top + 5});
    plat::test::injectMouse(lone, plat::WM_LBUTTONUP, {max.left + 5, max.top + 5});
    EXPECT_TRUE(lone.isVisible());
    const plat::Rect close = lone.Items()[1]->rect;
    lone.m_bStayShown = true;
    plat::test::injectMouse(lone, plat::WM_LBUTTONDOWN, {close.left + 5, close.top + 5});
    plat::test::injectMouse(lone, plat::WM_LBUTTONUP, {close.left + 5, close.top + 5});
    EXPECT_FALSE(lone.isVisible());
    EXPECT_FALSE(lone.m_bStayShown);
}

TEST_F(DlgMiniTest, OnlyAnItemWithATipAsksForOne)
{
    CDlgMini mini;
    ASSERT_TRUE(mini.Create());
    mini.show(plat::SW_SHOW);
    plat::App::processEvents(0);
    EXPECT_EQ(mini.Items()[3]->tip, "打开主窗口");
    ASSERT_NE(mini.ToolTip(), nullptr);
    EXPECT_EQ(mini.ToolTip()->getText(mini), "打开主窗口");
    EXPECT_TRUE(mini.ToolTip()->isActive());
    const plat::Rect close = mini.Items()[1]->rect;
    const plat::Rect max = mini.Items()[3]->rect;
    plat::test::injectMouse(mini, plat::WM_MOUSEMOVE, {40, 40});
    plat::test::injectMouse(mini, plat::WM_MOUSEMOVE, {close.left + 5, close.top + 5});
    EXPECT_EQ(mini.HoverIndex(), 1);
    EXPECT_EQ(g_tipRequests, 0);
    plat::test::injectMouse(mini, plat::WM_MOUSEMOVE, {max.left + 5, max.top + 5});
    EXPECT_EQ(mini.HoverIndex(), 3);
    EXPECT_EQ(g_tipRequests, 1);
    plat::test::injectMouse(mini, plat::WM_MOUSEMOVE, {max.left + 6, max.top + 5});
    EXPECT_EQ(g_tipRequests, 1);
    // Back on the strip beside the buttons (below it the mini view takes the mouse).
    plat::test::injectMouse(mini, plat::WM_MOUSEMOVE, {41, 40});
    EXPECT_EQ(mini.HoverIndex(), 0);
}

TEST_F(DlgMiniTest, TheStripsReferenceAndPercentage)
{
    CDlgMini::QuoteFields q;
    q.divisor = 100;
    q.decimals = 2;
    q.latest = 1050;
    q.prevClose = 1000;
    q.firstReference = 1010;
    q.secondReference = 1020;
    q.market = 0x5211;  // class 0x5210: the first reference
    EXPECT_EQ(CDlgMini::ReferencePrice(q), 1010);
    q.market = 0x1100;
    EXPECT_EQ(CDlgMini::ReferencePrice(q), 1020);
    q.secondReference = 0;
    q.tablePrevClose = 990;
    EXPECT_EQ(CDlgMini::ReferencePrice(q), 990);
    q.tablePrevClose = 0;
    EXPECT_EQ(CDlgMini::ReferencePrice(q), 1000);
    EXPECT_EQ(CDlgMini::ChangeText(q), "+0.50");
    EXPECT_EQ(CDlgMini::PercentText(q), "+5.00%");
    // A previous close of 0 divides by 1: 100 x change.
    q.prevClose = 0;
    q.latest = 5;
    EXPECT_EQ(CDlgMini::PercentText(q), "+500.00%");
}

TEST_F(DlgMiniTest, TheTreePagesRowBecomesTheStripsCopy)
{
    {
        CDlgMini mini;
        ASSERT_TRUE(mini.Create());
        ASSERT_EQ(GetMiniQuoteWindow(), &mini);
        StuTreeQuotedata row;
        row.m_StockInfo.key = CodeInfo(0x1100, "600000");
        row.m_StockInfo.name = "浦发银行";
        row.m_StockInfo.preClose = 1000;
        row.SetNewPrice(1050);
        row.m_nDecimals = 2;
        row.m_nUnit = 100;
        GetMiniQuoteWindow()->ShowQuoteRecord(row);
        EXPECT_TRUE(mini.HasQuote());
        // The copy holds after the page dropped its row.
        row.SetNewPrice(0);
        EXPECT_EQ(CDlgMini::PercentText(mini.Quote()), "+5.00%");
        EXPECT_EQ(mini.Quote().code, "600000");
    }
    EXPECT_EQ(GetMiniQuoteWindow(), nullptr);
}

TEST_F(DlgMiniTest, WithoutItsPictureItHasNoItemsNoViewAndKeepsItsTemplate)
{
    std::filesystem::remove(Path("Face/3/images/Mini.bmp"));
    CDlgMini mini;
    ASSERT_TRUE(mini.Create());
    EXPECT_TRUE(mini.Items().empty());
    EXPECT_EQ(mini.GetView(), nullptr);
}

TEST_F(DlgMiniTest, MiniMinimisesAndForgetsTheHoveredButton)
{
    CDlgMini mini;
    ASSERT_TRUE(mini.Create());
    mini.show(plat::SW_SHOW);
    const plat::Rect button = mini.Items()[2]->rect;
    const plat::Point at{button.left + 5, button.top + 5};
    plat::test::injectMouse(mini, plat::WM_MOUSEMOVE, at);
    ASSERT_EQ(mini.HoverIndex(), 2);
    plat::test::injectMouse(mini, plat::WM_LBUTTONDOWN, at);
    plat::test::injectMouse(mini, plat::WM_LBUTTONUP, at);
    EXPECT_TRUE(mini.isIconic());
    EXPECT_EQ(mini.HoverIndex(), 0);
}

namespace dlgminitest_local {

void PutLe(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i) bytes[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
}

// A push of two records (32-byte heads, 60-byte bodies, the last price at body byte 12).
std::vector<std::uint8_t> PushOf(const std::string& code, std::uint32_t price)
{
    std::vector<std::uint8_t> p(20, 0);
    PutLe(p, 0, 0x0A01, 2);
    PutLe(p, 16, 2, 4);
    for (const std::string& c : {code, std::string("600039")}) {
        std::vector<std::uint8_t> record(32 + 60, 0);
        PutLe(record, 0, 0x1101, 2);
        std::copy(c.begin(), c.end(), record.begin() + 2);
        PutLe(record, 32 + 12, price, 4);
        p.insert(p.end(), record.begin(), record.end());
    }
    return p;
}

// A quote answer (0x0E06) of one instrument.
std::vector<std::uint8_t> QuoteOf(const std::string& code, std::uint32_t price)
{
    std::vector<std::uint8_t> a(160, 0);
    PutLe(a, 0, 0x0E06, 2);
    PutLe(a, 8, 0x1101, 2);
    std::copy(code.begin(), code.end(), a.begin() + 10);
    PutLe(a, 56, price, 4);
    return a;
}

// Counts the rows the tree page shows in the mini window's strip.
struct ShownRows : MiniQuoteWindow {
    int shown = 0;
    void RefreshTree(int, int) override {}
    void ShowQuoteRecord(const StuTreeQuotedata&) override { ++shown; }
};

} // namespace dlgminitest_local

// The embedded page has no frame of its own: the mini window hands it each answer of any frame,
// and the page takes it once.
TEST_F(DlgMiniTest, TheEmbeddedPageTakesEachFramesAnswerOnce)
{
    CDlgMini mini;
    ASSERT_TRUE(mini.Create());
    ASSERT_NE(mini.GetView(), nullptr);
    auto* view = dynamic_cast<CViewCtrl*>(mini.GetView());
    ASSERT_NE(view, nullptr);
    CGridTableTreeDisplay* quotes = view->GetQuotePage();
    ASSERT_NE(quotes, nullptr);
    ASSERT_TRUE(quotes->IsMiniMode());
    const CodeInfo code(0x1101, "600001");
    quotes->m_pCurrentStock = std::make_unique<StockUserInfo>();
    quotes->m_pCurrentStock->key = code;
    quotes->AddQuoteRecord()->m_StockInfo.key = code;
    ShownRows rows;
    SetMiniQuoteWindow(&rows);
    struct Case {
        const char* answer;
        std::vector<std::uint8_t> bytes;
    } cases[] = {{"a push", PushOf("600001", 1234)}, {"a quote answer", QuoteOf("600001", 1250)}};
    constexpr plat::WindowId kSomeFrame = 4242;
    for (const Case& c : cases) {
        CommEventRecord record;
        record.word4 = 4;
        record.data = c.bytes.data();
        record.total = record.received = std::int32_t(c.bytes.size());
        const int before = rows.shown;
        host::Answers().Publish(host::ReadAnswer(record, kSomeFrame, false));
        EXPECT_EQ(rows.shown - before, 1) << c.answer;
    }
    SetMiniQuoteWindow(nullptr);
}
