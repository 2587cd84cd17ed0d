// The composite ranking grid: its request, the fills of composite and paged answers, the title
// bar, its buttons and the focus row moving between grids.
#include "tests/quote/GridTableTestSupport.h"

#include "controls/SkinBitmaps.h"
#include "controls/grid/ColumnDictionary.h"
#include "controls/grid/GridPaintSupport.h"
#include "platform/controls/Menu.h"
#include "platform/frame/MdiFrame.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Input.h"
#include "platform/ui/TestSupport.h"
#include "common/instruments/BourseLoader.h"
#include "common/instruments/MarketTypes.h"
#include "data/comm/QuoteListRequest.h"
#include "quote/pages/OstGridTableSpe.h"
#include "view/ViewCutPage.h"
#include "tools/quoteserver/QuoteServer.h"

#include <QtGui/QImage>

#include <cstring>
#include <set>
#include <string>

namespace ost_grid_table_spe_local {

using gridtabletest::GridTableFixture;

// A ranking report or block ranking view that counts its requests and grid resets.
class RankingView : public CViewCutPage {
public:
    bool ranking = true;
    bool block = false;
    int requests = 0;
    int resets = 0;
    bool IsSortReportView() override { return ranking; }
    bool IsBlockSortReportView() override { return block; }
    void RequestPageData() override { ++requests; }
    void ResetGrid() override { ++resets; }
};

// A window between the host and a grid, so the grid's parent has a parent.
class Pane : public plat::Window {};

std::vector<std::uint8_t> Item(std::uint16_t market, const std::string& code, std::uint32_t price, std::int32_t value)
{
    std::vector<std::uint8_t> item(16, 0);
    PutRequestU16(item.data(), market);
    std::memcpy(item.data() + 2, code.data(), std::min<std::size_t>(6, code.size()));
    PutRequestU32(item.data() + 8, price);
    PutRequestU32(item.data() + 12, std::uint32_t(value));
    return item;
}

// A section: the 24-byte header with kind, count and period, then the items.
std::vector<std::uint8_t> Section(int kind, int period, const std::vector<std::vector<std::uint8_t>>& items,
                                  int count = -1)
{
    std::vector<std::uint8_t> s(24, 0);
    PutRequestU16(s.data() + 16, std::uint16_t(kind));
    PutRequestU16(s.data() + 18, std::uint16_t(count < 0 ? int(items.size()) : count));
    PutRequestU16(s.data() + 22, std::uint16_t(period));
    for (const auto& i : items) s.insert(s.end(), i.begin(), i.end());
    return s;
}

// A paged answer: the 28-byte header with kind, count, total, period and first row.
std::vector<std::uint8_t> Page(int kind, int total, int first, const std::vector<std::vector<std::uint8_t>>& items)
{
    std::vector<std::uint8_t> s(28, 0);
    PutRequestU16(s.data(), rankgrid::kPagedRankingAnswer);
    PutRequestU16(s.data() + 16, std::uint16_t(kind));
    PutRequestU16(s.data() + 18, std::uint16_t(items.size()));
    PutRequestU16(s.data() + 20, std::uint16_t(total));
    PutRequestU16(s.data() + 24, std::uint16_t(first));
    for (const auto& i : items) s.insert(s.end(), i.begin(), i.end());
    return s;
}

class OstGridTableSpeTest : public gridtabletest::WorkspaceFixture {
protected:
    void TearDown() override
    {
        plat::setMenuTrackHook({});
        for (auto& g : grids) g->destroy();
        grids.clear();
        if (view.exists()) view.destroy();
        WorkspaceFixture::TearDown();
    }
    // A grid of the kind's panel, set up as a host view does.
    COstGridTableSpe& Make(int kind, plat::Window* parent = nullptr, plat::Rect rc = {0, 0, 300, 212})
    {
        grids.push_back(std::make_unique<COstGridTableSpe>());
        COstGridTableSpe& g = *grids.back();
        g.Create(rc, parent ? parent : &host, 2000 + std::uint32_t(grids.size()));
        g.SetPanel(CreateRankPanelInfo(kind));
        GridTableInfo info;
        info.countWord = 1;
        g.SetupTable(&info);
        return g;
    }
    std::string Text(COstGridTableSpe& g, int row, std::uint16_t id)
    {
        const int col = g.GetColumnIndexById(id);
        CGridCell* cell = g.GetCell(row, col);
        return cell ? cell->text : std::string("<none>");
    }

    std::vector<std::unique_ptr<COstGridTableSpe>> grids;
    RankingView view;
};

TEST(RankPanelTableTest, NineKindsInBitOrderWithTheirTitles)
{
    std::array<std::int16_t, kRankPanelCount> kinds{};
    EXPECT_EQ(GetRankKinds(&kinds), 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(kinds[std::size_t(i)], 1 << i);
    const auto table = GetRankPanelTable();
    ASSERT_EQ(table.size(), 9u);
    EXPECT_STREQ(table[1].title, "快速涨幅排名");
    EXPECT_EQ(table[4].kind, 8);
    auto panel = CreateRankPanelInfo(128);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->index, 7);
    EXPECT_EQ(panel->title, "今日量比排名");
    EXPECT_EQ(CreateRankPanelInfo(512), nullptr);
}

TEST_F(OstGridTableSpeTest, TheValueColumnIsThereWhicheverGroupAQuoteTableLoadedLast)
{
    const std::string previous = g_BaseColumnGroup;
    // A share market's table loads 自选, whose common set has no 金额; a futures table 国内期货.
    for (const char* group : {"自选", "国内期货", ""}) {
        g_BaseColumnGroup = group;
        COstGridTableSpe& g = Make(1);
        EXPECT_EQ(g.GetColumnCount(), 3) << group;
        EXPECT_EQ(g.GetColumnIndexById(quotecol::kPrice), 1) << group;
        EXPECT_EQ(g.GetColumnIndexById(10067), 2) << group;
        EXPECT_EQ(g_BaseColumnGroup, group) << "the quote tables keep their group";
    }
    g_BaseColumnGroup = previous;
}

TEST_F(OstGridTableSpeTest, TheGridHasThreeColumnsAndTwentyOnePixelRows)
{
    COstGridTableSpe& g = Make(1);
    EXPECT_EQ(g.GetColumnCount(), 3);
    EXPECT_EQ(g.GetColumnIndexById(quotecol::kName), 0);
    EXPECT_EQ(g.GetColumnIndexById(quotecol::kPrice), 1);
    EXPECT_EQ(g.GetColumnIndexById(10067), 2);
    EXPECT_EQ(g.GetDefRowHeight(0), 21);
    EXPECT_EQ(g.GetDisplayMode(), 0x80001u);
    EXPECT_EQ(g.GetPanel()->grid, &g);
}

TEST_F(OstGridTableSpeTest, TheCompositeRequestAsksForEveryKindWithTheRowsThePaneShows)
{
    Pane pane;
    ASSERT_TRUE(pane.createChild(host, plat::Rect{0, 0, 320, 400}, 77, plat::WS_CHILD | plat::WS_VISIBLE));
    COstGridTableSpe& tall = Make(1, &pane, {0, 0, 300, 212});
    COstGridTableSpe& tiny = Make(2, &pane, {0, 0, 300, 10});
    COstGridTableSpe& top = Make(4, nullptr, {0, 0, 300, 400});

    const struct {
        COstGridTableSpe* grid;
        std::uint16_t market;
        std::uint16_t sent;
        int rows;
    } cases[] = {{&tall, 0x1101, 0x1101, 9}, {&tiny, 0x1101, 0x1101, 9}, {&top, 0x1141, 0x1301, 9},
                 {&tall, 0, 0, 9}};
    for (const auto& c : cases) {
        std::uint16_t length = 0;
        auto p = c.grid->BuildCompositeRequest(&length, 0x37, c.market);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(length, 36);
        EXPECT_EQ(GetAnswerU16(p.get()), 0x0205);
        EXPECT_EQ(p[2], 0x37);
        EXPECT_EQ(p[3], 0);
        EXPECT_EQ(std::uint32_t(GetAnswerI32(p.get() + 4)), c.grid->GetOwnerWord());
        EXPECT_NE(FindRequestOwner(std::uint32_t(GetAnswerI32(p.get() + 4))), nullptr);
        EXPECT_EQ(GetAnswerU16(p.get() + 8), c.sent);
        EXPECT_EQ(GetAnswerU16(p.get() + 20), c.sent);
        EXPECT_EQ(GetAnswerU16(p.get() + 16), 2);
        EXPECT_EQ(GetAnswerU16(p.get() + 22), c.rows);
        EXPECT_EQ(GetAnswerU16(p.get() + 24), 0x01FF);
        EXPECT_EQ(GetAnswerU16(p.get() + 26), 0);
        for (int i : {10, 12, 14, 18, 28, 32}) EXPECT_EQ(GetAnswerU16(p.get() + i), 0) << i;
    }
    // The quote grid's own request path builds the same request with market 0.
    std::uint16_t length = 0;
    auto own = tall.BuildRequest(&length, 5, -1);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(GetAnswerU16(own.get() + 8), 0);
    // 232 pixels: (232 - 0.5) / 21 = 11, less the title row.
    tall.moveWindow(plat::Rect{0, 0, 300, 232}, false);
    EXPECT_EQ(tall.RowsPerRanking(), 10);
    COstGridTableSpe none;
    EXPECT_EQ(none.BuildCompositeRequest(&length, 1, 0x1101), nullptr);
    EXPECT_EQ(length, 0);
    tall.destroy();
    tiny.destroy();
}

TEST_F(OstGridTableSpeTest, FastRankingTitlesFollowTheAnswersPeriod)
{
    const struct {
        int kind;
        int period;
        const char* title;
    } cases[] = {{4, 0, "快速涨幅排名"}, {8, 0, "快速跌幅排名"}, {4, 3, "3分钟涨幅排名"},
                 {8, 3, "3分钟跌幅排名"}, {1, 3, "今日涨幅排名"}};
    for (const auto& c : cases) {
        COstGridTableSpe& g = Make(c.kind);
        const auto s = Section(c.kind, c.period, {Item(0x1101, "600001", 1100, 250)});
        FillRankingPanel(&g, s.data(), s.size(), g.GetPanel()->index);
        EXPECT_EQ(g.GetPanel()->title, c.title) << c.kind << "/" << c.period;
    }
}

TEST_F(OstGridTableSpeTest, APanelFillSkipsEmptyAndUnknownItemsAndFormatsPriceAndValue)
{
    COstGridTableSpe& g = Make(1);
    const auto s = Section(1, 0,
                           {Item(0x1101, "600001", 1100, 2500), Item(0, "600002", 1000, 100),
                            Item(0x1101, "999999", 1000, 100), Item(0x1101, "600003", 0, 0),
                            Item(0x1101, "600004", 900, -1500)});
    FillRankingPanel(&g, s.data(), s.size(), 0);
    ASSERT_EQ(g.GetRowCount(), 4);
    EXPECT_EQ(g.GetRowStock(1), Share(1));
    EXPECT_EQ(g.GetRowStock(2), Share(3));
    EXPECT_EQ(g.GetRowStock(3), Share(4));
    // 1100 against 1001 in the market's units of 100, value / 1000 with "%".
    EXPECT_EQ(Text(g, 1, quotecol::kPrice), "+11.00");
    EXPECT_EQ(Text(g, 1, 10067), "+2.50%");
    // Price 0: the previous close with a blank sign; value 0: the empty-value text.
    EXPECT_EQ(Text(g, 2, quotecol::kPrice), " 10.03");
    EXPECT_EQ(Text(g, 2, 10067), " －");
    EXPECT_EQ(Text(g, 3, 10067), "-1.50%");
    EXPECT_EQ(Text(g, 1, quotecol::kName), Share(1)->GetName());
}

TEST_F(OstGridTableSpeTest, ValueFormatsOfThePanelIndexes)
{
    const struct {
        int kind;
        std::int32_t value;
        const char* text;
    } cases[] = {{4, 250, "+2.50%"}, {16, -75, "-0.75%"}, {128, 150, "+1.50"}, {256, 123456, "+1234.56"}};
    for (const auto& c : cases) {
        COstGridTableSpe& g = Make(c.kind);
        const auto s = Section(c.kind, 0, {Item(0x1101, "600001", 1100, c.value)});
        FillRankingPanel(&g, s.data(), s.size(), g.GetPanel()->index);
        EXPECT_EQ(Text(g, 1, 10067), c.text) << c.kind;
    }
}

// A fall, a fast fall or a negative order ratio is drawn with its minus, so a ranking's figure
// reads like the quote table's 涨幅%; amounts and volume ratios are drawn bare. The quote
// table's own amount column keeps its dictionary style.
TEST_F(OstGridTableSpeTest, TheValueColumnDrawsTheSignOfItsPerCents)
{
    const struct {
        int kind;
        std::int32_t value;
        const char* drawn;
    } cases[] = {{2, -2300, "-2.30%"}, {8, -75, "-0.75%"}, {32, -9500, "-95.00%"},
                 {1, 2300, "+2.30%"},  {128, 150, "1.50"},   {256, 123456, "1234.56"}};
    for (const auto& c : cases) {
        COstGridTableSpe& g = Make(c.kind);
        const auto s = Section(c.kind, 0, {Item(0x1101, "600001", 1100, c.value)});
        FillRankingPanel(&g, s.data(), s.size(), g.GetPanel()->index);
        const int col = g.GetColumnIndexById(10067);
        EXPECT_EQ(g.cellPainter.GetDrawnText(1, col), c.drawn) << c.kind;
        EXPECT_EQ(g.cellPainter.GetShownText(1, col), c.drawn) << c.kind;
    }
    qzTableColume amount(10067);
    EXPECT_TRUE(amount.GetStyle() & 0x100);
}

TEST_F(OstGridTableSpeTest, SectionsOfAnotherKindOrCutShortAreHandledSafely)
{
    COstGridTableSpe& g = Make(2);
    auto other = Section(1, 0, {Item(0x1101, "600001", 1100, 100)});
    FillRankingPanel(&g, other.data(), other.size(), 3);
    EXPECT_EQ(g.GetRowCount(), 1);
    // A count beyond the bytes present: only the whole items are read.
    auto cut = Section(2, 0, {Item(0x1101, "600001", 1100, 100), Item(0x1101, "600002", 1100, 100)}, 500);
    cut.resize(cut.size() - 3);
    FillRankingPanel(&g, cut.data(), cut.size(), 3);
    EXPECT_EQ(g.GetRowCount(), 2);
    // Shorter than a header: nothing.
    FillRankingPanel(&g, cut.data(), 20, 3);
    EXPECT_EQ(g.GetRowCount(), 2);
    // No known instrument: the table is re-laid out to its fixed rows only.
    auto unknown = Section(2, 0, {Item(0x1101, "999999", 1100, 100)});
    FillRankingPanel(&g, unknown.data(), unknown.size(), 3);
    EXPECT_EQ(g.GetRowCount(), 1);
}

TEST_F(OstGridTableSpeTest, PagedFillsPlaceThePageAtItsFirstRowAndCutItAtTheTotal)
{
    COstGridTableSpe& g = Make(1);
    const auto a = Page(1, 5, 3, {Item(0x1101, "600001", 1100, 0), Item(0x1101, "600002", 1000, 10),
                                  Item(0x1101, "600003", 1000, 10)});
    FillRankingPage(&g, a.data(), a.size(), 0);
    EXPECT_EQ(g.m_nFirstRow, 3);
    ASSERT_EQ(g.GetRowCount(), 6);
    EXPECT_EQ(g.GetRowStock(4), Share(1));
    EXPECT_EQ(g.GetRowStock(5), Share(2));
    EXPECT_EQ(g.GetRowStock(1), nullptr);
    // The rise and fall rankings show a zero value as " 0.00%".
    EXPECT_EQ(Text(g, 4, 10067), " 0.00%");

    COstGridTableSpe& fast = Make(4);
    const auto b = Page(4, 2, 0, {Item(0x1101, "600001", 1100, 0)});
    FillRankingPage(&fast, b.data(), b.size(), 1);
    EXPECT_EQ(Text(fast, 1, 10067), " －");
    // A first row past the total fills nothing.
    const auto c = Page(4, 2, 7, {Item(0x1101, "600001", 1100, 5)});
    FillRankingPage(&fast, c.data(), c.size(), 1);
    EXPECT_EQ(fast.GetRowStock(1), nullptr);
}

TEST_F(OstGridTableSpeTest, CutSectionsCarryTheirKindsItems)
{
    std::vector<std::uint8_t> answer(24, 0);
    PutRequestU16(answer.data() + 16, 1 | 4);
    PutRequestU16(answer.data() + 18, 2);
    PutRequestU16(answer.data() + 22, 3);
    for (const char* code : {"600001", "600002", "600003", "600004"}) {
        const auto i = Item(0x1101, code, 1000, 1);
        answer.insert(answer.end(), i.begin(), i.end());
    }
    const auto s = CutRankingSection(answer.data(), answer.size(), 4);
    ASSERT_EQ(s.size(), 24u + 32u);
    EXPECT_EQ(GetAnswerU16(s.data() + 16), 4);
    EXPECT_EQ(GetAnswerU16(s.data() + 22), 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.data() + 26), 6), "600003");
    EXPECT_TRUE(CutRankingSection(answer.data(), answer.size(), 2).empty());
    EXPECT_TRUE(CutRankingSection(answer.data(), answer.size() - 1, 4).empty());
}

TEST_F(OstGridTableSpeTest, UpAndDownCrossBetweenGridsOnlyFromTheEdgeRows)
{
    COstGridTableSpe& a = Make(1, nullptr, {0, 0, 300, 200});
    COstGridTableSpe& b = Make(2, nullptr, {0, 210, 300, 400});
    const auto sa = Section(1, 0, {Item(0x1101, "600001", 1, 1), Item(0x1101, "600002", 1, 1), Item(0x1101, "600003", 1, 1)});
    const auto sb = Section(2, 0, {Item(0x1101, "600004", 1, 1), Item(0x1101, "600005", 1, 1)});
    FillRankingPanel(&a, sa.data(), sa.size(), 0);
    FillRankingPanel(&b, sb.data(), sb.size(), 3);

    const struct {
        int fromRow;
        int key;
        bool moves;
        int toRow;
    } cases[] = {{1, 38, true, 2}, {3, 40, true, 1}, {2, 38, false, -1}, {2, 40, false, -1}, {1, 40, false, -1}};
    for (const auto& c : cases) {
        a.SetFocusCell(c.fromRow, 1);
        b.SetFocusCell(-1, -1);
        EXPECT_EQ(b.TakeFocusFrom(&a, c.key), c.moves) << c.fromRow << "/" << c.key;
        if (c.moves) {
            EXPECT_EQ(b.GetFocusCell().row, c.toRow);
            EXPECT_EQ(b.GetFocusCell().col, 1);
            EXPECT_FALSE(a.IsValid(a.GetFocusCell()));
        } else {
            EXPECT_EQ(a.GetFocusCell().row, c.fromRow);
            EXPECT_FALSE(b.IsValid(b.GetFocusCell()));
        }
    }
    // Itself, nothing, or a previous grid without a focus row.
    EXPECT_FALSE(b.TakeFocusFrom(&b, 38));
    EXPECT_FALSE(b.TakeFocusFrom(nullptr, 38));
    a.SetFocusCell(-1, -1);
    EXPECT_FALSE(b.TakeFocusFrom(&a, 0));
}

TEST_F(OstGridTableSpeTest, F5ActsAsEnterAndCtrlF1AndF6AreSwallowed)
{
    class KeyGrid : public COstGridTableSpe {
    public:
        std::vector<std::uint32_t> clicks;
        void OnLButtonDblClk(std::uint32_t flags, int, int) override { clicks.push_back(flags); }
    } g;
    g.Create(plat::Rect{0, 0, 200, 200}, &host, 3001);
    g.OnKeyDown(plat::VK_F5, 1, 0);
    EXPECT_EQ(g.clicks, (std::vector<std::uint32_t>{116}));
    plat::Msg f1{g.id(), plat::WM_KEYDOWN, plat::VK_F1, 0, {}};
    EXPECT_FALSE(g.preTranslateMessage(f1));  // Ctrl not held
    plat::Msg other{g.id(), plat::WM_KEYUP, plat::VK_F1, 0, {}};
    EXPECT_FALSE(g.preTranslateMessage(other));
    // With Ctrl held F1 and F6 go no further; F2 does.
    g.setFocus();
    plat::test::injectKey(g, plat::WM_KEYDOWN, plat::VK_CONTROL, plat::MK_CONTROL);
    if (plat::getKeyState(plat::VK_CONTROL) & 0x8000) {
        EXPECT_TRUE(g.preTranslateMessage(f1));
        plat::Msg f6{g.id(), plat::WM_KEYDOWN, plat::VK_F6, 0, {}};
        EXPECT_TRUE(g.preTranslateMessage(f6));
        plat::Msg f2{g.id(), plat::WM_KEYDOWN, plat::VK_F2, 0, {}};
        EXPECT_FALSE(g.preTranslateMessage(f2));
    } else {
        ADD_FAILURE() << "the injected Ctrl is not held";
    }
    plat::test::injectKey(g, plat::WM_KEYUP, plat::VK_CONTROL);
    g.destroy();
}

TEST_F(OstGridTableSpeTest, KindAndPeriodButtonsChangeTheHostsCodeWord)
{
    ASSERT_TRUE(view.createView(host, plat::Rect{0, 0, 400, 300}, 90, nullptr));
    COstGridTableSpe& g = Make(4, &view, {0, 0, 300, 212});
    g.SetHostView(&view);
    formula::FormulaParamInfo* code = view.GetCurrentCode();
    code->second = std::int32_t((10u << 24) | 0x00120000u | 4u);
    (void)plat::test::renderWindow(host);
    ASSERT_FALSE(g.m_rcKindButton.isEmpty());
    ASSERT_FALSE(g.m_rcPeriodButton.isEmpty());
    const int requestsBefore = view.requests;

    // Entry 2 of the kind popup: kind 2; the period byte goes, bits 16-23 stay.
    std::vector<std::string> titles;
    plat::setMenuTrackHook([&](const plat::Menu& menu) -> std::uint32_t {
        for (int i = 0; i < menu.getMenuItemCount(); ++i) titles.push_back(menu.getMenuString(i, plat::MF_BYPOSITION));
        return 4;
    });
    const plat::Rect kind = g.m_rcKindButton;
    g.OnLButtonDown(0, kind.left + 2, kind.top + 2);
    ASSERT_EQ(titles.size(), 9u);
    EXPECT_EQ(titles[0], "今日涨幅排名");
    EXPECT_EQ(std::uint32_t(code->second), 0x00120000u | 2u);
    EXPECT_EQ(g.GetPanel()->kind, 2);
    EXPECT_EQ(view.resets, 1);
    EXPECT_EQ(view.requests, requestsBefore + 1);

    // A period keeps the kind and clears bits 16-23.
    g.SetPanel(CreateRankPanelInfo(4));
    code->second = std::int32_t(0x00120000u | 4u);
    (void)plat::test::renderWindow(host);
    titles.clear();
    plat::setMenuTrackHook([&](const plat::Menu& menu) -> std::uint32_t {
        for (int i = 0; i < menu.getMenuItemCount(); ++i) titles.push_back(menu.getMenuString(i, plat::MF_BYPOSITION));
        return 15;
    });
    const plat::Rect period = g.m_rcPeriodButton;
    g.OnLButtonDown(0, period.left + 2, period.top + 2);
    ASSERT_EQ(titles.size(), 16u);
    EXPECT_EQ(titles[5], "10分钟");
    EXPECT_EQ(titles[15], "60分钟");
    EXPECT_EQ(std::uint32_t(code->second), (15u << 24) | 4u);
    EXPECT_EQ(g.GetPanel()->kind, 4);

    // A dismissed popup changes nothing.
    plat::setMenuTrackHook([](const plat::Menu&) -> std::uint32_t { return 0; });
    const int resets = view.resets;
    g.OnLButtonDown(0, kind.left + 2, kind.top + 2);
    EXPECT_EQ(view.resets, resets);
    EXPECT_EQ(std::uint32_t(code->second), (15u << 24) | 4u);
}

TEST_F(OstGridTableSpeTest, TheMarketButtonSetsTheHostsMarketFromTheChosenType)
{
    ASSERT_TRUE(view.createView(host, plat::Rect{0, 0, 400, 300}, 90, nullptr));
    COstGridTableSpe& g = Make(1, &view, {0, 0, 300, 212});
    g.SetHostView(&view);
    view.GetCurrentCode()->market = 0x1101;
    AssignTypeCommandIds(0x1100);
    (void)plat::test::renderWindow(host);
    ASSERT_FALSE(g.m_rcMarketButton.isEmpty());
    EXPECT_TRUE(g.m_rcPeriodButton.isEmpty());  // kind 1 has no period
    std::vector<std::string> titles;
    std::uint32_t chosen = 0;
    plat::setMenuTrackHook([&](const plat::Menu& menu) -> std::uint32_t {
        for (int i = 0; i < menu.getMenuItemCount(); ++i) titles.push_back(menu.getMenuString(i, plat::MF_BYPOSITION));
        const plat::Menu* stocks = menu.getSubMenu(0);
        chosen = stocks && stocks->getMenuItemCount() > 1 ? std::uint32_t(stocks->getMenuItemId(1)) : 0;
        return chosen;
    });
    const plat::Rect market = g.m_rcMarketButton;
    g.OnLButtonDown(0, market.left + 2, market.top + 2);
    EXPECT_EQ(titles, (std::vector<std::string>{"沪深股票", "国内期货", "国际市场"}));
    ASSERT_NE(chosen, 0u);
    const int word = GetMarketOfCommandId(int(chosen));
    ASSERT_GT(word, 0);
    EXPECT_EQ(view.GetCurrentCode()->market, word);
    EXPECT_EQ(view.resets, 1);
}

TEST_F(OstGridTableSpeTest, ResetRowsLeavesTheFixedRowAndACodeListFillsTheRows)
{
    COstGridTableSpe& g = Make(1);
    const std::vector<StockUserInfo*> list{Share(1), Share(2)};
    g.OpenCodeList(&list);
    EXPECT_EQ(g.GetRowStock(1), Share(1));
    std::vector<StockUserInfo*> collected;
    EXPECT_EQ(g.CollectRankingStocks(&collected), int(collected.size()));
    g.ResetRows();
    EXPECT_EQ(g.GetRowCount(), 1);
    EXPECT_EQ(g.rowStocks.size(), 1u);
    EXPECT_EQ(g.CollectRankingStocks(nullptr), 0);
}

TEST_F(OstGridTableSpeTest, ARankingReportsTitleBarShowsTheFiveMinuteTitleAndFramedButtons)
{
    rankgrid::EnsureRankKindImage();
    ASSERT_TRUE(view.createView(host, plat::Rect{0, 0, 400, 300}, 90, nullptr));
    COstGridTableSpe& g = Make(4, &view, {0, 0, 300, 212});
    g.SetHostView(&view);
    view.GetCurrentCode()->second = 4;
    EXPECT_EQ(g.HostTitle(), "5分钟涨幅排名");
    const QImage img = plat::test::renderWindow(view);
    ASSERT_FALSE(g.m_rcKindButton.isEmpty());
    ASSERT_FALSE(g.m_rcPeriodButton.isEmpty());
    ASSERT_FALSE(g.m_rcMarketButton.isEmpty());
    EXPECT_LT(g.m_rcMarketButton.right, g.m_rcPeriodButton.right);
    const plat::Color back = gridpaint::NamedColour("背景", 0);
    const plat::Color frame = back ^ 0xFFFFFFu;
    for (const plat::Rect& r : {g.m_rcPeriodButton, g.m_rcMarketButton}) {
        EXPECT_EQ(plat::fromPixel(img.pixel(r.left + 1, r.top)), frame);
        EXPECT_EQ(plat::fromPixel(img.pixel(r.right - 2, r.top)), frame);
    }
    // The kind icon: the image's bars at the button's place.
    const plat::Rect k = g.m_rcKindButton;
    EXPECT_EQ(plat::fromPixel(img.pixel(k.left + 3, k.top + 13)), plat::rgb(255, 200, 0));
    // The period follows the view.
    view.GetCurrentCode()->second = std::int32_t((3u << 24) | 8u);
    g.SetPanel(CreateRankPanelInfo(8));
    EXPECT_EQ(g.HostTitle(), "3分钟跌幅排名");
    // The block ranking view has no market button.
    view.block = true;
    view.ranking = false;
    g.invalidate();
    (void)plat::test::renderWindow(view);
    EXPECT_TRUE(g.m_rcMarketButton.isEmpty());
}

TEST_F(OstGridTableSpeTest, EveryPanelDrawsItsValueColumn)
{
    for (int kind : {1, 128, 256}) {
        COstGridTableSpe& g = Make(kind, nullptr, {0, 0, 300, 212});
        std::vector<std::vector<std::uint8_t>> items;
        for (int i = 0; i < 3; ++i) items.push_back(Item(0x1101, std::to_string(600001 + i), 1000, 4321));
        const auto s = Section(kind, 0, items);
        FillRankingPanel(&g, s.data(), s.size(), g.GetPanel()->index);
        ASSERT_FALSE(Text(g, 1, 10067).empty()) << kind;
        const QImage img = plat::test::renderWindow(g);
        // Some pixel of the first row's value cell differs from its corner: its text is drawn.
        const int left = g.sizes.GetColumnWidth(0) + g.sizes.GetColumnWidth(1);
        const int right = std::min(left + g.sizes.GetColumnWidth(2), img.width());
        const int top = g.sizes.GetRowHeight(0);
        const int bottom = std::min(top + g.sizes.GetRowHeight(1), img.height());
        ASSERT_LT(left + 2, right) << kind;
        const QRgb corner = img.pixel(left + 1, top + 1);
        int inked = 0;
        for (int x = left + 1; x < right - 1; ++x)
            for (int y = top + 1; y < bottom - 1; ++y)
                if (img.pixel(x, y) != corner) ++inked;
        EXPECT_GT(inked, 10) << kind;
    }
}

TEST_F(OstGridTableSpeTest, ARowCountsAsShownWhileAtMostFourPixelsAreCutOff)
{
    const struct {
        int height;
        int lastRow;
    } cases[] = {{21 + 21 * 3, 3}, {21 + 21 * 3 + 17, 4}, {21 + 21 * 3 + 16, 3}};
    for (const auto& c : cases) {
        COstGridTableSpe& g = Make(1, nullptr, {0, 0, 300, c.height});
        std::vector<std::vector<std::uint8_t>> items;
        for (int i = 0; i < 8; ++i) items.push_back(Item(0x1101, std::to_string(600001 + i), 1000, 1));
        const auto s = Section(1, 0, items);
        FillRankingPanel(&g, s.data(), s.size(), 0);
        g.sizes.SetRowHeights(21);
        const GridCellRange range = g.GetVisibleNonFixedCellRange();
        EXPECT_EQ(range.minRow, 1) << c.height;
        EXPECT_EQ(range.maxRow, c.lastRow) << c.height;
        EXPECT_EQ(range.maxCol, 2) << c.height;
    }
}

TEST_F(OstGridTableSpeTest, TheContextMenuOffersTheRankingCommands)
{
    COstGridTableSpe& g = Make(1);
    std::vector<std::uint32_t> ids;
    plat::setMenuTrackHook([&](const plat::Menu& menu) -> std::uint32_t {
        for (int i = 0; i < menu.getMenuItemCount(); ++i) ids.push_back(std::uint32_t(menu.getMenuItemId(i)));
        return 0;
    });
    g.ShowContextMenu(0, 0, CCellID(1, 0));
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{30009, 30013, 30012, 30014, 29998}));
    EXPECT_TRUE(std::filesystem::exists(GetSkinImagePath("sortType.bmp", 2)));
}

TEST_F(OstGridTableSpeTest, TheCompositePageCentresThePanelTitle)
{
    COstGridTableSpe& g = Make(4);
    (void)plat::test::renderWindow(host);
    EXPECT_TRUE(g.m_rcKindButton.isEmpty());
    EXPECT_TRUE(g.m_rcPeriodButton.isEmpty());
    EXPECT_FALSE(g.IsRankingHost());
    EXPECT_FALSE(g.ForwardToParentPage(&g));
}

} // namespace ost_grid_table_spe_local

namespace ost_grid_table_spe_server_local {

using gridtabletest::GridTableFixture;

class RankingServerTest : public GridTableFixture {};

TEST_F(RankingServerTest, TheStandInsCompositeAnswerFillsEachPanelInRankedOrder)
{
    COstGridTableSpe rise, fall;
    rise.Create(plat::Rect{0, 0, 300, 212}, &host, 4001);
    fall.Create(plat::Rect{0, 220, 300, 432}, &host, 4002);
    rise.SetPanel(CreateRankPanelInfo(1));
    fall.SetPanel(CreateRankPanelInfo(2));
    GridTableInfo info;
    info.countWord = 1;
    rise.SetupTable(&info);
    fall.SetupTable(&info);
    std::uint16_t length = 0;
    auto request = rise.BuildCompositeRequest(&length, 9, 0x1101);
    const std::vector<std::uint8_t> bytes(request.get(), request.get() + length);
    const std::vector<std::uint8_t> answer = quoteserver::CompositeRankingAnswer(bytes, 1);
    ASSERT_GE(answer.size(), 24u);
    EXPECT_EQ(GetAnswerU16(answer.data() + 16), 0x01FF);
    EXPECT_EQ(GetAnswerU16(answer.data() + 18), 9);
    EXPECT_EQ(answer.size(), 24u + 9u * 9u * 16u);
    for (COstGridTableSpe* g : {&rise, &fall}) {
        const auto section = CutRankingSection(answer.data(), answer.size(), g->GetPanel()->kind);
        FillRankingPanel(g, section.data(), section.size(), g->GetPanel()->index);
        ASSERT_EQ(g->GetRowCount(), 10);
    }
    // Rises descending, falls ascending, both by the value of their items.
    auto value = [](COstGridTableSpe& g, int row) {
        CGridCell* cell = g.GetCell(row, 2);
        return cell ? std::atof(cell->text.c_str()) : 0.0;
    };
    for (int row = 1; row < 9; ++row) {
        EXPECT_GE(value(rise, row), value(rise, row + 1)) << row;
        EXPECT_LE(value(fall, row), value(fall, row + 1)) << row;
    }
    rise.destroy();
    fall.destroy();
}

TEST_F(RankingServerTest, TheCompositeAnswerRanksTheCodesTheMarketTablesList)
{
    struct Case {
        std::uint16_t market;
        int items;
        const char* firstCode;
    };
    // A shares: the twenty listed, from 600000; Hong Kong's two boards their five and three.
    for (const Case& c : {Case{0x1101, 20, "600000"}, Case{0x2101, 5, "00001"}, Case{0x2201, 3, "08001"}}) {
        std::vector<std::uint8_t> request(36, 0);
        PutRequestU16(request.data(), 0x0205);
        PutRequestU16(request.data() + 20, c.market);
        PutRequestU16(request.data() + 22, 30);
        PutRequestU16(request.data() + 24, 0x01FF);
        const std::vector<std::uint8_t> answer = quoteserver::CompositeRankingAnswer(request, 1);
        ASSERT_GE(answer.size(), 24u) << c.market;
        EXPECT_EQ(GetAnswerU16(answer.data() + 18), c.items) << c.market;
        ASSERT_EQ(answer.size(), 24u + 9u * std::size_t(c.items) * 16u) << c.market;
        std::set<std::string> codes;
        for (std::size_t at = 24; at < answer.size(); at += 16) {
            EXPECT_EQ(GetAnswerU16(answer.data() + at), c.market);
            codes.insert(std::string(reinterpret_cast<const char*>(answer.data() + at + 2), std::strlen(c.firstCode)));
            EXPECT_GT(GetAnswerI32(answer.data() + at + 8), 0) << "a price for each";
        }
        EXPECT_EQ(codes.size(), std::size_t(c.items)) << c.market;
        EXPECT_EQ(*codes.begin(), c.firstCode) << c.market;
    }
}

TEST_F(RankingServerTest, PagedAnswersCutThePageAtTheTotalAndSingleQuotesAreWhole)
{
    std::vector<std::uint8_t> paged(36, 0);
    PutRequestU16(paged.data(), 0x020D);
    PutRequestU16(paged.data() + 20, 0x1101);
    PutRequestU16(paged.data() + 22, 4);
    PutRequestU16(paged.data() + 24, 3);
    PutRequestU16(paged.data() + 26, 15);
    PutRequestU16(paged.data() + 28, 10);
    const auto a = quoteserver::PagedRankingAnswer(paged, 1);
    ASSERT_GE(a.size(), 28u);
    // The twenty A shares the market table lists.
    EXPECT_EQ(GetAnswerU16(a.data() + 18), 5);
    EXPECT_EQ(GetAnswerU16(a.data() + 20), 20);
    EXPECT_EQ(GetAnswerU16(a.data() + 22), 3);
    EXPECT_EQ(GetAnswerU16(a.data() + 24), 15);
    EXPECT_EQ(a.size(), 28u + 5u * 16u);
    EXPECT_TRUE(quoteserver::PagedRankingAnswer(std::vector<std::uint8_t>(paged.begin(), paged.begin() + 29), 1).empty());

    // The block ranking's layout: code from 20, class mask 52, period 54, first 56, rows 58.
    std::vector<std::uint8_t> block(68, 0);
    PutRequestU16(block.data(), 0x020E);
    std::memcpy(block.data() + 20, "880301", 6);
    PutRequestU16(block.data() + 52, 16);
    PutRequestU16(block.data() + 56, 0);
    PutRequestU16(block.data() + 58, 9);
    const auto b = quoteserver::PagedRankingAnswer(block, 1);
    ASSERT_GE(b.size(), 28u);
    EXPECT_EQ(GetAnswerU16(b.data()), 0x020E);
    EXPECT_EQ(GetAnswerU16(b.data() + 16), 16);
    EXPECT_EQ(GetAnswerU16(b.data() + 18), 9);
    EXPECT_EQ(b.size(), 28u + 9u * 16u);
    EXPECT_TRUE(quoteserver::PagedRankingAnswer(std::vector<std::uint8_t>(block.begin(), block.begin() + 59), 1).empty());

    std::vector<std::uint8_t> quote(28, 0);
    PutRequestU16(quote.data(), 0x0E06);
    PutRequestU16(quote.data() + 20, 0x1101);
    std::memcpy(quote.data() + 22, "600003", 6);
    const auto q = quoteserver::StockQuoteAnswer(quote, 1);
    ASSERT_EQ(q.size(), 160u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(q.data() + 10), 6), "600003");
    EXPECT_NE(GetAnswerI32(q.data() + 56), 0);
    EXPECT_NE(GetAnswerI32(q.data() + 156), 0);
    EXPECT_TRUE(quoteserver::StockQuoteAnswer(std::vector<std::uint8_t>(quote.begin(), quote.begin() + 27), 1).empty());
    EXPECT_TRUE(quoteserver::RankingFamilyAnswer({0x03, 0x02}, 1).empty());
}

} // namespace ost_grid_table_spe_server_local
