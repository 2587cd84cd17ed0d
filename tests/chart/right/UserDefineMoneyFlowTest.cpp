// The bottom pane's user-defined panes and the money-flow figure with its pie-chart window.
#include "chart/right/CutRUserDefine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "app/KtControlApp.h"
#include "chart/PainterTestSupport.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/figures/OutDrawDisp.h"
#include "chart/objects/ChartObjectsTestSupport.h"
#include "chart/painter/KtLinear.h"
#include "chart/right/CutRBottom.h"
#include "chart/right/DrawDragon.h"
#include "common/FileUtils.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockUserInfo.h"
#include "chart/right/WndPieChart.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "host/CommandIds.h"
#include "platform/ui/Window.h"
#include "data/comm/MarketInitQueue.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "tools/quoteserver/QuoteServer.h"
#include "tools/quoteserver/RightPaneAnswers.h"

namespace userdefinemoneyflowtest_local {

// A view whose right-hand window 40035 is the test's pie chart.
class PieView : public charttest::RecordingView {
public:
    plat::Window* GetRightWindow(int id, plat::Window*) override { return id == 40035 ? pie : nullptr; }
    plat::Window* pie = nullptr;
};

class UserPanes : public ::testing::Test {
protected:
    void SetUp() override
    {
        paintertest::Settings();
        app.SetProfileFile(box.dir() + "Brannock.ini");
        view.SetStockManager(&frame);
        stock.key = CodeInfo(0x1101, "600000");
        stock.setName("浦发银行");
        other.key = CodeInfo(0x1201, "000001");
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = {0, 0, 400, 400};
        ASSERT_TRUE(top.create(p));
        ASSERT_TRUE(pie.CreatePanel(top, plat::Rect{0, 0, 50, 50}, kRightTabOrderSize));
        view.pie = &pie;
    }
    void TearDown() override
    {
        pie.destroy();
        top.destroy();
    }

    // A packet of the type with the code at 20 and a record at 28 whose buy amounts are 1..4
    // (small to extra-large) and sell amounts 5..8, length bytes long.
    static std::vector<std::uint8_t> Snapshot(const CodeInfo& code, std::size_t length = 124)
    {
        std::vector<std::uint8_t> b(length, 0);
        b[0] = 0x07;
        b[1] = 0x0B;
        if (length >= 28) code.toBytes(b.data() + 20);
        for (int i = 0; i < 4; ++i) {
            PutFloat(b, 28 + 24 + 4 * i, float(1 + i));
            PutFloat(b, 28 + 80 + 4 * i, float(5 + i));
        }
        return b;
    }
    static void PutFloat(std::vector<std::uint8_t>& b, std::size_t at, float f)
    {
        if (at + 4 > b.size()) return;
        std::uint32_t v = 0;
        std::memcpy(&v, &f, 4);
        for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
    }
    void Feed(CKtDrawObj& o, const std::vector<std::uint8_t>& packet)
    {
        CommEventRecord e;
        e.word4 = 4;
        e.total = std::int32_t(packet.size());
        e.received = e.total;
        e.data = packet.data();
        o.OnReceiveData(&e, &view);
    }

    instrtest::Sandbox box;
    CKtControlApp app;
    CKtBaseMainFrame frame;
    PieView view;
    StockUserInfo stock;
    StockUserInfo other;
    plat::Window top;
    CWndPieChart pie;
};

TEST_F(UserPanes, TheSecondPaneGivesItsTestcmFigureTheTopTwoThirds)
{
    CCutRUserDefine pane(plat::Rect{}, &stock, &view, 2);
    std::vector<CKtBase*> children;
    CKtDrawObj* figure = pane.CreateFigure(40051, &children, nullptr);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(children, std::vector<CKtBase*>{figure});
    EXPECT_EQ(pane.CreateFigure(40051, &children, nullptr), figure) << "made once";
    const plat::Rect area{0, 10, 200, 110};
    ASSERT_TRUE(pane.SetRect(&area, &view));
    plat::Rect placed;
    figure->GetRect(&placed);
    EXPECT_EQ(placed, (plat::Rect{0, 10, 200, 76}));
    auto* kline = dynamic_cast<CDrawTechKLine*>(figure);
    ASSERT_NE(kline, nullptr);
    EXPECT_EQ(kline->GetTechName(), "testcm");
    EXPECT_EQ(kline->GetDrawStyle(), 0x2002);
    ASSERT_NE(kline->GetLinear(), nullptr);
    EXPECT_EQ(kline->GetLinear()->TestState(0x50050), 0u);
    EXPECT_EQ(kline->GetLinear()->TestState(0x20100), 0x20100u);
}

TEST_F(UserPanes, TheFirstPanesPainterLosesAndGainsItsStatesAndTheFigureIsPublishedUntilThePaneGoes)
{
    CKtDrawObj* figure = nullptr;
    {
        CCutRUserDefine pane(plat::Rect{}, &stock, &view, 1);
        figure = pane.CreateFigure(40008, nullptr, nullptr);
        ASSERT_NE(figure, nullptr);
        CKtLinear* painter = static_cast<CDrawTechKLine*>(figure)->GetLinear();
        ASSERT_NE(painter, nullptr);
        EXPECT_EQ(painter->TestState(0x40040), 0u);
        EXPECT_EQ(painter->TestState(0x20100), 0x20100u);
        // It draws the distribution, not candles (a plain figure without bars paints nothing).
        EXPECT_EQ(static_cast<CDrawTechKLine*>(figure)->GetDrawStyle(), kDrawStyleMoveCost);
        // Full layout in mode 1.
        const plat::Rect area{0, 0, 200, 100};
        pane.SetRect(&area, &view);
        plat::Rect placed;
        figure->GetRect(&placed);
        EXPECT_EQ(placed, area);
        // Its painter draws the distribution over the whole pane (no bars are placed first).
        EXPECT_EQ(painter->GetDrawRect(), area);

        EXPECT_EQ(frame.GetUserFigure(0), nullptr);
        EXPECT_EQ(pane.PublishFigure(0), &pane);
        EXPECT_EQ(frame.GetUserFigure(0), figure);
        EXPECT_EQ(pane.PublishFigure(40008), figure);
        EXPECT_EQ(frame.GetUserFigure(1), nullptr);
    }
    EXPECT_EQ(frame.GetUserFigure(0), nullptr);
}

TEST_F(UserPanes, HolderPanesShowNothingAndAnswerEveryNoticeWithOne)
{
    for (std::uint32_t mode : {4u, 8u}) {
        CCutRUserDefine pane(plat::Rect{}, &stock, &view, mode);
        std::vector<CKtBase*> children;
        EXPECT_EQ(pane.CreateFigure(40055, &children, nullptr), nullptr) << mode;
        EXPECT_TRUE(children.empty());
        ASSERT_NE(pane.GetHolder(), nullptr);
        EXPECT_EQ(pane.GetHolder()->GetMode(), int(mode));
        const plat::Rect area{0, 0, 100, 100};
        EXPECT_TRUE(pane.SetRect(&area, &view));
        EXPECT_FALSE(pane.SetPageRect(&area, &view, 0)) << "no children to lay out";
        EXPECT_EQ(pane.PublishFigure(1), nullptr);
        EXPECT_EQ(pane.PublishFigure(0), &pane);
        view.invalidations.clear();
        EXPECT_EQ(pane.OnPaneNotify(40029, 0), 1);
        EXPECT_EQ(view.invalidations.size(), 1u);
        QImage image = paintertest::BlackImage(100, 100);
        plat::Dc dc{image};
        pane.Draw(&dc, nullptr);
        EXPECT_EQ(image.pixel(50, 50), paintertest::BlackImage(1, 1).pixel(0, 0));
    }
    // Without a holder a notice is not answered.
    CCutRUserDefine first(plat::Rect{}, &stock, &view, 1);
    EXPECT_EQ(first.OnPaneNotify(40029, 0), 0);
}

TEST_F(UserPanes, TheBottomPaneMakesTheUserPanesOnTheirTabsAndAnswersTheirFigures)
{
    CCutRBottom bottom(plat::Rect{0, 0, 240, 600}, &stock, &view);
    bottom.SetPaneType(3);
    bottom.SelectTab(40051);
    auto* second = dynamic_cast<CCutRUserDefine*>(bottom.GetSlot(CCutRBottom::kUserDefine2));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetMode(), 2u);
    EXPECT_EQ(bottom.GetTabObject(), second);
    ASSERT_NE(second->GetFigureObject(), nullptr);
    EXPECT_EQ(bottom.GetTabFigure(40051), second->GetFigureObject());
    EXPECT_EQ(frame.GetUserFigure(1), second->GetFigureObject());
    // The wheel of this tab goes to pane 2 (its figure has nothing to scroll yet).
    EXPECT_FALSE(bottom.OnMouseWheel(0, 120, 10, 10));
    bottom.SelectTab(40008);
    auto* first = dynamic_cast<CCutRUserDefine*>(bottom.GetSlot(CCutRBottom::kUserDefine1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetHelpID(), "[商品-右小图成]");
    bottom.SelectTab(40056);
    auto* fourth = dynamic_cast<CCutRUserDefine*>(bottom.GetSlot(CCutRBottom::kUserDefine4));
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->GetMode(), 4u);
    EXPECT_EQ(bottom.OnPaneNotify(40029, 0), 1);
    EXPECT_EQ(bottom.GetTabFigure(40056), nullptr);
    // The money-flow figure of tab 40035 follows the pane's instrument.
    bottom.SelectTab(40035);
    auto* dragon = dynamic_cast<CDrawDragon*>(bottom.GetSlot(CCutRBottom::kDragon));
    ASSERT_NE(dragon, nullptr);
    EXPECT_EQ(dragon->GetStock()->key, stock.key);
    bottom.SwitchStock(&other);
    EXPECT_EQ(dragon->GetStock()->key, other.key);
}

TEST_F(UserPanes, MoneyFlowColoursComeFromTheSettingsFileOrKeepTheirValues)
{
    {
        std::ofstream(GetAdvanceFilePath()) << "";
    }
    CDrawDragon plain(plat::Rect{});
    EXPECT_EQ(CDrawDragon::GetColours()[0], plat::rgb(255, 84, 84));
    EXPECT_EQ(CDrawDragon::GetColours()[7], plat::rgb(21, 63, 63));
    {
        std::ofstream(GetAdvanceFilePath()) << "[龙虎榜颜色]\n特-买=0,0,255\n小-卖=\n";
    }
    CDrawDragon blue(plat::Rect{});
    EXPECT_EQ(CDrawDragon::GetColours()[0], plat::rgb(0, 0, 255));
    EXPECT_EQ(CDrawDragon::GetColours()[7], plat::rgb(21, 63, 63)) << "an empty key keeps the colour";
    // Back to the table's start for the other tests.
    {
        std::ofstream(GetAdvanceFilePath()) << "[龙虎榜颜色]\n特-买=255,84,84\n";
    }
    CDrawDragon again(plat::Rect{});
}

TEST_F(UserPanes, MoneyFlowRequestsASnapshotAndWithListsAPushSubscription)
{
    CDrawDragon dragon(plat::Rect{});
    dragon.SetView(&view);
    int length = 0;
    EXPECT_EQ(dragon.GetRequestData(nullptr, 5, &length, 0, 0, nullptr, nullptr), nullptr) << "no instrument";
    dragon.SwitchStock(&stock);
    std::uint8_t* alone = dragon.GetRequestData(nullptr, 5, &length, 0, 0, nullptr, nullptr);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(length, 28);
    EXPECT_EQ(alone[0] | alone[1] << 8, 0x0B07);

    std::vector<std::uint8_t*> buffers;
    std::vector<std::uint16_t> lengths;
    std::uint8_t* push = dragon.GetRequestData(nullptr, 6, &length, 0, 0, &buffers, &lengths);
    ASSERT_NE(push, nullptr);
    ASSERT_EQ(buffers.size(), 1u);
    EXPECT_EQ(lengths, std::vector<std::uint16_t>{28});
    EXPECT_EQ(length, 28);
    std::uint8_t image[8];
    stock.key.toBytes(image);
    for (const std::uint8_t* p : {const_cast<const std::uint8_t*>(buffers[0]), const_cast<const std::uint8_t*>(push)}) {
        EXPECT_EQ(p[2], 6);
        EXPECT_EQ(std::memcmp(p + 8, image, 8), 0);
        EXPECT_EQ(std::memcmp(p + 20, image, 8), 0);
        EXPECT_EQ(p[16], 1);
        const std::uint32_t owner = std::uint32_t(p[4]) | std::uint32_t(p[5]) << 8 | std::uint32_t(p[6]) << 16 |
                                    std::uint32_t(p[7]) << 24;
        EXPECT_EQ(owner, dragon.GetHandle());
    }
    EXPECT_EQ(buffers[0][0] | buffers[0][1] << 8, 0x0B07);
    EXPECT_EQ(push[0] | push[1] << 8, 0x0A0E);
}

TEST_F(UserPanes, APushOfThreeItemsAppliesOnlyTheFiguresAndThePieGetsTheAmountsInOrder)
{
    CDrawDragon dragon(plat::Rect{});
    dragon.SetView(&view);
    dragon.SwitchStock(&stock);
    EXPECT_EQ(pie.GetUpdateCount(), 1) << "a new instrument tells the pie at once";
    EXPECT_EQ(pie.GetLastKind(), 0u);

    // Items of three codes; the figure's is the second.
    std::vector<std::uint8_t> p(24 + 3 * 128, 0);
    p[0] = 0x0E;
    p[1] = 0x0A;
    p[20] = 3;
    const CodeInfo codes[3] = {other.key, stock.key, CodeInfo(0x1101, "600004")};
    for (int i = 0; i < 3; ++i) {
        codes[i].toBytes(p.data() + 24 + i * 128);
        for (int k = 0; k < 4; ++k) {
            PutFloat(p, std::size_t(24 + i * 128 + 8 + 24 + 4 * k), float(100 * i + 1 + k));
            PutFloat(p, std::size_t(24 + i * 128 + 8 + 80 + 4 * k), float(100 * i + 5 + k));
        }
    }
    Feed(dragon, p);
    // Extra-large first: record offsets 36, 32, 28, 24.
    EXPECT_EQ(dragon.GetBuyAmounts(), (std::array<float, 4>{104, 103, 102, 101}));
    EXPECT_EQ(dragon.GetSellAmounts(), (std::array<float, 4>{108, 107, 106, 105}));
    EXPECT_EQ(pie.GetUpdateCount(), 2);
    EXPECT_EQ(pie.GetLastKind(), 0x0A0Eu);
    EXPECT_EQ(pie.GetAmounts(), (std::array<float, 8>{104, 103, 102, 101, 108, 107, 106, 105}));
    EXPECT_EQ(pie.GetColours()[0], CDrawDragon::GetColours()[0]);
    EXPECT_EQ(pie.GetColours()[4], CDrawDragon::GetColours()[4]);

    // A count past the items received reads only the whole items: the third is cut off.
    std::vector<std::uint8_t> cut(p.begin(), p.begin() + 24 + 128 + 100);
    cut[20] = 3;
    Feed(dragon, cut);
    EXPECT_EQ(pie.GetUpdateCount(), 2) << "the figure's item is not whole";
    // A push without the figure's code changes nothing.
    std::vector<std::uint8_t> foreign(p.begin(), p.begin() + 24 + 128);
    foreign[20] = 1;
    Feed(dragon, foreign);
    EXPECT_EQ(pie.GetUpdateCount(), 2);
}

TEST_F(UserPanes, ASnapshotIsReadOnlyWhenItReachesItsLastAmount)
{
    CDrawDragon dragon(plat::Rect{});
    dragon.SetView(&view);
    dragon.SwitchStock(&stock);
    Feed(dragon, Snapshot(stock.key, 123));
    EXPECT_EQ(pie.GetUpdateCount(), 1);
    Feed(dragon, Snapshot(other.key));
    EXPECT_EQ(pie.GetUpdateCount(), 1) << "another instrument's";
    Feed(dragon, Snapshot(stock.key));
    EXPECT_EQ(pie.GetUpdateCount(), 2);
    EXPECT_EQ(dragon.GetBuyAmounts(), (std::array<float, 4>{4, 3, 2, 1}));
    EXPECT_EQ(dragon.GetSellAmounts(), (std::array<float, 4>{8, 7, 6, 5}));
    // Another answer type, or a notice that isn't whole, is passed by.
    auto wrong = Snapshot(stock.key);
    wrong[0] = 0x01;
    Feed(dragon, wrong);
    CommEventRecord partial;
    const auto whole = Snapshot(stock.key);
    partial.word4 = 3;
    partial.data = whole.data();
    partial.total = partial.received = std::int32_t(whole.size());
    dragon.OnReceiveData(&partial, &view);
    EXPECT_EQ(pie.GetUpdateCount(), 2);
    // A new instrument zeroes the amounts and tells the pie.
    dragon.SwitchStock(&other);
    EXPECT_EQ(dragon.GetBuyAmounts(), (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_EQ(pie.GetUpdateCount(), 3);
}

TEST_F(UserPanes, TheStandInsPushOfTheFiguresCodeIsRead)
{
    const auto init = quoteserver::MarketInitAnswer(7, false);
    MarketInitStages staged = StageMarketInitPacket(init.data(), int(init.size()));
    ASSERT_TRUE(staged.walkedAll);
    ApplyMarketInitStages(staged);
    CDrawDragon dragon(plat::Rect{});
    dragon.SetView(&view);
    dragon.SwitchStock(&stock);
    std::vector<std::uint8_t> code(8);
    stock.key.toBytes(code.data());
    std::vector<std::uint8_t> unknown(8);
    CodeInfo(0x1101, "999999").toBytes(unknown.data());
    const auto push = quoteserver::MoneyFlowPush({unknown, code}, 7, 3);
    ASSERT_FALSE(push.empty());
    Feed(dragon, push);
    EXPECT_EQ(pie.GetLastKind(), 0x0A0Eu);
    for (float amount : dragon.GetBuyAmounts()) EXPECT_GT(amount, 0.0f);
    for (float amount : dragon.GetSellAmounts()) EXPECT_GT(amount, 0.0f);
}

TEST_F(UserPanes, TheFigureMovesThePieOverItselfWhenEitherSideDiffers)
{
    CDrawDragon dragon(plat::Rect{});
    dragon.SetView(&view);
    const plat::Rect first{10, 20, 110, 120};
    dragon.MoveTo(first);
    QImage image = paintertest::BlackImage(200, 200);
    plat::Dc dc{image};
    dragon.Draw(&dc, nullptr);
    EXPECT_EQ(pie.clientRect().width(), 100);
    EXPECT_EQ(pie.clientRect().height(), 100);
    // Only the width changes: the window follows all the same.
    const plat::Rect wider{10, 20, 150, 120};
    dragon.MoveTo(wider);
    dragon.Draw(&dc, nullptr);
    EXPECT_EQ(pie.clientRect().width(), 140);
    EXPECT_EQ(pie.clientRect().height(), 100);
    // Without a pie window nothing happens.
    view.pie = nullptr;
    dragon.Draw(&dc, nullptr);
}

TEST_F(UserPanes, ThePieTakesOnlyRecordsItCanReadAndDrawsItsSlices)
{
    EXPECT_FALSE(pie.TakeUpdate(nullptr));
    const float buy[4] = {4, 0, 0, 0};
    const float sell[4] = {0, 0, 0, 4};
    const plat::Color colours[8] = {plat::rgb(255, 0, 0), 0, 0, 0, 0, 0, 0, plat::rgb(0, 0, 255)};
    PieChartUpdate update;
    update.buy = buy;
    update.sell = sell;
    update.buyColours = colours;
    update.sellColours = colours + 4;
    update.slicesPerSide = 9;
    EXPECT_FALSE(pie.TakeUpdate(&update));
    update.slicesPerSide = 4;
    ASSERT_TRUE(pie.TakeUpdate(&update));
    QImage image = paintertest::BlackImage(100, 100);
    plat::Dc dc{image};
    pie.DrawExtra(dc, plat::Rect{0, 0, 100, 100});
    // The buy half lies left of twelve o'clock (counter-clockwise), the sell half right.
    EXPECT_EQ(QColor(image.pixel(30, 50)).red(), 255);
    EXPECT_EQ(QColor(image.pixel(70, 50)).blue(), 255);
}

}  // namespace userdefinemoneyflowtest_local
