// Draw-line trading: the ticket of a line, the serial of every confirmation, the close time,
// and with a test trading window the results of the trading side, the order files and the
// records sent out.
#include "dialogs/trading/DrawLineForXiaDanTools.h"

#include "chart/drawing/DrawLExchangeLine.h"
#include "chart/drawing/LineOrderSubmit.h"
#include "chart/figures/KtMinuteFigure.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/MarketClass.h"
#include "dialogs/trading/CodeRelateInfo.h"
#include "dialogs/trading/DrawLineForXiaDan.h"
#include "dialogs/trading/LineOrderLink.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Time.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/DeferredDelete.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"
#include "tests/dialogs/trading/TradingTestSupport.h"
#include "host/DrawLineRequest.h"
#include "view/core/KtView.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace drawlineforxiadantoolstest_local {

constexpr std::uint16_t kMarket = 0x5301;

// A chart view that makes tool windows as the chart view does.
class TradeView : public CKtView {
public:
    TradeView()
    {
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = {0, 0, 400, 300};
        window.create(p);
        stock.key = CodeInfo(kMarket, "600000");
        stock.setName("浦发银行");
    }
    plat::Window* GetViewWnd() override { return &window; }
    StockUserInfo* GetCurrentStock(int, int) override { return &stock; }
    void InvalidateObject(void* object) override { invalidated.push_back(object); }
    std::intptr_t EditAllDrawLines(std::span<const DrawLineRequest> records) override
    {
        if (records.size() != 1 || records[0].kind != kDrawLineTrading)
            return 0;
        const auto& request = *static_cast<const DrawLineTradeRequest*>(records[0].data);
        return reinterpret_cast<std::intptr_t>(static_cast<CNotiFyBase*>(CDrawLineForXiaDanTools::Open(this, request)));
    }
    plat::Window window;
    StockUserInfo stock;
    std::vector<void*> invalidated;
};

// A figure whose deletion of a drawing object frees the test's line.
class TradeFigure : public CKtMinuteFigure {
public:
    TradeFigure() : CKtMinuteFigure(plat::Rect{0, 0, 400, 300}, plat::Rect{}) {}
    int SelectDrawObj(CDrawLine* object, CKtView*, int action, int) override
    {
        actions.push_back(action);
        if (action == 2 && object == line.get())
            line.reset();
        return 1;
    }
    std::unique_ptr<CDrawLExchangeLine> line;
    std::vector<int> actions;
};

// The trading window of the tests: it keeps what it is sent.
class TradingWindow : public plat::Window {
public:
    TradingWindow()
    {
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = {0, 0, 10, 10};
        create(p);
    }
    bool onCopyData(std::uint64_t, const plat::CopyData& data) override
    {
        const auto* p = static_cast<const std::uint8_t*>(data.data);
        received.push_back({data.kind, std::vector<std::uint8_t>(p, p + data.size)});
        return true;
    }
    plat::RemoteWindow Remote() const { return plat::RemoteWindow{::getpid(), id(), {}, {}}; }
    std::vector<std::pair<std::intptr_t, std::vector<std::uint8_t>>> received;
};

std::int32_t I32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    std::int32_t v = 0;
    plat::RecordReader in(b.data() + at, 4);
    in.i32(v);
    return v;
}

class DrawLineTrading : public tradingtest::TradingDirTest {
protected:
    void SetUp() override
    {
        TradingDirTest::SetUp();
        CKtBourseInfo* bourse = FindOrCreateBourse(MarketClassOf(kMarket));
        ASSERT_NE(bourse, nullptr);
        bourse->record().typeCount = 1;
        bourse->record().types[0].market = kMarket;
        bourse->record().types[0].priceUnit = 1000;
        bourse->record().types[0].decimals = 2;
        ResetCodeRelateTablesForTests();
        tradingtest::WriteBytes(dir / "Exchange" / "JySetting" / "MoniCodeData.dat",
                                tradingtest::CodeRecord("600000", "600000", 0.05));
        figure.line = std::make_unique<CDrawLExchangeLine>(plat::Rect{10, 50, 200, 50}, &figure);
        figure.line->SetView(&view);
        figure.line->m_segment.first.y = figure.line->m_segment.second.y = 10250;
        CNotiFyBase* made = figure.line->GetTradeWindow();
        tool = dynamic_cast<CDrawLineForXiaDanTools*>(made);
        ASSERT_NE(tool, nullptr);
        plat::clearModalAnswers();
    }
    void TearDown() override
    {
        plat::clearModalAnswers();
        SetLineOrderSubmitHookForTests(nullptr);
        SetTradeWindowFinderForTests(nullptr);
        figure.line.reset();
        plat::flushDeferredDeletes();
        ResetCodeRelateTablesForTests();
        RemoveBourse(kMarket);
        TradingDirTest::TearDown();
    }
    void Click(int id) { tool->send(plat::WM_COMMAND, plat::WParam(id), 0); }
    // The trading window answers every lookup.
    void UseTradingWindow()
    {
        SetTradeWindowFinderForTests([this](const std::string& account, TradeWindowLink* found) {
            accounts.push_back(account);
            found->window = trading.Remote();
            found->accountText = "acct01";
            return true;
        });
    }
    // A confirmed open order whose submission went through: the order has its serial.
    void ConfirmOpenOrder()
    {
        SetLineOrderSubmitHookForTests([](bool, const LineOrderDetails&) { return std::string(); });
        plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDOK; });
        Click(CDrawLineForXiaDanTools::kOpenLongId);
    }
    std::vector<std::uint8_t> Result(std::int32_t serial, std::int32_t state, std::uint8_t subState,
                                     const std::string& message, std::size_t size = 1110)
    {
        std::vector<std::uint8_t> r(size, 0);
        plat::writeGbkField(&r[310], 255, message);
        r[4] = std::uint8_t(serial);
        r[285] = subState;
        r[306] = std::uint8_t(state);
        for (std::size_t i = 0; i < 544 && 566 + i < r.size(); ++i)
            r[566 + i] = std::uint8_t(i * 7);
        return r;
    }
    bool SendToTool(std::intptr_t kind, const std::vector<std::uint8_t>& record)
    {
        plat::LParam answer = 0;
        return plat::Ipc::sendCopyData(plat::RemoteWindow{::getpid(), tool->id(), {}, {}}, trading.id(), kind,
                                       record.data(), record.size(), &answer);
    }
    std::filesystem::path OrderFile() const { return dir / "DrawLineExchange" / "600000.exchange"; }

    TradeView view;
    TradeFigure figure;
    CDrawLineForXiaDanTools* tool = nullptr;
    TradingWindow trading;
    std::vector<std::string> accounts;
};

TEST_F(DrawLineTrading, TheTicketShowsTheLineAndEveryConfirmationTakesANewSerial)
{
    std::vector<std::string> boxes;
    std::string price, lots;
    double step = 0;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        auto* ticket = dynamic_cast<CDrawLineForXiaDan*>(plat::Window::fromId(r.window));
        if (ticket) {
            price = ticket->getDlgItemText(CDrawLineForXiaDan::kPriceEditId);
            lots = ticket->getDlgItemText(CDrawLineForXiaDan::kLotsEditId);
            step = ticket->PriceSpin().GetStep();
        }
        return plat::IDOK;
    });
    auto box = [&](const plat::ModalRequest& r) {
        boxes.push_back(r.text);
        return plat::IDOK;
    };
    plat::pushModalAnswer(box);
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDOK; });
    plat::pushModalAnswer(box);
    Click(CDrawLineForXiaDanTools::kOpenLongId);
    EXPECT_EQ(price, "10.25");
    EXPECT_EQ(lots, "1");
    EXPECT_DOUBLE_EQ(step, 0.05) << "the record's price step";
    EXPECT_EQ(boxes, (std::vector<std::string>{"提交开仓数据到交易失败", "提交开仓数据到交易失败"}));
    EXPECT_EQ(tool->GetOrder().Core().GetSerial(), 2) << "serial 1, then 2";
    EXPECT_NE(Profile().find("起始编号=2"), std::string::npos) << Profile();
    EXPECT_EQ(tool->GetOrder().Core().GetTradeKey(), "5301.600000");
    EXPECT_EQ(tool->GetOrder().Core().GetKind(), 201);
    EXPECT_EQ(tool->GetOrder().GetStatus(), "") << "the ticket ended without an order";
    EXPECT_EQ(tool->GetOpenTicket(), nullptr);
}

TEST_F(DrawLineTrading, AConfirmedOrderLocksTheLineAndShowsItsPendingText)
{
    std::vector<LineOrderDetails> seen;
    SetLineOrderSubmitHookForTests([&](bool close, const LineOrderDetails& d) {
        EXPECT_FALSE(close);
        seen.push_back(d);
        return std::string();
    });
    plat::pushModalAnswer([](const plat::ModalRequest& r) {
        auto* ticket = dynamic_cast<CDrawLineForXiaDan*>(plat::Window::fromId(r.window));
        ticket->setDlgItemText(CDrawLineForXiaDan::kLotsEditId, "3");
        ticket->checkDlgButton(CDrawLineForXiaDan::kStopLossCheckId, 1);
        ticket->setDlgItemText(CDrawLineForXiaDan::kStopLossEditId, "-5");
        ticket->checkDlgButton(CDrawLineForXiaDan::kTrailingCheckId, 1);
        ticket->setDlgItemText(CDrawLineForXiaDan::kTrailingEditId, "8");
        ticket->setDlgItemText(CDrawLineForXiaDan::kFallBackEditId, "0.5");
        return plat::IDOK;
    });
    Click(CDrawLineForXiaDanTools::kOpenShortId);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].serial, 1);
    EXPECT_EQ(seen[0].tool, tool->id());
    const LineOrder& order = tool->GetOrder();
    EXPECT_EQ(order.GetStatus(), "在 10.25 价 开空 3 手（下单中）");
    EXPECT_EQ(order.Core().GetSide(), 1);
    EXPECT_EQ(order.Core().GetSlotFlags(false), 0x410000u);
    EXPECT_EQ(order.Core().GetStopLoss(), 0.0f) << "a negative distance is off";
    EXPECT_EQ(order.Core().GetTrailing(), 8.0f);
    EXPECT_EQ(order.Core().GetFallBack(), 0) << "below 1 is off";
    EXPECT_EQ(order.GetCodeText(), "600000") << "the view's instrument";
    EXPECT_TRUE(figure.line->GetShortFlags() & CDrawLExchangeLine::kFlagOrderLocked);
    EXPECT_FALSE(tool->isVisible());
}

TEST_F(DrawLineTrading, ACloseTicketWithoutClosableLotsRefuses)
{
    std::vector<std::string> boxes;
    int submitted = 0;
    SetLineOrderSubmitHookForTests([&](bool, const LineOrderDetails&) {
        ++submitted;
        return std::string();
    });
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDOK; });
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        boxes.push_back(r.text);
        return plat::IDOK;
    });
    EXPECT_EQ(tool->OpenTicket(CDrawLineForXiaDan::kCloseTemplateId, 0, 202), plat::IDCANCEL);
    EXPECT_EQ(boxes, (std::vector<std::string>{"可平仓数为 0，无法平仓。"}));
    EXPECT_EQ(submitted, 0);
}

TEST_F(DrawLineTrading, AStepOfThePriceSpinMovesTheLineToTheShownPrice)
{
    std::string after;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        auto* ticket = dynamic_cast<CDrawLineForXiaDan*>(plat::Window::fromId(r.window));
        ticket->setDlgItemText(CDrawLineForXiaDan::kPriceEditId, "10.30");
        if (auto* spin = dynamic_cast<CNumSpinCtrl*>(ticket->item(CDrawLineForXiaDan::kPriceSpinId)))
            spin->step(true);
        after = ticket->getDlgItemText(CDrawLineForXiaDan::kPriceEditId);
        return plat::IDCANCEL;
    });
    Click(CDrawLineForXiaDanTools::kOpenLongId);
    EXPECT_DOUBLE_EQ(figure.line->m_segment.first.y, 10300) << "the price shown before the step";
    EXPECT_DOUBLE_EQ(figure.line->m_segment.second.y, 10300);
    EXPECT_EQ(after, "10.35") << "the step goes ahead";
    ASSERT_FALSE(view.invalidated.empty());
    EXPECT_EQ(view.invalidated.back(), static_cast<void*>(figure.line.get()));
}

TEST(DrawLineTradingTime, TheCloseTimeIsTodayInMarketTime)
{
    // 2024-01-05 10:00 in UTC+8.
    const std::int64_t now = plat::marketMakeTime(plat::fromPacked(20240105, 100000));
    EXPECT_EQ(ParseCloseTime("14:55", now), plat::marketMakeTime(plat::fromPacked(20240105, 145500)));
    EXPECT_EQ(ParseCloseTime("1455", now), 0);
    EXPECT_EQ(ParseCloseTime("", now), 0);
}

TEST(DrawLineTradingTicket, BothTicketsCarryTheirCaptionsTextsAndIds)
{
    using D = CDrawLineForXiaDan;
    using Kind = plat::DlgItemKind;
    struct Item {
        Kind kind;
        int id;
        std::string text;
    };
    auto items = [](const plat::DialogTemplate& tpl) {
        std::vector<Item> out;
        for (const auto& it : tpl.items)
            if (it.kind != Kind::Static || !it.text.empty())
                out.push_back({it.kind, it.id, it.text});
        return out;
    };
    auto expect = [](const std::vector<Item>& got, const std::vector<Item>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(int(got[i].kind), int(want[i].kind)) << i;
            EXPECT_EQ(got[i].id, want[i].id) << i;
            EXPECT_EQ(got[i].text, want[i].text) << i;
        }
    };
    constexpr int S = plat::IDC_STATIC;
    D open(D::kOpenTemplateId, nullptr);
    EXPECT_EQ(open.dialogTemplate().caption, "画线下单-开仓");
    D close(D::kCloseTemplateId, nullptr);
    EXPECT_EQ(close.dialogTemplate().caption, "画线下单-平仓");
    std::vector<Item> openItems = items(open.dialogTemplate());
    std::vector<Item> closeItems = items(close.dialogTemplate());
    // Side radios first, then the price and lots with their spins.
    for (auto* list : {&openItems, &closeItems}) {
        ASSERT_GE(list->size(), 13u);
        EXPECT_EQ((*list)[0].id, D::kSideFirstId);
        EXPECT_EQ((*list)[1].id, D::kSideSecondId);
        EXPECT_EQ((*list)[3].id, D::kPriceEditId);
        EXPECT_EQ((*list)[4].id, D::kPriceSpinId);
        EXPECT_EQ((*list)[5].text, "手数");
        EXPECT_EQ((*list)[6].id, D::kLotsEditId);
        EXPECT_EQ((*list)[7].id, D::kLotsSpinId);
        EXPECT_EQ((*list)[9].id, D::kCanOpenId);
        EXPECT_EQ((*list)[11].id, D::kHoldingId);
        EXPECT_EQ((*list)[13].id, D::kBalanceId);
    }
    EXPECT_EQ(openItems[0].text, "买入");
    EXPECT_EQ(openItems[1].text, "卖出");
    EXPECT_EQ(openItems[2].text, "开仓价");
    EXPECT_EQ(closeItems[0].text, "卖出");
    EXPECT_EQ(closeItems[1].text, "买入");
    EXPECT_EQ(closeItems[2].text, "平仓价");
    expect({openItems.begin() + 14, openItems.end()},
           {{Kind::Button, S, "下列条件之一成立，则平仓："},
            {Kind::Button, D::kStopLossCheckId, "与开仓价相差:"},
            {Kind::Edit, D::kStopLossEditId, ""},
            {Kind::Spin, D::kStopLossSpinId, ""},
            {Kind::Static, S, "点时，则止损。"},
            {Kind::Button, D::kTakeProfitCheckId, "与开仓价相差:"},
            {Kind::Edit, D::kTakeProfitEditId, ""},
            {Kind::Spin, D::kTakeProfitSpinId, ""},
            {Kind::Static, S, "点时，则止盈。"},
            {Kind::Button, D::kTrailingCheckId, "追踪止盈点数:"},
            {Kind::Edit, D::kTrailingEditId, ""},
            {Kind::Spin, D::kTrailingSpinId, ""},
            {Kind::Static, S, "回落"},
            {Kind::Edit, D::kFallBackEditId, ""},
            {Kind::Spin, D::kFallBackSpinId, ""},
            {Kind::Static, S, "点时，则止盈。"},
            {Kind::Button, D::kCloseTimeCheckId, "收市前平仓，平仓时间为:"},
            {Kind::ComboBox, D::kCloseTimeComboId, ""},
            {Kind::Static, S, "(这个时间必须为交易时间)"},
            {Kind::Button, plat::IDOK, "确认"},
            {Kind::Button, plat::IDCANCEL, "取消"}});
    expect({closeItems.begin() + 14, closeItems.end()},
           {{Kind::Static, S, "可平仓"},
            {Kind::Edit, D::kClosableId, ""},
            {Kind::Button, plat::IDOK, "确认"},
            {Kind::Button, plat::IDCANCEL, "取消"}});
}

TEST_F(DrawLineTrading, ThePositionQueryAndItsReplyFillTheCloseTicket)
{
    UseTradingWindow();
    std::string closable, canOpen;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        auto* ticket = dynamic_cast<CDrawLineForXiaDan*>(plat::Window::fromId(r.window));
        ticket->QueryPosition();
        std::vector<std::uint8_t> reply(162, 0);
        std::memcpy(&reply[58], "12", 2);
        reply[154] = 4;
        reply[158] = 9;
        plat::LParam answer = 0;
        plat::Ipc::sendCopyData(plat::RemoteWindow{::getpid(), ticket->id(), {}, {}}, 0, 211, reply.data(),
                                reply.size(), &answer);
        closable = ticket->getDlgItemText(CDrawLineForXiaDan::kClosableId);
        canOpen = ticket->getDlgItemText(CDrawLineForXiaDan::kCanOpenId);
        return plat::IDCANCEL;
    });
    Click(CDrawLineForXiaDanTools::kCloseShortId);
    ASSERT_EQ(trading.received.size(), 1u);
    EXPECT_EQ(trading.received[0].first, 211);
    const auto& query = trading.received[0].second;
    ASSERT_EQ(query.size(), 22u);
    EXPECT_EQ(I32(query, 4), 1) << "the side";
    EXPECT_EQ(std::string(query.begin() + 12, query.begin() + 18), "600000");
    EXPECT_EQ(closable, "9") << "side 1 checks 10324";
    EXPECT_EQ(canOpen, "12");
}

TEST_F(DrawLineTrading, AnAcceptedResultStoresTheOrderAndOthersChangeNothing)
{
    ConfirmOpenOrder();
    const std::int32_t serial = tool->GetOrder().Core().GetSerial();
    ASSERT_EQ(serial, 1);
    EXPECT_TRUE(SendToTool(208, Result(serial, 2, 0, "", 1109)));
    EXPECT_TRUE(SendToTool(208, Result(serial + 1, 2, 0, "")));
    EXPECT_FALSE(std::filesystem::exists(OrderFile())) << "too short, or another serial";
    EXPECT_TRUE(SendToTool(208, Result(serial, 2, 0, "已委托")));
    const std::string file = tradingtest::ReadBytes(OrderFile());
    ASSERT_EQ(file.size(), 17516u);
    LineOrder stored;
    stored.Assign({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()});
    EXPECT_EQ(stored.GetPlaced(), 1);
    EXPECT_EQ(stored.TraderBlock()[3], 21);
    EXPECT_EQ(stored.GetStatus(), "在 10.25 价 开多 1 手（已委托）");
    EXPECT_TRUE(tool->IsOrderMode());
    EXPECT_EQ(tool->getDlgItemText(CDrawLineForXiaDanTools::kOpenLongId), "撤单");
    EXPECT_EQ(tool->getDlgItemText(CDrawLineForXiaDanTools::kOpenShortId), "删除");
}

TEST_F(DrawLineTrading, TheCancelAndTheTriggerGoToTheTradingWindow)
{
    ConfirmOpenOrder();
    UseTradingWindow();
    std::span<std::uint8_t> block = tool->GetOrder().TraderBlock();
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = std::uint8_t(i * 3 + 1);
    const std::vector<std::uint8_t> sentBlock(block.begin(), block.end());
    tool->Notify(CNotiFyBase::kActivate, nullptr);
    Click(CDrawLineForXiaDanTools::kOpenLongId);  // 撤单
    tool->Notify(CNotiFyBase::kSendTrigger, nullptr);
    ASSERT_EQ(trading.received.size(), 2u);
    EXPECT_EQ(trading.received[0].first, 315);
    const auto& cancel = trading.received[0].second;
    ASSERT_EQ(cancel.size(), 2074u);
    EXPECT_EQ(I32(cancel, 0), 2);
    EXPECT_EQ(I32(cancel, 4), 201) << "the core's kind";
    EXPECT_EQ(I32(cancel, 8), 1) << "the core's serial";
    EXPECT_EQ(std::uint32_t(I32(cancel, 289)), tool->id());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&cancel[469])), "acct01");
    EXPECT_EQ(I32(cancel, 1525), 1);
    EXPECT_EQ(std::vector<std::uint8_t>(cancel.begin() + 1529, cancel.begin() + 1529 + 544), sentBlock);
    EXPECT_EQ(trading.received[1].first, 316);
    const auto& trigger = trading.received[1].second;
    ASSERT_EQ(trigger.size(), 588u);
    EXPECT_EQ(std::uint32_t(I32(trigger, 0)), tool->id());
    EXPECT_EQ(I32(trigger, 4), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&trigger[8])), "acct01");
    EXPECT_EQ(I32(trigger, 40), 1);
    EXPECT_EQ(std::vector<std::uint8_t>(trigger.begin() + 44, trigger.end()), sentBlock);
}

TEST_F(DrawLineTrading, FinishingRemovesTheStoredOrderAndDeletesTheLineAfterASecond)
{
    plat::test::useSimulatedTimers(true);
    ConfirmOpenOrder();
    // Another order of the instrument in the file.
    LineOrder other;
    other.SetStock(view.stock);
    other.Core().SetSerial(77);
    other.SetPlaced(1);
    ASSERT_TRUE(StoreLineOrder(other));
    ASSERT_TRUE(SendToTool(208, Result(1, 2, 0, "")));
    ASSERT_EQ(tradingtest::ReadBytes(OrderFile()).size(), 2u * 17516);
    EXPECT_TRUE(SendToTool(208, Result(1, 3, 0, "")));
    const std::string left = tradingtest::ReadBytes(OrderFile());
    ASSERT_EQ(left.size(), 17516u) << "the other order stays";
    EXPECT_EQ(std::uint8_t(left[56 + 4]), 77);
    EXPECT_NE(figure.line, nullptr);
    plat::test::advanceSimulatedTime(1000);
    EXPECT_EQ(figure.line, nullptr) << "the line is deleted";
    EXPECT_EQ(figure.actions, (std::vector<int>{2}));
    EXPECT_TRUE(CDrawLineForXiaDanTools::Tools().empty());
    plat::flushDeferredDeletes();
    EXPECT_TRUE(RemoveStoredLineOrder("600000", 77));
    EXPECT_FALSE(std::filesystem::exists(OrderFile())) << "no record left";
    plat::test::useSimulatedTimers(false);
}

TEST_F(DrawLineTrading, ReleasingTheToolClosesItsOpenTicketFirst)
{
    bool stillThere = true;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        figure.line.reset();  // the line goes while the ticket is open
        stillThere = plat::Window::fromId(r.window) != nullptr && !CDrawLineForXiaDanTools::Tools().empty();
        return plat::IDOK;
    });
    Click(CDrawLineForXiaDanTools::kOpenLongId);
    EXPECT_FALSE(stillThere);
    EXPECT_TRUE(CDrawLineForXiaDanTools::Tools().empty());
}

TEST_F(DrawLineTrading, QuitDeletesTheLine)
{
    Click(plat::IDOK);
    EXPECT_EQ(figure.line, nullptr);
    EXPECT_TRUE(CDrawLineForXiaDanTools::Tools().empty());
}

} // namespace drawlineforxiadantoolstest_local
