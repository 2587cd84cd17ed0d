// "Compile Drag Data" at the frame: multi-period texts and records, typed codes for the page,
// links and their close timer, and the page-level requests of HandleInfoRequest.
#include "frame/requests/FrameRequests.h"

#include "common/AppServices.h"
#include "common/InfoPaths.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "dialogs/TechUnionItem.h"
#include "frame/commands/MenuCommandState.h"
#include "frame/requests/RequestTestSupport.h"
#include "info/web/KtHtmlView.h"
#include "info/ViewInfo.h"
#include "host/CommandIds.h"
#include "host/KeyInput.h"
#include "common/instruments/BourseRegistry.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Input.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace dragrequesttest_local {

using namespace requesttest;

// A frame that records its commands (with the multi-day input switch) and fixed info items.
class DragFrame : public CKtChildFrame {
public:
    bool OnMenuCommandRange(std::uint32_t id) override
    {
        commands.emplace_back(id, GetMultiPeriodInputSwitch());
        return true;
    }
    bool OnInfoMenuCommand(std::uint32_t id) override
    {
        infoItems.push_back(int(id));
        return true;
    }
    std::vector<std::pair<std::uint32_t, bool>> commands;
    std::vector<int> infoItems;
};

class KeyInfoView : public CViewInfo {
public:
    std::vector<std::pair<plat::WParam, plat::LParam>> keys;

protected:
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::WM_KEYDOWN) keys.emplace_back(w, l);
        return CViewInfo::windowProc(msg, w, l);
    }
};

class DragStockPage : public RequestPage {
public:
    StockUserInfo* GetCurrentStock(int, int) override { return stock; }
    StockUserInfo* stock = nullptr;
};

class DragRequestTest : public RequestFrameTest {
protected:
    void SetUp() override
    {
        RequestFrameTest::SetUp();
        drag = Open<DragFrame>("drag", plat::Rect{0, 0, 800, 600});
        ASSERT_NE(drag, nullptr);
        sent.clear();
    }
    void TearDown() override
    {
        plat::setOpenUrlHookForTests(nullptr);
        RequestFrameTest::TearDown();
    }
    plat::LParam Drag(std::uint32_t kind, DragDataInfo& record)
    {
        return plat::sendMessage(drag->id(), plat::registerMessage(kMsgCompileDragData), kind,
                                 reinterpret_cast<plat::LParam>(&record));
    }
    static DragDataInfo Text(const std::string& text, std::int32_t request = -1)
    {
        DragDataInfo r;
        r.SetText(text);
        r.request = request;
        return r;
    }
    std::vector<std::uint32_t> Commands() const
    {
        std::vector<std::uint32_t> ids;
        for (const auto& c : drag->commands) ids.push_back(c.first);
        return ids;
    }
    DragFrame* drag = nullptr;
};

} // namespace dragrequesttest_local
using namespace dragrequesttest_local;

TEST_F(DragRequestTest, MultiPeriodTextsSendTheirCommands)
{
    struct Case {
        std::string text;
        std::vector<std::uint32_t> commands;
    };
    char m15[16], d5[16];
    std::snprintf(m15, sizeof m15, ",M%i", 15);
    std::snprintf(d5, sizeof d5, ",D%i", 5);
    const Case cases[] = {
        {m15, {30012, 29846}}, {d5, {30012}}, {",MM", {30013}}, {",M0", {30012, 30038}},
        {",M1", {30012, 29844}}, {",M60", {30012, 29848}}, {"15", {30012}},
    };
    for (const Case& c : cases) {
        drag->commands.clear();
        DragDataInfo r = Text(c.text);
        EXPECT_EQ(Drag(0x1014, r), 0) << c.text;
        EXPECT_EQ(Commands(), c.commands) << c.text;
    }
}

TEST_F(DragRequestTest, SevenMinutesAreStoredAndAskedWithTheInputSwitchOff)
{
    DragDataInfo r = Text(",M7");
    Drag(0x1014, r);
    ASSERT_EQ(drag->commands.size(), 2u);
    EXPECT_EQ(drag->commands[1], std::make_pair(29852u, false));
    EXPECT_TRUE(GetMultiPeriodInputSwitch());
    const std::string profile = CPublicData::MainProfilePath();
    EXPECT_EQ(IniGetIntDef("多日线天数", "多周期类型", -1, profile), 1);
    EXPECT_EQ(IniGetIntDef("多日线天数", "多分钟", -1, profile), 7);
}

TEST_F(DragRequestTest, APeriodRecordBecomesItsText)
{
    DragDataInfo r;
    const std::uint8_t period[4] = {3, 0, 48, 0};  // count 3, kind 48: 15 minutes
    std::memcpy(r.text, period, sizeof period);
    Drag(0x1017, r);
    EXPECT_EQ(Commands(), (std::vector<std::uint32_t>{30012, 29846}));
    EXPECT_EQ(r.GetText(), ",M15");
    const struct {
        std::int16_t count, kind;
        const char* text;
    } texts[] = {{5, 16, ",D5"}, {24, 48, ",M120"}, {7, 48, ",M7"}, {2, 192, ",M2"}, {9, 224, ",S9"}, {1, -1, ",MM"}, {1, 3, ""}};
    for (const auto& t : texts) EXPECT_EQ(FormatPeriodText(t.count, t.kind), t.text) << t.kind;
}

TEST_F(DragRequestTest, APositiveNumberGoesToThePageAndNumberedPagesAreIgnored)
{
    DragDataInfo code = Text("600000");
    EXPECT_EQ(Drag(0x1000, code), plat::LParam(drag->id()));
    EXPECT_EQ(GetLastDragData().GetText(), "600000");
    for (const char* ignored : {"65", "6", "8", "85", "8001"}) {
        DragDataInfo r = Text(ignored);
        EXPECT_EQ(Drag(0x1000, r), 0) << ignored;
    }
}

TEST_F(DragRequestTest, OnlyWebLinksReachTheOpener)
{
    std::vector<std::string> opened;
    plat::setOpenUrlHookForTests([&](const std::string& url) { opened.push_back(url); });
    for (const char* url : {"http://127.0.0.1/x", "file:///etc/passwd", "javascript:alert(1)"}) {
        DragDataInfo r = Text(url, 2);
        EXPECT_EQ(Drag(0x100B, r), 0);
    }
    EXPECT_EQ(opened, std::vector<std::string>{"http://127.0.0.1/x"});
}

TEST_F(DragRequestTest, TheHiddenInfoPageClosesAfterTenSeconds)
{
    plat::test::useSimulatedTimers(true);
    drag->OuterRequests().StartInfoCloseTimer();
    const std::uint32_t id = drag->GetFrameTimerId() + 1;
    EXPECT_EQ(plat::test::simulatedTimerInterval(drag->id(), id), 10000u);
    plat::test::advanceSimulatedTime(9999);
    EXPECT_TRUE(plat::test::hasSimulatedTimer(drag->id(), id));
    plat::test::advanceSimulatedTime(1);
    EXPECT_FALSE(plat::test::hasSimulatedTimer(drag->id(), id));
    plat::test::useSimulatedTimers(false);
}

TEST_F(DragRequestTest, FixedInfoItemsRunNegatedAndAnswerOne)
{
    for (int n : {71, 72, 76}) {
        DragDataInfo r = Text(std::to_string(n));
        EXPECT_EQ(drag->HandleInfoRequest(0x1000, &r), 1);
    }
    EXPECT_EQ(drag->infoItems, (std::vector<int>{-71, -72, -76}));
}

TEST_F(DragRequestTest, TheInfoItemKeyFollowsTheExchange)
{
    SetInfoProvider("演示", false);
    frametest::WriteFile(dir / "Setting" / "InfoTree.ini", "[沪深]\n上证信息=sh/info.txt\n深证信息=sz/info.txt\n");
    DragStockPage page;
    ASSERT_TRUE(page.createView(*drag, plat::Rect{0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    drag->setActiveView(&page, false);
    struct Case {
        std::uint16_t market;
        const char* code;
        const char* path;  // in the request sent, empty: none
    };
    const Case cases[] = {{0x1101, "600000", "sh/info.txt"}, {0x1201, "000001", "sz/info.txt"}, {0x4101, "IF01", ""}};
    for (const Case& c : cases) {
        StockUserInfo stock;
        stock.key = CodeInfo(c.market, c.code);
        page.stock = &stock;
        sent.clear();
        DragDataInfo r = Text("15");
        EXPECT_EQ(drag->HandleInfoRequest(0x1000, &r), 1) << c.code;
        const std::string expected = c.path;
        bool found = false;
        for (const SentPacket& p : sent)
            found = found || std::string(p.bytes.begin(), p.bytes.end()).find(expected) != std::string::npos;
        if (!expected.empty()) { EXPECT_TRUE(found) << c.code; }
        page.stock = nullptr;
    }
    drag->setActiveView(nullptr, false);
    ResetInfoProviderForTests();
}

TEST_F(DragRequestTest, AnInfoPageTakesEnterAndFunctionKeys)
{
    KeyInfoView info;
    ASSERT_TRUE(info.createChild(*drag, plat::Rect{0, 0, 300, 300}, 1, plat::WS_CHILD | plat::WS_VISIBLE));
    CKtHtmlView browser;
    ASSERT_TRUE(browser.createView(info, plat::Rect{0, 0, 200, 200}, 2, nullptr));
    drag->setActiveView(&browser, false);
    DragDataInfo empty = Text("");
    EXPECT_EQ(drag->HandleInfoRequest(0x1000, &empty), 1);
    DragDataInfo f4 = Text("04");
    EXPECT_EQ(drag->HandleInfoRequest(0x1000, &f4), 1);
    const std::vector<std::pair<plat::WParam, plat::LParam>> expected = {{plat::VK_RETURN, 0x1000}, {plat::VK_F4, 0}};
    EXPECT_EQ(info.keys, expected);
    drag->setActiveView(nullptr, false);
}

namespace dragrequesttest_local {


// A chart page that keeps the code it has when its F9 runs.
class F9CodePage : public RequestPage {
public:
    std::vector<std::string> codes;

protected:
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::WM_KEYDOWN && w == plat::VK_F9)
            codes.emplace_back(GetCurrentCode()->code, strnlen(GetCurrentCode()->code, 6));
        return RequestPage::windowProc(msg, w, l);
    }
};

} // namespace dragrequesttest_local

// An instrument picked in the keyboard lookup while an info page has the keyboard opens the
// instrument's own page; it was taken as the page's Enter, which goes back to the quote table
// at the info page's own instrument. Enter alone and a typed function number stay the page's.
TEST_F(DragRequestTest, AnInstrumentPickedOnAnInfoPageOpensItsOwnPage)
{
    instrtest::WireType shares{"A股", 0x1101, 2, 0};
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20240515, 0, {shares},
                                                    {{"股票000", 0x1101, "600000", 1000, 0},
                                                     {"股票004", 0x1101, "600004", 800, 0}})),
              nullptr);
    F9CodePage chart;
    ASSERT_TRUE(chart.createView(*frame, plat::Rect{0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    frame->setActiveView(&chart, false);
    frametest::WindowsHost host;
    host.opened = frame;
    FrameAppHost* saved = GetFrameAppHost();
    SetFrameAppHost(&host);
    KeyInfoView info;
    ASSERT_TRUE(info.createChild(*drag, plat::Rect{0, 0, 300, 300}, 1, plat::WS_CHILD | plat::WS_VISIBLE));
    CKtHtmlView browser;
    ASSERT_TRUE(browser.createView(info, plat::Rect{0, 0, 200, 200}, 2, nullptr));
    drag->setActiveView(&browser, false);
    const struct {
        const char* text;
        const char* code;  // picked, empty: none
        bool opens;        // the instrument's page asked for
        std::vector<std::pair<plat::WParam, plat::LParam>> keys;  // pressed on the info page
        std::vector<std::string> shown;  // the codes the chart page's F9 ran on
    } cases[] = {
        {"", "600004", true, {}, {"600004"}},
        {"", "", false, {{plat::VK_RETURN, 0x1000}}, {}},
        {"04", "", false, {{plat::VK_F4, 0}}, {}},
    };
    for (const auto& c : cases) {
        info.keys.clear();
        host.opens.clear();
        chart.codes.clear();
        DragDataInfo r = Text(c.text);
        if (*c.code) CodeInfo(0x1101, c.code).toBytes(r.code);
        Drag(0x1000, r);
        EXPECT_EQ(info.keys, c.keys) << c.text << c.code;
        EXPECT_EQ(std::count(host.opens.begin(), host.opens.end(), kDefaultChartViewType) > 0, c.opens)
            << c.text << c.code;
        EXPECT_EQ(chart.codes, c.shown) << c.text << c.code;
    }
    drag->setActiveView(nullptr, false);
    frame->setActiveView(nullptr, false);
    SetFrameAppHost(saved);
    ClearAllBourses();
}

// Only a typed 03, 04 or 05 is pressed on an info page as its function key; the other numbers
// and texts are no key press.
TEST_F(DragRequestTest, OnAnInfoPageOnlyATypedThreeToFiveIsItsFunctionKeysPress)
{
    KeyInfoView info;
    ASSERT_TRUE(info.createChild(*drag, plat::Rect{0, 0, 300, 300}, 1, plat::WS_CHILD | plat::WS_VISIBLE));
    CKtHtmlView browser;
    ASSERT_TRUE(browser.createView(info, plat::Rect{0, 0, 200, 200}, 2, nullptr));
    drag->setActiveView(&browser, false);
    const struct {
        const char* text;
        std::uint32_t pressed;  // 0: no function key pressed
    } cases[] = {
        {"03", plat::VK_F3}, {"04", plat::VK_F4}, {"05", plat::VK_F5},
        {"01", 0}, {"02", 0}, {"06", 0}, {"07", 0}, {"08", 0}, {"10", 0}, {"12", 0},
        {"3", 0}, {"003", 0}, {"0a", 0}, {"13", 0},
    };
    for (const auto& c : cases) {
        info.keys.clear();
        DragDataInfo typed = Text(c.text);
        const plat::LParam r = drag->HandleInfoRequest(0x1000, &typed);
        int presses = 0;
        for (const auto& [key, lParam] : info.keys)
            if (key >= plat::VK_F1 && key <= plat::VK_F12 && key != plat::VK_F9) ++presses;
        if (c.pressed) {
            EXPECT_EQ(r, 1) << c.text;
            EXPECT_EQ(info.keys, (std::vector<std::pair<plat::WParam, plat::LParam>>{{c.pressed, 0}})) << c.text;
        } else {
            EXPECT_EQ(presses, 0) << c.text;
        }
    }
    drag->setActiveView(nullptr, false);
}

// The page's F9 runs on the typed input: a typed number (the lookup sends it without an
// instrument) is the text and leaves the page's instrument; a picked instrument becomes the code.
TEST_F(DragRequestTest, ATypedNumberReachesThePagesF9AsTheTypedTextAndKeepsItsInstrument)
{
    struct F9Page : RequestPage {
        std::vector<std::pair<std::string, std::string>> seen;  // typed text, page code at F9
    protected:
        plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override
        {
            if (msg == plat::WM_KEYDOWN && w == plat::VK_F9)
                seen.emplace_back(GetKeyInputBuffer(), std::string(GetCurrentCode()->code, strnlen(GetCurrentCode()->code, 6)));
            return RequestPage::windowProc(msg, w, l);
        }
    } page;
    ASSERT_TRUE(page.createView(*drag, plat::Rect{0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    drag->setActiveView(&page, false);
    formula::FormulaParamInfo shown;
    shown.first = 4;
    shown.market = 0x1101;
    std::memcpy(shown.code, "600000", 6);
    page.SetCurrentCode(&shown);
    const struct {
        const char* text;
        const char* code;  // the record's instrument, "" none
        const char* typed, *pageCode;
    } cases[] = {{"80", "", "80", "600000"}, {"8105", "", "8105", "600000"}, {"", "600036", "", "600036"}};
    for (const auto& c : cases) {
        DragDataInfo r = Text(c.text);
        if (*c.code) CodeInfo(0x1101, c.code).toBytes(r.code);
        drag->HandleInfoRequest(0x1000, &r);
        ASSERT_FALSE(page.seen.empty()) << c.text;
        EXPECT_EQ(page.seen.back(), std::make_pair(std::string(c.typed), std::string(c.pageCode))) << c.text << c.code;
    }
    ClearKeyInput();
    drag->setActiveView(nullptr, false);
}

TEST_F(DragRequestTest, ABlockOpensWithTheUserBlockWordWhenItExists)
{
    RequestPage page;
    ASSERT_TRUE(page.createView(*drag, plat::Rect{0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    drag->setActiveView(&page, false);
    DragDataInfo known = Text("自选板块");
    DragDataInfo unknown = Text("没有这个板块");
    EXPECT_EQ(drag->HandleInfoRequest(0x1007, &known), 1);
    EXPECT_EQ(drag->HandleInfoRequest(0x1007, &unknown), 1);
    ASSERT_EQ(page.opened.size(), 2u);
    EXPECT_EQ(page.opened[0].first, 130);
    EXPECT_EQ(page.opened[0].second, 0x8300);
    EXPECT_EQ(page.opened[0].market, 0);
    EXPECT_EQ(page.opened[0].GetName(), "自选板块");
    EXPECT_EQ(page.opened[1].second, 0x8200);
    drag->setActiveView(nullptr, false);
}

TEST_F(DragRequestTest, AFuturesCodeTypedIsSentOnAsAnInstrument)
{
    DragDataInfo r = Text("IF01");
    const CodeInfo futures(0x4101, "IF01");
    futures.toBytes(r.code);
    EXPECT_EQ(drag->HandleInfoRequest(0x1012, &r), -1);
    EXPECT_EQ(GetLastDragData().GetText(), "IF01");  // the 0x1000 request stored it
    DragDataInfo none = Text("");
    EXPECT_EQ(drag->HandleInfoRequest(0x1012, &none), -1);
    EXPECT_EQ(drag->HandleInfoRequest(0x1012, nullptr), -1);
}

TEST_F(DragRequestTest, TypedCodesNameTheirViewTypes)
{
    const struct {
        int kind;
        const char* text;
        int type;
    } cases[] = {{0x1007, "x", 26201}, {0x1000, "0", 30191}, {0x1000, "01", 26023}, {0x1000, "05", -5},
                 {0x1000, "06", 26236}, {0x1000, "09", 29797}, {0x1000, "10", 28491}, {0x1000, "123", -1},
                 {0x1000, "123456", -1}};
    for (const auto& c : cases) EXPECT_EQ(drag->OuterRequests().ViewTypeOfCode(c.kind, c.text), c.type) << c.text;
    FormulaParamInfo param;
    EXPECT_EQ(ViewTypeOfParam(nullptr), -1);
    param.first = 0x82;
    EXPECT_EQ(ViewTypeOfParam(&param), 26201);
    param.first = 0x110;
    EXPECT_EQ(ViewTypeOfParam(&param), 26201);
    reinterpret_cast<char*>(&param)[4] = 'J';
    EXPECT_EQ(ViewTypeOfParam(&param), 29856);
    param.first = 7;
    EXPECT_EQ(ViewTypeOfParam(&param), -1);
}

namespace dragrequesttest_local {

// The profile of the test's folder, as the application object keeps it.
class CombinationProfile : public AppServices {
public:
    explicit CombinationProfile(const std::string& file) { SetProfileFile(file); }
    plat::Window* GetMainWnd() const override { return nullptr; }
};

// A page that records the pane layouts it is given.
class LayoutPage : public RequestPage {
public:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(kMsgCompileDragData) && w == 0x1009) {
            std::string text;
            for (const auto& pane : *reinterpret_cast<OstWizardList*>(l)) {
                text += pane->name;
                for (const std::string& o : pane->indicators) text += "," + o;
                text += ";";
            }
            layouts.push_back(text);
            return 0;
        }
        return RequestPage::onMessage(msg, w, l);
    }
    std::vector<std::string> layouts;
};

} // namespace dragrequesttest_local

TEST_F(DragRequestTest, ACombinationNameLaysOutThePagesPanes)
{
    const std::string file = (dir / "Setting" / "Brannock.ini").string();
    CombinationProfile profile(file);
    frametest::WriteFile(file, "[我的收藏夹]\n三图=KLINE,MA;VOL;;MACD\n");
    const plat::MsgId message = plat::registerMessage(kMsgCompileDragData);
    const std::string name = "三图";
    // Without a page nothing is read; the name is never taken for a record.
    EXPECT_EQ(plat::sendMessage(drag->id(), message, 0x1008, reinterpret_cast<plat::LParam>(name.c_str())), 1);
    LayoutPage page;
    ASSERT_TRUE(page.createView(*drag, plat::Rect{0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    drag->setActiveView(&page, false);
    EXPECT_EQ(plat::sendMessage(drag->id(), message, 0x1008, reinterpret_cast<plat::LParam>(name.c_str())), 1);
    const std::string unknown = "没有";
    EXPECT_EQ(plat::sendMessage(drag->id(), message, 0x1008, reinterpret_cast<plat::LParam>(unknown.c_str())), 1);
    EXPECT_EQ(plat::sendMessage(drag->id(), message, 0x1008, 0), 1);
    // A name that stores no pane leaves the page as it is.
    EXPECT_EQ(page.layouts, std::vector<std::string>{"KLINE,MA;VOL;MACD;"});
    drag->setActiveView(nullptr, false);
}

// 键盘精灵+Ctrl: an instrument picked in the lookup with Ctrl held is laid over the page's chart,
// the request naming the page and the instrument as 叠加股票 does, and the page keeps its own
// instrument; a code no table holds lays nothing over; without Ctrl the page's F9 shows the pick.
TEST_F(DragRequestTest, AnInstrumentPickedWithCtrlIsLaidOverThePagesChart)
{
    instrtest::WireType shares{"A股", 0x1101, 2, 0};
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20240515, 0, {shares},
                                                    {{"股票000", 0x1101, "600000", 1000, 0},
                                                     {"股票005", 0x1101, "600005", 800, 0}})),
              nullptr);
    struct OverlayPage : RequestPage {
        std::vector<std::pair<std::uintptr_t, std::string>> laid;  // the page word, the instrument's code
        int f9 = 0;
    protected:
        plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override
        {
            if (msg == plat::WM_USER + 101 && l) {
                const auto* words = reinterpret_cast<const std::uintptr_t*>(l);
                const auto* stock = reinterpret_cast<const StockUserInfo*>(words[2]);
                if (words[0] == 13) laid.emplace_back(words[1], stock ? stock->key.codeText() : std::string("null"));
                return 0;
            }
            if (msg == plat::WM_KEYDOWN && w == plat::VK_F9) ++f9;
            return RequestPage::windowProc(msg, w, l);
        }
    } page;
    ASSERT_TRUE(page.createView(*drag, plat::Rect{0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    drag->setActiveView(&page, false);
    formula::FormulaParamInfo shown;
    shown.first = 96;
    shown.market = 0x1101;
    std::memcpy(shown.code, "600000", 6);
    page.SetCurrentCode(&shown);
    plat::Window* main = plat::Window::fromId(drag->id());
    ASSERT_NE(main, nullptr);
    const struct {
        const char* code;
        bool ctrl;
        std::vector<std::pair<std::uintptr_t, std::string>> laid;
        int f9;
        const char* pageCode;  // the page's code afterwards
    } cases[] = {
        {"600005", true, {{reinterpret_cast<std::uintptr_t>(&page), "600005"}}, 0, "600000"},
        {"600099", true, {}, 0, "600000"},
        {"600005", false, {}, 1, "600005"},
    };
    for (const auto& c : cases) {
        page.laid.clear();
        page.f9 = 0;
        DragDataInfo r = Text("");
        CodeInfo(0x1101, c.code).toBytes(r.code);
        if (c.ctrl) plat::test::injectKey(*main, plat::WM_KEYDOWN, plat::VK_CONTROL, plat::MK_CONTROL);
        ASSERT_EQ(plat::getKeyState(plat::VK_CONTROL) < 0, c.ctrl);
        drag->HandleInfoRequest(0x1000, &r);
        if (c.ctrl) plat::test::injectKey(*main, plat::WM_KEYUP, plat::VK_CONTROL, 0);
        EXPECT_EQ(page.laid, c.laid) << c.code << " ctrl " << c.ctrl;
        EXPECT_EQ(page.f9, c.f9) << c.code << " ctrl " << c.ctrl;
        EXPECT_EQ(std::string(page.GetCurrentCode()->code, strnlen(page.GetCurrentCode()->code, 6)), c.pageCode)
            << c.code << " ctrl " << c.ctrl;
    }
    ClearKeyInput();
    drag->setActiveView(nullptr, false);
    ClearAllBourses();
}
