// The search box: matching instruments by code and name, walking the list, its size and scroll
// bar, the marquee, hiding when its surroundings move, the hint and the keyboard lookup.
#include "controls/ACEdit.h"

#include "ControlsTestApp.h"
#include "common/bindings/ApiCompile.h"
#include "common/bindings/ExpressRequest.h"
#include "common/settings/PublicData.h"
#include "common/instruments/BourseRegistry.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Screen.h"
#include "platform/system/Library.h"
#include "platform/ui/App.h"
#include "platform/ui/TestSupport.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace acedittest_local {

constexpr std::uint32_t kBoxId = 88888;

bool WaitFor(const std::function<bool()>& pred, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return pred();
        plat::App::processEvents(5);
    }
    return true;
}

void Pause(int ms)
{
    WaitFor([] { return false; }, ms);
}

// The window timers on the test clock for one test: they fire when the test moves the clock.
struct SimulatedTimers {
    SimulatedTimers() { plat::test::useSimulatedTimers(true); }
    ~SimulatedTimers() { plat::test::useSimulatedTimers(false); }
};

// The box's parent: counts the box's notifications.
class BoxHost : public plat::Window {
public:
    std::vector<std::pair<plat::WParam, plat::LParam>> notes;
    int Count(plat::WParam what) const
    {
        return int(std::count_if(notes.begin(), notes.end(), [&](const auto& n) { return n.first == what; }));
    }

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == kSearchBoxMessage) notes.push_back({w, l});
        return 0;
    }
};

// A few hundred instruments: Shanghai 600000-600299 (every tenth an "ST" name), Shenzhen codes
// that hold 600 elsewhere, one code with letters, and a sector index table that is passed over.
void AddBourse(std::uint16_t word, const std::vector<std::pair<std::string, std::string>>& rows)
{
    CKtBourseInfo* b = FindOrCreateBourse(word);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->PrepareStockArray(int(rows.size())));
    for (int i = 0; i < int(rows.size()); ++i) {
        StockUserInfo* s = b->GetStockAt(i);
        ASSERT_NE(s, nullptr);
        s->key = CodeInfo(word, rows[i].first);
        s->setName(rows[i].second);
    }
}

class ACEditTest : public ctltest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        ClearAllBourses();
        std::vector<std::pair<std::string, std::string>> sh, sz, other, sector;
        for (int i = 299; i >= 0; --i) {
            char code[8];
            std::snprintf(code, sizeof code, "600%03d", i);
            sh.push_back({code, (i % 10 == 0 ? "ST股票" : "股票") + std::to_string(i)});
        }
        for (const char* c : {"000600", "300600", "002600", "000001", "000002"}) sz.push_back({c, std::string("深") + c});
        other.push_back({"ST0001", "港股一"});
        other.push_back({"AB0002", "港股二"});
        sector.push_back({"600999", "板块600"});
        AddBourse(0x1100, sh);
        AddBourse(0x1200, sz);
        AddBourse(0x2100, other);
        AddBourse(0x1400, sector);
        CPublicData* pd = GetPublicData();
        if (!pd->FindFontEntry(kSearchFontName)) pd->LoadSettings();
        CApiCompile::SetLibraryName(ORVEX_FAKE_QUILLON);
        ASSERT_TRUE(fake.load(ORVEX_FAKE_QUILLON));
        fake.resolveFunction<void()>("FakeQuillonReset")();

        plat::CreateParams p;
        p.style = plat::WS_POPUP | plat::WS_VISIBLE;
        p.rect = plat::Rect{200, 200, 600, 400};
        ASSERT_TRUE(host.create(p));
        ASSERT_TRUE(other2.createChild(host, plat::Rect{10, 100, 100, 130}, 2, plat::WS_VISIBLE));
        ASSERT_TRUE(box.create(plat::ES_MULTILINE | plat::WS_TABSTOP | plat::WS_BORDER | plat::WS_VISIBLE,
                               plat::Rect{10, 10, 210, 32}, host, kBoxId, 0));
        box.Setup();
        box.EnableSearch(true);
        // The program is active before the list shows: the activation's change would hide it.
        host.widget()->activateWindow();
        WaitFor([] { return QApplication::activeWindow() != nullptr; }, 5000);
        Pause(20);
        host.notes.clear();
    }
    void TearDown() override
    {
        box.destroy();
        host.destroy();
        ClearAllBourses();
        CApiCompile::SetLibraryName("");
        ProgramDirTest::TearDown();
    }
    void Type(const std::string& text)
    {
        for (char c : text) box.typeText(std::string(1, c));
    }
    bool ListShown() { return box.GetList().exists() && box.GetList().isVisible(); }
    BoxHost host;
    plat::Window other2;
    CACEdit box;
    plat::Library fake;
};

}  // namespace acedittest_local
using namespace acedittest_local;

TEST_F(ACEditTest, SetUpShowsTheHintInGreyWithTheSearchModeAndTheFont)
{
    EXPECT_EQ(box.text(), kSearchHint);
    EXPECT_EQ(box.GetWindowKind(), 1);
    EXPECT_EQ(box.GetSearchMode(), kSearchModeShowOnKey | kSearchModeNavigate);
    EXPECT_EQ(box.GetFrameColour(), CACEdit::kBackColour);
    EXPECT_FALSE(ListShown());
    const int h = box.GetList().GetRowHeight();
    EXPECT_GT(h, 0);
    box.SetSearchMode(16);
    EXPECT_EQ(box.GetSearchMode(), 17);
    box.SetSearchMode(1);
    EXPECT_EQ(box.GetSearchMode(), 1);
}

TEST_F(ACEditTest, SixHundredListsEveryCodeHoldingItSortedAndReturnTakesTheFirst)
{
    box.setText("");
    host.notes.clear();
    Type("600");
    ASSERT_TRUE(ListShown());
    const auto& got = box.GetList().Candidates();
    // 300 Shanghai codes and three Shenzhen ones; the sector table is passed over.
    ASSERT_EQ(got.size(), 303u);
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
    EXPECT_EQ(got.front(), "000600 深000600");
    EXPECT_EQ(got.back(), "600299 股票299");
    EXPECT_EQ(std::count(got.begin(), got.end(), "600999 板块600"), 0);
    EXPECT_EQ(box.GetList().GetSelectedIndex(), 0);
    EXPECT_EQ(host.Count(kSearchNotifyUpdate), 3);  // one per searched change
    EXPECT_EQ(host.notes.back().second, plat::LParam(kBoxId));
    plat::test::injectKeyStroke(box, plat::VK_RETURN);
    EXPECT_EQ(box.text(), "000600 深000600");
    EXPECT_FALSE(ListShown());
}

TEST_F(ACEditTest, LettersAreUpperCasedAndMatchNamesAndCodes)
{
    box.setText("");
    Type("st");
    const auto& got = box.GetList().Candidates();
    ASSERT_EQ(got.size(), 31u);  // thirty "ST" names and the code ST0001
    EXPECT_EQ(std::count(got.begin(), got.end(), "ST0001 港股一"), 1);
    EXPECT_EQ(std::count(got.begin(), got.end(), "600010 ST股票10"), 1);
    for (const std::string& e : got) EXPECT_NE(e.find("ST"), std::string::npos) << e;
}

TEST_F(ACEditTest, DeletingTheLastCharacterHidesTheListWithoutANotification)
{
    box.setText("");
    Type("6");
    ASSERT_TRUE(ListShown());
    host.notes.clear();
    box.setSel(0, -1);
    box.replaceSel("");
    EXPECT_EQ(box.text(), "");
    EXPECT_FALSE(ListShown());
    EXPECT_TRUE(host.notes.empty());
    // A text that matches nothing hides it too, but is reported.
    Type("zzz");
    EXPECT_FALSE(ListShown());
    EXPECT_EQ(host.Count(kSearchNotifyUpdate), 3);
}

TEST_F(ACEditTest, DownOnTheLastWrapsToTheFirstAndPageDownStopsAtTheLast)
{
    box.setText("");
    Type("6000");  // 600000 ... 600099
    ASSERT_TRUE(ListShown());
    CACListWnd& list = box.GetList();
    const int n = int(list.Candidates().size());
    ASSERT_EQ(n, 100);
    host.notes.clear();
    plat::test::injectKeyStroke(box, plat::VK_END);
    EXPECT_EQ(list.GetSelectedIndex(), n - 1);
    EXPECT_EQ(box.GetTypedText(), list.Candidates()[n - 1]);
    EXPECT_EQ(box.text(), "6000");  // navigation leaves the text
    plat::test::injectKeyStroke(box, plat::VK_DOWN);
    EXPECT_EQ(list.GetSelectedIndex(), 0);
    plat::test::injectKeyStroke(box, plat::VK_UP);
    EXPECT_EQ(list.GetSelectedIndex(), n - 1);
    plat::test::injectKeyStroke(box, plat::VK_HOME);
    EXPECT_EQ(list.GetSelectedIndex(), 0);
    for (int i = 0; i < 20; ++i) plat::test::injectKeyStroke(box, plat::VK_NEXT);
    EXPECT_EQ(list.GetSelectedIndex(), n - 1);
    plat::test::injectKeyStroke(box, plat::VK_PRIOR);
    EXPECT_EQ(list.GetSelectedIndex(), n - 1 - CACListWnd::kVisibleRows);
    EXPECT_EQ(host.Count(kSearchNotifyKey), 25);
    // The selected row comes into view (without animation above 50 candidates).
    EXPECT_LE(list.GetTopIndex(), list.GetSelectedIndex());
    EXPECT_GT(list.GetTopIndex() + CACListWnd::kVisibleRows, list.GetSelectedIndex());
    plat::test::injectKeyStroke(box, plat::VK_ESCAPE);
    EXPECT_FALSE(ListShown());
}

TEST_F(ACEditTest, TheListSitsBelowTheBoxAtItsWidthAndAtMostSixRowsHigh)
{
    const int border = plat::getSystemMetrics(plat::SM_CYBORDER);
    box.setText("");
    Type("60002");  // 600020 ... 600029
    ASSERT_TRUE(ListShown());
    CACListWnd& list = box.GetList();
    EXPECT_TRUE(list.IsScrollBarShown());
    EXPECT_EQ(list.windowRect().height(), 6 * list.GetRowHeight() + 2 * border);
    EXPECT_EQ(list.windowRect().left, box.windowRect().left);
    EXPECT_EQ(list.windowRect().top, box.windowRect().bottom);
    EXPECT_EQ(list.windowRect().width(), box.windowRect().width());

}

TEST_F(ACEditTest, SevenCandidatesShowTheScrollBarAndSixDont)
{
    const int border = plat::getSystemMetrics(plat::SM_CYBORDER);
    CACListWnd& list = box.GetList();
    for (int count : {7, 6}) {
        ClearAllBourses();
        std::vector<std::pair<std::string, std::string>> rows;
        for (int i = 0; i < count; ++i) rows.push_back({"00070" + std::to_string(i), "七" + std::to_string(i)});
        rows.push_back({"000800", "八"});
        AddBourse(0x1200, rows);
        box.setText("");
        Type("0007");
        ASSERT_EQ(int(list.Candidates().size()), count);
        EXPECT_EQ(list.IsScrollBarShown(), count == 7) << count;
        EXPECT_EQ(list.windowRect().height(), std::min(count, 6) * list.GetRowHeight() + 2 * border) << count;
    }
}

TEST_F(ACEditTest, AWideSelectedEntryScrollsOneCharacterEvery600Ms)
{
    const SimulatedTimers simulated;
    box.moveWindow(plat::Rect{10, 10, 70, 32});
    box.setText("");
    Type("600010");
    CACListWnd& list = box.GetList();
    ASSERT_TRUE(ListShown());
    ASSERT_EQ(list.Candidates().size(), 1u);
    plat::test::injectKeyStroke(box, plat::VK_DOWN);  // wraps to the one entry: the marquee starts
    EXPECT_EQ(list.GetMarqueeIndex(), 0);
    EXPECT_EQ(list.GetMarqueeOffset(), 0);
    plat::test::advanceSimulatedTime(CACListWnd::kMarqueeMs - 1);
    EXPECT_EQ(list.GetMarqueeOffset(), 0);
    plat::test::advanceSimulatedTime(1);
    EXPECT_EQ(list.GetMarqueeOffset(), 1);
    plat::test::advanceSimulatedTime(CACListWnd::kMarqueeMs - 1);
    EXPECT_EQ(list.GetMarqueeOffset(), 1);
    plat::test::advanceSimulatedTime(1);
    EXPECT_EQ(list.GetMarqueeOffset(), 2);
}

TEST_F(ACEditTest, MovingTheMainWindowHidesTheListWithin200Ms)
{
    const SimulatedTimers simulated;
    box.setText("");
    Type("6001");
    ASSERT_TRUE(ListShown());
    plat::test::advanceSimulatedTime(250);
    EXPECT_TRUE(ListShown());  // nothing moved
    host.moveWindow(plat::Rect{250, 220, 650, 420});
    plat::test::advanceSimulatedTime(CACListWnd::kWatchMs);
    EXPECT_FALSE(ListShown());
    // The application losing the activation hides it as well.
    Type("1");
    ASSERT_TRUE(ListShown());
    box.GetList().send(plat::WM_ACTIVATEAPP, 0, 0);
    EXPECT_FALSE(ListShown());
}

TEST_F(ACEditTest, TheFocusOpensOneKeyboardLookupAndLosingItBringsTheHintBack)
{
    host.widget()->activateWindow();
    Pause(20);
    box.setFocus();
    ASSERT_TRUE(WaitFor([&] { return box.IsHighlighted(); }, 5000));
    EXPECT_EQ(box.text(), "");
    EXPECT_EQ(box.GetFrameColour(), CACEdit::kHighlightBrush);
    EXPECT_EQ(fake.resolveFunction<int()>("FakeQuillonExpressCount")(), 1);
    int code = 0;
    ExpressRequest request;
    KeyboardLookupRecord lookup;
    ASSERT_TRUE(fake.resolveFunction<bool(int*, ExpressRequest*, KeyboardLookupRecord*)>("FakeQuillonLastExpress")(
        &code, &request, &lookup));
    EXPECT_EQ(code, kExpressCodeLookup);
    EXPECT_EQ(request.kind, kExpressKindKeyboardLookup);
    EXPECT_EQ(request.value, kExpressLookupValue);
    EXPECT_EQ(request.text, nullptr);
    const plat::Rect r = box.windowRect();
    EXPECT_EQ(lookup.rect, (plat::Rect{r.left, r.bottom, r.right, r.bottom}));
    EXPECT_EQ(lookup.target, box.id());  // no child frame: the box itself
    EXPECT_EQ(lookup.flags, kLookupFlagPlaced | kLookupFlagTarget);

    Type("600");
    ASSERT_TRUE(ListShown());
    other2.setFocus();
    ASSERT_TRUE(WaitFor([&] { return !box.IsHighlighted(); }, 5000));
    EXPECT_EQ(box.text(), kSearchHint);
    EXPECT_EQ(fake.resolveFunction<int()>("FakeQuillonExpressCount")(), 1);
}

TEST_F(ACEditTest, AClickOnARowTakesItAndTheListHidesAfterAPause)
{
    box.setText("");
    Type("6001");
    CACListWnd& list = box.GetList();
    ASSERT_TRUE(ListShown());
    const int row = list.GetRowHeight();
    const int b = plat::getSystemMetrics(plat::SM_CYBORDER);
    plat::test::injectMouse(list, plat::WM_MOUSEMOVE, plat::Point{10, b + row * 2 + row / 2});
    EXPECT_EQ(list.GetSelectedIndex(), 2);
    plat::test::injectMouse(list, plat::WM_LBUTTONDOWN, plat::Point{10, b + row * 2 + row / 2});
    plat::test::injectMouse(list, plat::WM_LBUTTONUP, plat::Point{10, b + row * 2 + row / 2});
    EXPECT_EQ(box.text(), "600102 股票102");
    EXPECT_FALSE(ListShown());
}

TEST_F(ACEditTest, NavigationKeysInAnEmptyBoxShowTheCurrentCandidates)
{
    box.setText("");
    Type("6001");
    ASSERT_TRUE(ListShown());
    plat::test::injectKeyStroke(box, plat::VK_ESCAPE);
    ASSERT_FALSE(ListShown());
    box.EnableSearch(false);
    box.setText("");
    box.EnableSearch(true);
    plat::test::injectKeyStroke(box, plat::VK_DOWN);
    EXPECT_TRUE(ListShown());
    EXPECT_EQ(box.GetList().Candidates().size(), 100u);
}

TEST_F(ACEditTest, TheBoxMessageWithKeyDownTakesTheListsEntryToNavigate)
{
    box.setText("");
    Type("6002");
    ASSERT_TRUE(ListShown());
    box.GetList().SetSelectedIndex(3);
    host.notes.clear();
    EXPECT_EQ(box.send(kSearchBoxMessage, 0, plat::LParam(kSearchNotifyKey)), 0);
    EXPECT_EQ(box.GetTypedText(), "600203 股票203");
    EXPECT_EQ(box.GetList().GetSelectedIndex(), 3);  // taken as it is, not stepped
    EXPECT_EQ(host.Count(kSearchNotifyKey), 1);
    EXPECT_EQ(box.text(), "6002");
}
