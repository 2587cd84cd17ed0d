// The status window off screen: the strip's slots and boundaries, the double click that opens
// an instrument, the server menu's settings item, the alert blink and the layout.
#include "app/mainframe/KtStatusWnd.h"
#include "platform/base/Time.h"
#include "data/comm/CommDataWindow.h"
#include "tests/frame/session/StandInLoopback.h"

#include "app/AppTestSupport.h"
#include "app/MarketTestSupport.h"
#include "frame/ChildFrames.h"
#include "app/KtControlApp.h"
#include "app/mainframe/IndexStrip.h"
#include "app/title/MainFrmTopTitle.h"
#include "app/title/TitleServices.h"
#include "common/FolderBuilder.h"
#include "platform/base/Path.h"
#include "info/web/KtHtmlView.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "data/comm/CommDataManager.h"
#include "controls/ACEdit.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/StockLookup.h"
#include "formula/data/DragDataInfo.h"
#include "frame/KtChildFrame.h"
#include "platform/base/ClassRegistry.h"
#include "platform/frame/DocTemplate.h"
#include "platform/frame/MdiFrame.h"
#include "platform/paint/DcSelect.h"
#include "platform/ui/TestSupport.h"
#include "common/settings/KtConfigBase.h"
#include "data/comm/ApiCommunication.h"
#include "platform/base/Text.h"
#include "platform/ui/App.h"
#if defined(ORVEX_TESSEL_LIB)
#include "tools/quoteserver/QuoteServer.h"
#include "frame/ChildFrameProbe.h"
#endif

#include <QImage>

#include <filesystem>

#include <gtest/gtest.h>

namespace ktstatuswndtest_local {

// A child frame that keeps the instruments dragged onto it.
class DragFrame : public CKtChildFrame {
public:
    std::vector<std::pair<plat::WParam, CodeInfo>> drags;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage("Compile Drag Data")) {
            const auto* d = reinterpret_cast<const formula::DragDataInfo*>(l);
            drags.push_back({w, CodeInfo::fromBytes(d->code)});
            return 1;
        }
        return CKtChildFrame::onMessage(msg, w, l);
    }
};
const plat::ClassRegistration<plat::MdiChild, DragFrame> g_dragFrame("CTestStatusDragFrame");

class KtStatusWndTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        CPublicData* pd = GetPublicData();
        if (!pd->FindColorEntry("背景")) pd->LoadSettings();
        ClearAllBourses();
        apptest::AddBourse(0x1100, 2, {{"000001", "上证指数"}, {"600000", "浦发银行"}});
        DestroyIndexStrip();
        FreeIndexStripCells();
        ASSERT_TRUE(main.createMain("main", plat::Rect{0, 0, 1200, 700}));
        SetMainFrameWindow(&main);
        child = dynamic_cast<DragFrame*>(main.createChildFrame("CTestStatusDragFrame", "page", {0, 0, 900, 600}));
        ASSERT_NE(child, nullptr);
        main.mdiActivate(child);
        ASSERT_TRUE(host.createChild(*child, plat::Rect{0, 0, 1100, 22}, 7));
    }
    void TearDown() override
    {
        wnd.reset();
        host.destroy();
        SetMainFrameWindow(nullptr);
        main.destroy();
        DestroyIndexStrip();
        FreeIndexStripCells();
        ClearAllBourses();
        ProgramDirTest::TearDown();
    }
    CKtStatusWnd& Make()
    {
        wnd = std::make_unique<CKtStatusWnd>();
        EXPECT_TRUE(wnd->createChild(host, plat::Rect{0, 0, 1100, 22}, 1001, 0x50000000));
        g_pStatusWnd = wnd.get();
        return *wnd;
    }
    void Put(int slot, int page, const char* code)
    {
        CodeInfo key(0x1100, code);
        GetIndexStrip()->Entry(slot, page).info.CopyFrom(FindStockInfo(&key));
    }
    plat::MdiFrame main;
    DragFrame* child = nullptr;
    plat::Window host;
    std::unique_ptr<CKtStatusWnd> wnd;
};

} // namespace ktstatuswndtest_local
using namespace ktstatuswndtest_local;

TEST_F(KtStatusWndTest, TheLayoutPlacesTextStripIconsEditAndClock)
{
    CKtStatusWnd& w = Make();
    w.RecalcLayout();
    EXPECT_EQ(w.text(), kOfflineText);
    const plat::Rect clock = w.GetClockRect();
    EXPECT_EQ(clock.right, 1100);
    EXPECT_EQ(clock.top, -3);
    const plat::Rect icons = w.GetIconRect();
    EXPECT_EQ(icons.right, clock.left - 1);
    EXPECT_EQ(icons.width(), 19);  // 20 less the one pixel at the right
    EXPECT_EQ(w.GetStripRect().left, w.GetStatusRect().right);
    EXPECT_EQ(w.GetStripRect().right, icons.left - 202);
    ASSERT_NE(w.GetCodeEdit(), nullptr);
    EXPECT_EQ(w.GetCodeEdit()->rectInParent().left, icons.left - 160);
    EXPECT_EQ(w.GetCodeEdit()->rectInParent().right, icons.left - 40);
    EXPECT_EQ(w.GetCodeEdit()->controlId(), kStatusEditId);
    // Its images are made on first start.
    EXPECT_TRUE(std::filesystem::exists(dir / "Setting/status_Back.bmp"));
    EXPECT_TRUE(std::filesystem::exists(dir / "Face/3/images/通讯状态.bmp"));
    EXPECT_TRUE(std::filesystem::exists(dir / "Face/5/images/断开连接.bmp"));
    EXPECT_TRUE(std::filesystem::exists(dir / "Face/3/images/toolbar_Mid_back.bmp"));
}

TEST_F(KtStatusWndTest, WithoutShowFlagsTwoSlotsAreDrawnInQuarters)
{
    CKtStatusWnd& w = Make();
    Put(0, 0, "000001");
    Put(1, 0, "600000");
    Put(2, 0, "600000");
    ResetIndexStripCells(0);
    w.RecalcLayout();
    plat::test::renderWindow(w);
    EXPECT_EQ(w.GetDrawnSlots(), 2);
    // Quarters of the strip, from its own left.
    const int quarter = w.GetStripRect().width() / 4;
    const int left = w.GetStripRect().left;
    EXPECT_GT(left, 0);
    EXPECT_EQ(w.GetSlotBoundaries()[0], left + quarter);
    EXPECT_EQ(w.GetSlotBoundaries()[1], left + 2 * quarter);
    EXPECT_EQ(w.GetSlotBoundaries()[2], left + 3 * quarter);
    GetIndexStrip()->m_bShowThird = 1;
    w.invalidate();
    plat::test::renderWindow(w);
    EXPECT_EQ(w.GetDrawnSlots(), 3);
    GetIndexStrip()->m_bShowFourth = 1;
    w.invalidate();
    plat::test::renderWindow(w);
    EXPECT_EQ(w.GetDrawnSlots(), 4);
}

TEST_F(KtStatusWndTest, ADoubleClickOnAnEmptyEntryOpensTheNearestEarlierPage)
{
    CKtControlApp app;
    app.AddDocTemplate(std::make_unique<plat::DocTemplate>(0, "CTestNoDoc", "CTestNoFrame", "CTestNoView"));
    CKtStatusWnd& w = Make();
    Put(1, 0, "000001");
    Put(1, 1, "600000");
    GetIndexStrip()->m_nPage = 2;
    w.RecalcLayout();
    plat::test::renderWindow(w);
    const int x = (w.GetSlotBoundaries()[0] + w.GetSlotBoundaries()[1]) / 2;
    w.send(plat::WM_LBUTTONDBLCLK, 0, plat::LParam(x | (10 << 16)));
    ASSERT_EQ(child->drags.size(), 1u);
    EXPECT_EQ(child->drags[0].first, kDragOpenInDefaultView);
    EXPECT_EQ(child->drags[0].second, CodeInfo(0x1100, "600000"));
    // A slot empty on every page opens nothing.
    const int x3 = (w.GetSlotBoundaries()[1] + w.GetSlotBoundaries()[2]) / 2;
    w.send(plat::WM_LBUTTONDBLCLK, 0, plat::LParam(x3 | (10 << 16)));
    EXPECT_EQ(child->drags.size(), 1u);
}

TEST_F(KtStatusWndTest, TheSettingsItemOfTheServerMenuGoesToTheChildFrame)
{
    CKtStatusWnd& w = Make();
    ChildFrameProbe::ClearReceivedCommands(*child);
    w.RunServerMenuItem(110, "通讯设置...");
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*child), std::vector<std::uint32_t>{30022});
    w.RunServerMenuItem(0, "");
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*child).size(), 1u);
}

TEST_F(KtStatusWndTest, CompileDataStartsAndStopsTheAlertBlink)
{
    CKtStatusWnd& w = Make();
    plat::test::useSimulatedTimers(true);
    const plat::MsgId compileData = plat::registerMessage("Compile Data");
    EXPECT_EQ(w.send(compileData, 0, 0), 0);
    EXPECT_TRUE(w.IsBlinking());
    EXPECT_FALSE(w.GetBlinkPhase());
    plat::test::advanceSimulatedTime(kBlinkTimerMs);
    EXPECT_TRUE(w.GetBlinkPhase());
    w.send(compileData, 1, 0);
    EXPECT_FALSE(w.IsBlinking());
    EXPECT_FALSE(w.GetBlinkPhase());
    plat::test::useSimulatedTimers(false);
}

TEST_F(KtStatusWndTest, TheStripPeriodIsRaisedOrTurnedOffAtCreation)
{
    struct Case {
        int stored, expected;
    };
    for (const Case c : {Case{500, 2000}, Case{0, 0}, Case{7000, 7000}}) {
        CreateIndexStrip()->m_nPeriod = c.stored;
        Put(0, 0, "000001");
        ASSERT_EQ(GetIndexStrip()->LoadOrSave(false), 1);
        DestroyIndexStrip();
        Make();
        EXPECT_EQ(GetIndexStrip()->m_nPeriod, c.expected) << c.stored;
        wnd.reset();
    }
}

TEST_F(KtStatusWndTest, TheSettingsDialogsOkRestartsThePagesAndSavesTheStrip)
{
    CKtStatusWnd& w = Make();
    Put(0, 0, "000001");
    GetIndexStrip()->m_nPage = 1;
    int shown = -1;
    SetIndexStripDialogRunner([&shown](int& seconds) {
        shown = seconds;
        seconds = 3;
        return 1;
    });
    w.EditIndexStrip();
    EXPECT_EQ(shown, 5);
    EXPECT_EQ(GetIndexStrip()->m_nPeriod, 3000);
    EXPECT_EQ(GetIndexStrip()->m_nPage, 0);
    EXPECT_TRUE(std::filesystem::exists(CIndexStrip::FilePath()));
    // Cancel changes nothing.
    SetIndexStripDialogRunner([](int& seconds) {
        seconds = 9;
        return 2;
    });
    w.EditIndexStrip();
    EXPECT_EQ(GetIndexStrip()->m_nPeriod, 3000);
    SetIndexStripDialogRunner({});
}

// The hypertext strips' pages: the top one's ticker gets the strip's cells whenever a quote
// changes them, the bottom one's marquee the news of dynnews.ini when it is refreshed.
TEST_F(KtStatusWndTest, TheHypertextStripsShowTheIndexTickerAndTheNewsMarquee)
{
    std::vector<std::string> pages;
    SetHypertextWindowFactory([&](plat::Window&, const std::string& page, int, int) {
        pages.push_back(page);
        return std::unique_ptr<plat::Window>(std::make_unique<CKtHtmlView>());
    });
    CMainFrmTopTitle top(1, 1, "status_top.htm", 1, 2, 1);
    CMainFrmTopTitle bottom(1, 1, "status_bottom.htm", 1, 2, 1);
    const bool made = top.createBar(main, 30884, plat::CBRS_ALIGN_BOTTOM, 30884, plat::Size{600, 20}) &&
                      bottom.createBar(main, 30884, plat::CBRS_ALIGN_BOTTOM, 30885, plat::Size{600, 20});
    SetHypertextWindowFactory(nullptr);
    ASSERT_TRUE(made);
    EXPECT_EQ(pages, (std::vector<std::string>{"status_top.htm", "status_bottom.htm"}));
    CKtStatusWnd& w = Make();
    EXPECT_EQ(w.GetStripPage(0), nullptr);  // no strips: nothing to fill
    w.RefreshBottomStrip();
    w.SetStripWindow(&top, 0);
    w.SetStripWindow(&bottom, 1);
    CKtHtmlView* ticker = w.GetStripPage(0);
    CKtHtmlView* marquee = w.GetStripPage(1);
    ASSERT_NE(ticker, nullptr);
    ASSERT_NE(marquee, nullptr);

    Put(0, 0, "000001");
    ResetIndexStripCells(0);
    QuoteSnapshot q{};
    q[0] = 0xD0;  // 2000, up from the previous close of 1000
    q[1] = 0x07;
    q[12] = 0xE8;
    q[13] = 0x03;
    UpdateIndexStripSlot(CodeInfo(0x1100, "000001"), q.data(), false);
    EXPECT_EQ(ticker->GetShownTicker(), CKtHtmlView::BuildIndexTickerText(GetIndexStripCells()));
    EXPECT_NE(ticker->GetShownTicker().find("上证指数"), std::string::npos) << ticker->GetShownTicker();
    EXPECT_NE(ticker->GetShownTicker().find("20.00"), std::string::npos) << ticker->GetShownTicker();
    EXPECT_NE(ticker->GetShownTicker().find("▲"), std::string::npos) << ticker->GetShownTicker();
    EXPECT_EQ(marquee->GetShownTicker(), "");

    // Without dynnews.ini the marquee keeps what it had; with it, the news are shown.
    w.RefreshBottomStrip();
    EXPECT_EQ(marquee->GetShownMarquee(), "");
    const std::filesystem::path setting = std::filesystem::path(GetUserDataPath(kFolderSetting));
    std::filesystem::create_directories(setting);
    ASSERT_TRUE(plat::writeFileAtomic((setting / "dynnews.ini").string(), "[n1]\n1=早盘\n2=指数上涨\n"));
    w.RefreshBottomStrip();
    EXPECT_EQ(marquee->GetShownMarquee(), "早盘 指数上涨");
    w.SetStripWindow(nullptr, 0);
    w.SetStripWindow(nullptr, 1);
}

TEST_F(KtStatusWndTest, AnUnchangedPriceIsDrawnInTheFlatGreen)
{
    CKtStatusWnd& w = Make();
    Put(0, 0, "000001");
    ResetIndexStripCells(0);
    QuoteSnapshot q{};
    q[0] = 0xE8;  // 1000 = the previous close
    q[1] = 0x03;
    q[12] = 0xE8;
    q[13] = 0x03;
    UpdateIndexStripSlot(CodeInfo(0x1100, "000001"), q.data(), false);
    ASSERT_EQ(GetIndexStripCells()[1].text, "=10.00 ");
    w.RecalcLayout();
    w.invalidate();
    const QImage img = plat::test::renderWindow(w);
    int flat = 0;
    const plat::Rect strip = w.GetStripRect();
    for (int y = std::max(0, strip.top); y < std::min(img.height(), strip.bottom); ++y)
        for (int x = strip.left; x < std::min(img.width(), w.GetSlotBoundaries()[0]); ++x)
            flat += img.pixel(x, y) == qRgb(98, 165, 93);
    EXPECT_GT(flat, 0);
}

namespace ktstatuswndtest_local {
std::vector<TipRequestRecord> g_tips;
intptr_t KeepTip(const char* name, int offset, void* record)
{
    if (std::string(name) == kMainWindowMessage && offset == kTipRequestOffset)
        g_tips.push_back(*static_cast<TipRequestRecord*>(record));
    return 1;
}
} // namespace ktstatuswndtest_local

TEST_F(KtStatusWndTest, TheConnectionIconShowsTheConnectionsAsATip)
{
    CKtStatusWnd& w = Make();
    w.RecalcLayout();
    g_tips.clear();
    SetMainWindowSenderForTests(KeepTip);
    const plat::Rect icons = w.GetIconRect();
    const plat::Point over{icons.left - 10, icons.top + icons.height() / 2};
    w.send(plat::WM_MOUSEMOVE, 0, plat::LParam(over.x | (over.y << 16)));
    w.send(plat::WM_MOUSEMOVE, 0, plat::LParam(10 | (10 << 16)));  // over the status text: no tip
    SetMainWindowSenderForTests(nullptr);
    ASSERT_EQ(g_tips.size(), 1u);
    EXPECT_EQ(g_tips[0].code, 1000);
    EXPECT_EQ(g_tips[0].title, GetCommDataManager().GetConnectionStatusText());
    const plat::Rect screen = w.clientToScreen(plat::Rect{icons.left - 20, icons.top, icons.left + 6, icons.bottom});
    EXPECT_EQ(g_tips[0].rect[0], screen.left);
    EXPECT_EQ(g_tips[0].rect[3], screen.bottom);
}

// The clock shows the market's time (UTC+8) of the program's clock, whatever the machine's zone.
TEST_F(KtStatusWndTest, TheClockShowsTheMarketsTime)
{
    CKtStatusWnd& w = Make();
    w.RecalcLayout();
    const struct {
        std::int64_t utc;
        const char* shown;
    } cases[] = {
        {1798509600, "10:00:00"},  // 2026-12-29 02:00:00 UTC
        {1798559999, "23:59:59"},  // 15:59:59 UTC
        {1798560000, "00:00:00"},  // 16:00:00 UTC: the next market day
    };
    for (const auto& c : cases) {
        plat::test::TestClockScope clock(c.utc);
        w.send(plat::WM_TIMER, w.TimerId(1), 0);
        EXPECT_EQ(w.GetClockText(), c.shown) << c.utc;
    }
}

// A clock tick repaints the clock's cell alone, while the connection icon stays as it was, and
// the cell looks as a whole paint of the window draws it.
TEST_F(KtStatusWndTest, AClockTickRepaintsOnlyTheClocksCell)
{
    CKtStatusWnd& w = Make();
    w.RecalcLayout();
    w.invalidate();
    w.updateWindow();
    const plat::Rect clock = w.GetClockRect();
    const plat::Rect icons = w.GetIconRect();
    const plat::Point marks[] = {{icons.left - 10, icons.top + icons.height() / 2}, {10, 10}, {clock.left - 2, 10}};
    if (auto dc = w.getDc())
        for (const plat::Point& p : marks) dc->dc().setPixel(p.x, p.y, 0x123456);
    w.send(plat::WM_TIMER, w.TimerId(1), 0);
    w.updateWindow();
    EXPECT_EQ(w.GetClockText().size(), 8u);
    const auto pixels = [&] {
        std::vector<plat::Color> out;
        auto dc = w.getDc();
        for (int y = std::max(0, clock.top); y < std::min(22, clock.bottom); ++y)
            for (int x = clock.left; x < clock.right; ++x) out.push_back(dc ? dc->dc().getPixel(x, y) : plat::kNoColor);
        for (const plat::Point& p : marks) out.push_back(dc ? dc->dc().getPixel(p.x, p.y) : plat::kNoColor);
        return out;
    };
    const std::vector<plat::Color> ticked = pixels();
    for (std::size_t i = 0; i < std::size(marks); ++i)
        EXPECT_EQ(ticked[ticked.size() - std::size(marks) + i], 0x123456u) << "mark " << i << " was painted over";
    w.invalidate();
    w.updateWindow();
    const std::vector<plat::Color> whole = pixels();
    EXPECT_TRUE(std::equal(ticked.begin(), ticked.end() - std::size(marks), whole.begin()))
        << "the clock's cell differs from a whole paint";
}

TEST_F(KtStatusWndTest, EachCellOfTwoLongEntriesStaysInItsOwnRectangle)
{
    CKtStatusWnd& w = Make();
    Put(0, 0, "000001");
    Put(1, 0, "600000");
    ResetIndexStripCells(0);
    // Texts wider than a quarter of the strip, each cell in a colour of its own.
    const char* texts[] = {" 上证指数", "+123456.78 ", "+12345.67", "+1234.56%"};
    std::vector<ColorProperty> colours(8);
    std::vector<DrawIndexInfo>& cells = GetIndexStripCells();
    std::vector<int> drawn;
    for (int slot = 0; slot < 2; ++slot) {
        for (int k = 0; k < 4; ++k) {
            const int i = slot * kCellsPerSlot + k;
            colours[std::size_t(slot * 4 + k)].crColor = plat::rgb(255, std::uint8_t(10 + 30 * k), std::uint8_t(200 + 50 * slot));
            cells[std::size_t(i)].text = texts[k];
            cells[std::size_t(i)].colour = &colours[std::size_t(slot * 4 + k)];
            drawn.push_back(i);
        }
    }
    w.RecalcLayout();
    w.invalidate();
    const QImage img = plat::test::renderWindow(w);
    const auto inside = [](const plat::Rect& r, int x, int y) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    };
    for (std::size_t n = 0; n < drawn.size(); ++n) {
        const int i = drawn[n];
        const plat::Color c = colours[n].crColor;
        const QRgb wanted = qRgb(plat::redOf(c), plat::greenOf(c), plat::blueOf(c));
        const int slotEnd = w.GetSlotBoundaries()[i / kCellsPerSlot];
        int own = 0, elsewhere = 0;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                if (img.pixel(x, y) != wanted) continue;
                if (inside(w.GetCellRect(i), x, y) && x < slotEnd) ++own;
                else ++elsewhere;
                for (int j : drawn)
                    if (j != i && inside(w.GetCellRect(j), x, y)) ++elsewhere;
            }
        }
        if (i % kCellsPerSlot < 2) { EXPECT_GT(own, 0) << "cell " << i; }  // names and prices fit
        EXPECT_EQ(elsewhere, 0) << "cell " << i;
    }
    // Both names and prices are there; the second entry begins behind the first one's slot.
    for (int i : {0, 1, kCellsPerSlot, kCellsPerSlot + 1}) EXPECT_FALSE(w.GetCellRect(i).isEmpty()) << i;
    EXPECT_GE(w.GetCellRect(kCellsPerSlot).left, w.GetSlotBoundaries()[0]);
}

TEST_F(KtStatusWndTest, AtTheNarrowestWindowEachSlotKeepsItsFieldsApartAndDropsTheChangeFirst)
{
    // The bar of a 1024 pixel main window, and a wider one for comparison.
    const char* texts[] = {" 上证指数", "-3041.35 ", "-41.35", "-0.10%"};
    struct Case {
        int width;
        const char* what;
    } cases[] = {{1024, "1024 px"}, {1600, "1600 px"}, {700, "700 px"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKtStatusWnd& w = Make();
        w.moveWindow(plat::Rect{0, 0, c.width, 22});
        Put(0, 0, "000001");
        Put(1, 0, "600000");
        ResetIndexStripCells(0);
        std::vector<DrawIndexInfo>& cells = GetIndexStripCells();
        for (int slot = 0; slot < 2; ++slot)
            for (int k = 0; k < 4; ++k) cells[std::size_t(slot * kCellsPerSlot + k)].text = texts[k];
        w.RecalcLayout();
        w.invalidate();
        plat::test::renderWindow(w);
        plat::ClientDc cdc(w);
        // The strip's font, as the window draws with it.
        FontProperty* stripFont = GetPublicData()->FindFontEntry("指数条");
        plat::FontSelect font(cdc.dc(), stripFont ? stripFont->GetFont() : nullptr);
        const int space = cdc.dc().getTextExtent(" ").cx;
        for (int slot = 0; slot < 2; ++slot) {
            const int end = w.GetSlotBoundaries()[slot];
            int lastRight = -1;
            int room = 0, sum = 0;
            for (int k = 0; k < 4; ++k) {
                const plat::Rect r = w.GetCellRect(slot * kCellsPerSlot + k);
                const int width = cdc.dc().getTextExtent(texts[k]).cx;
                sum += width;
                if (r.isEmpty()) continue;
                // Whole (the name may be cut where name and price alone do not fit), inside
                // the slot, a space at least after the one before.
                if (k == kCellName && c.width < 1024)
                    EXPECT_LE(r.width(), width) << "slot " << slot;
                else
                    EXPECT_EQ(r.width(), width) << "slot " << slot << " cell " << k;
                EXPECT_LE(r.right, end) << "slot " << slot << " cell " << k;
                if (lastRight >= 0) { EXPECT_GE(r.left - lastRight, space) << "slot " << slot << " cell " << k; }
                lastRight = r.right;
            }
            room = end - w.GetCellRect(slot * kCellsPerSlot).left;
            // Name and price are always there; the change is dropped only when all four do not
            // fit, and the percent only when the change is gone.
            if (c.width >= 1024) { EXPECT_FALSE(w.GetCellRect(slot * kCellsPerSlot + kCellName).isEmpty()); }
            EXPECT_FALSE(w.GetCellRect(slot * kCellsPerSlot + kCellPrice).isEmpty());
            const bool change = !w.GetCellRect(slot * kCellsPerSlot + kCellChange).isEmpty();
            const bool percent = !w.GetCellRect(slot * kCellsPerSlot + kCellPercent).isEmpty();
            EXPECT_EQ(change, sum + 3 * space <= room) << "slot " << slot;
            if (!percent) { EXPECT_FALSE(change) << "slot " << slot; }
            // At 1024 pixels name, price and percent are there, at 1600 the change too.
            if (c.width >= 1024) { EXPECT_TRUE(percent) << "slot " << slot; }
            if (c.width >= 1600) { EXPECT_TRUE(change) << "slot " << slot; }
        }
        wnd.reset();
    }
}

#if defined(ORVEX_TESSEL_LIB)
namespace ktstatuswndtest_local {

// The connection's events as the child frame takes them: only whether it came up.
class ConnectedNotify : public CCommDataNotify {
public:
    plat::LParam OnQuoteEvent(plat::WParam, plat::LParam l) override
    {
        const auto* record = reinterpret_cast<const CommEventRecord*>(l);
        if (record && record->event == kCommEventConnected) connected = true;
        return 1;
    }
    bool connected = false;
};

} // namespace ktstatuswndtest_local

TEST_F(KtStatusWndTest, LoggedInAtTheStandInTheLabelShowsTheConnection)
{
    quoteserver::Server server(quoteserver::Options{});
    ASSERT_TRUE(server.Start());
    loopbacktest::UseBuiltCommLibrary(Path("built/"));
    const CommSiteInfo savedSite = CommSiteRecord();
    std::string writtenIni;
    loopbacktest::WriteStandInServer(server.Port(), &writtenIni);

    ConnectedNotify notify;
    commtest::CommDataWindow window(notify, "StatusStandInFrame");
    CCommDataManager& manager = GetCommDataManager();
    manager.CloseAllConnections();
    manager.owners.clear();
    manager.SetAutoTimerFlag(0);
    manager.OpenMarketConnections(window.id(), 1, 0, 0, 0, 0, 0, 0);
    CommConnection* connection = manager.GetConnection(1);
    ASSERT_NE(connection, nullptr);
    ASSERT_EQ(connection->Connect(), 1);
    for (int i = 0; i < 500 && !notify.connected; ++i) plat::App::processEvents(10);
    ASSERT_TRUE(notify.connected);
    EXPECT_EQ(server.Logins(), 1);

    // The window comes up offline; the clock's next second shows the connection, and the
    // text area follows the text.
    plat::test::useSimulatedTimers(true);
    CKtStatusWnd& w = Make();
    EXPECT_EQ(w.text(), kOfflineText);
    plat::test::advanceSimulatedTime(kClockTimerMs);
    EXPECT_EQ(w.text(), kConnectedText);
    EXPECT_EQ(w.GetStripRect().left, w.GetStatusRect().right);
    // A configured status-strip text is shown in its place.
    CKtControlApp app;
    app.SetProfileFile(Path("Setting/Brannock.ini"));
    app.WriteProfileString("CLIENT_TITLE", "状态条", "演示行情");
    plat::test::advanceSimulatedTime(kClockTimerMs);
    EXPECT_EQ(w.text(), "演示行情");
    // Without the connection the label goes back to offline. The window's queued events carry
    // the library's records: they go while it is loaded.
    window.destroy();
    manager.CloseAllConnections();
    KindConnectedFlag(-1, 0);
    plat::test::advanceSimulatedTime(kClockTimerMs);
    EXPECT_EQ(w.text(), kOfflineText);

    plat::test::useSimulatedTimers(false);
    manager.owners.clear();
    CommSiteRecord() = savedSite;
    if (!writtenIni.empty()) std::filesystem::remove(writtenIni);
    SetCommLibraryFolder({});
}
#endif
