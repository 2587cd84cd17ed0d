// The big-order panel: its request, the answer and pushes of its order class, the stand-in's
// answer, the keys and settings of its host and the one refresh.
#include "host/CommandIds.h"
#include "quote/reports/GridMassData.h"

#include "tests/common/TestAppServices.h"
#include "tests/frame/GridChildFrameFixture.h"

#include "chart/objects/KtRequest.h"
#include "common/comm/CommLibraryAbi.h"
#include "dialogs/DlgMassData.h"
#include "host/TopWindows.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"
#include "quote/right/DefMassData.h"
#include "tools/quoteserver/BigOrderAnswers.h"
#include "view/ViewCutPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace mass_data_test {

using gridtabletest::ChildFrameFixture;
using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}
std::uint16_t Get16(const Bytes& b, std::size_t at) { return std::uint16_t(b[at] | (b[at + 1] << 8)); }
std::uint32_t Get32(const Bytes& b, std::size_t at)
{
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
           (std::uint32_t(b[at + 3]) << 24);
}

// The active page: its instrument and the keys it was sent.
class StockPage : public CViewCutPage {
public:
    ~StockPage() override { destroy(); }
    StockUserInfo* GetCurrentStock(int, int) override { return stock; }
    int ShowStock(const StockUserInfo* shown, std::uint32_t, std::intptr_t, std::intptr_t) override
    {
        if (shown) showns.push_back(shown->key);
        return 1;
    }
    StockUserInfo* stock = nullptr;
    std::vector<std::uint32_t> keys;
    std::vector<CodeInfo> showns;  // the instruments it was asked to show

protected:
    void onKeyDown(std::uint32_t vk, std::uint32_t, std::uint32_t) override { keys.push_back(vk); }
};

// The grid with its sent requests kept.
class ProbeGrid : public CGridMassData {
public:
    std::vector<Bytes> sent;
    bool SendGridRequests(std::uint8_t, std::vector<std::vector<std::uint8_t>>& packets,
                          std::vector<std::uint16_t>& lengths, std::uint32_t) override
    {
        for (std::size_t i = 0; i < packets.size(); ++i)
            sent.emplace_back(packets[i].begin(), packets[i].begin() + (i < lengths.size() ? lengths[i] : 0));
        return true;
    }
};

class ProbeHost : public CDefMassData {
public:
    CKtGridCtrl* CreateGrid() override
    {
        if (GetGrid()) return GetGrid();
        return InstallGrid(std::make_unique<ProbeGrid>());
    }
    ProbeGrid* Probe() const { return dynamic_cast<ProbeGrid*>(GetGrid()); }
};

class MassData : public ChildFrameFixture {
protected:
    void SetUp() override
    {
        plat::test::useSimulatedTimers(true);
        ChildFrameFixture::SetUp();
        app = std::make_unique<commontest::TestAppServices>();
        ASSERT_TRUE(page.createView(*child, plat::Rect{0, 0, 400, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
        child->SetFocusView(&page);
        page.stock = Share(0);
        ASSERT_TRUE(panel.Create(&host, kRightTabMassData));
        panel.moveWindow(plat::Rect{0, 0, 300, 400});
        grid = panel.Probe();
        ASSERT_NE(grid, nullptr);
        host.show(plat::SW_SHOW);
        ASSERT_TRUE(host.isVisible());
        ASSERT_TRUE(panel.isVisible());
        ASSERT_TRUE(grid->isVisible());
    }
    void TearDown() override
    {
        panel.destroy();
        page.destroy();
        app.reset();
        ChildFrameFixture::TearDown();
        plat::test::useSimulatedTimers(false);
    }
    // The host's request for the stock through "OST_PARENT_MSG"; empty when none.
    Bytes Request(StockUserInfo* stock, std::int32_t serial = 7)
    {
        std::int16_t length = -1;
        PanelRequestRecord record;
        record.panelId = std::int32_t(kRightTabMassData);
        record.index = &serial;
        record.lengthOut = &length;
        record.stock = stock;
        std::unique_ptr<std::uint8_t[]> packet(reinterpret_cast<std::uint8_t*>(
            panel.send(RightPanelParentMessage(), kRightTabMassData, reinterpret_cast<plat::LParam>(&record))));
        if (!packet) {
            EXPECT_EQ(length, 0);
            return {};
        }
        return Bytes(packet.get(), packet.get() + length);
    }
    void Deliver(const Bytes& bytes)
    {
        CommEventRecord event;
        event.word4 = 4;
        event.data = bytes.data();
        event.received = std::int32_t(bytes.size());
        grid->send(plat::registerMessage(kCommDataMessageName), 0, reinterpret_cast<plat::LParam>(&event));
    }
    struct Order {
        int share;
        std::int32_t minute, price, volume, trades;
    };
    Bytes Answer(const Bytes& request, const std::vector<Order>& orders, int claimed = -1)
    {
        Bytes b(kMassAnswerRecordsAt + orders.size() * kMassAnswerRecordSize, 0);
        std::memcpy(b.data(), request.data(), 16);
        b[2] = NextRequestSerial(0);
        for (int i = 0; i < kMassStateSize; ++i) b[std::size_t(kMassAnswerStateAt + i)] = std::uint8_t(i + 1);
        Put32(b, kMassAnswerCountAt, std::uint32_t(claimed < 0 ? int(orders.size()) : claimed));
        for (std::size_t i = 0; i < orders.size(); ++i) {
            const std::size_t at = kMassAnswerRecordsAt + i * kMassAnswerRecordSize;
            Put32(b, at, std::uint32_t(orders[i].minute));
            Share(orders[i].share)->key.toBytes(b.data() + at + 4);
            Put32(b, at + 12, std::uint32_t(orders[i].price));
            Put32(b, at + 16, std::uint32_t(orders[i].volume));
            Put32(b, at + 20, std::uint32_t(orders[i].trades));
        }
        return b;
    }
    Bytes Push(const std::vector<Order>& orders, int claimed = -1)
    {
        Bytes b(kMassPushRecordsAt + orders.size() * kMassPushRecordSize, 0);
        Put16(b, 0, kPushMassData);
        Put32(b, kMassPushMarkAt, kPushMassData);
        Put16(b, kMassPushCountAt, std::uint16_t(claimed < 0 ? int(orders.size()) : claimed));
        for (std::size_t i = 0; i < orders.size(); ++i) {
            const std::size_t at = kMassPushRecordsAt + i * kMassPushRecordSize;
            Share(orders[i].share)->key.toBytes(b.data() + at);
            Put16(b, at + 10, std::uint16_t(orders[i].minute));
            Put32(b, at + 12, std::uint32_t(orders[i].price));
            Put32(b, at + 16, std::uint32_t(orders[i].volume));
        }
        return b;
    }
    int Rows() const { return int(grid->GetStockCopyCount()); }
    std::string Cell(int row, int id) { return grid->GetCellTextAt(grid->GetFixedRowCount() + row, grid->GetColumnIndexById(std::uint16_t(id))); }
    std::string CellOf(int row, int id)
    {
        const auto* data = grid->FindRowData(grid->GetRowStock(grid->GetFixedRowCount() + row));
        const auto* item = data ? data->Find(id) : nullptr;
        return item ? item->value : "<none>";
    }

    std::unique_ptr<commontest::TestAppServices> app;
    StockPage page;
    ProbeHost panel;
    ProbeGrid* grid = nullptr;
};

TEST_F(MassData, TheRequestCarriesTheOrderClassAndFollowsTheMarket)
{
    const Bytes r = Request(Share(0));
    ASSERT_EQ(r.size(), 164u);
    EXPECT_EQ(Get16(r, 0), 0x0901);
    EXPECT_EQ(r[2], 7);
    EXPECT_EQ(r[3], 0);
    EXPECT_EQ(Get32(r, 4), grid->GetOwnerWord());
    EXPECT_NE(grid->GetOwnerWord(), 0u);
    EXPECT_EQ(CodeInfo::fromBytes(&r[8]), Share(0)->key);
    EXPECT_EQ(Get16(r, 16), 18);
    EXPECT_EQ(Get16(r, 18), 0);
    EXPECT_EQ(Get16(r, 20), 4);
    EXPECT_EQ(Get16(r, 22), 8);
    for (int i = 24; i < 152; ++i) ASSERT_EQ(r[std::size_t(i)], 0) << i;
    EXPECT_EQ(Get32(r, 152), 1u);
    EXPECT_EQ(Get16(r, 156), 0x1101);
    for (int i = 158; i < 164; ++i) EXPECT_EQ(r[std::size_t(i)], 0) << i;
    // Another instrument of the same market: nothing; another market: a new request.
    EXPECT_TRUE(Request(Share(1)).empty());
    const Bytes other = Request(GetStockByCode("000001", 0x1201));
    ASSERT_EQ(other.size(), 164u);
    EXPECT_EQ(Get16(other, 156), 0x1201);
    // Sub-markets 0, 3 and 4 are asked as 1; the header keeps the instrument's word.
    StockUserInfo b;
    b.key = CodeInfo(0x1103, "900901");
    const Bytes sub = Request(&b);
    ASSERT_EQ(sub.size(), 164u);
    EXPECT_EQ(Get16(sub, 8), 0x1103);
    EXPECT_EQ(Get16(sub, 156), 0x1101);
    const struct {
        std::uint16_t market, sent;
    } words[] = {{0x1100, 0x1101}, {0x1103, 0x1101}, {0x1104, 0x1101}, {0x1101, 0x1101}, {0x1202, 0x1202}};
    for (const auto& w : words) EXPECT_EQ(MassRequestMarket(w.market), w.sent) << std::hex << w.market;
}

TEST_F(MassData, TheGridHearsTheAnswersTheProgramHandsItsTopWindows)
{
    const std::vector<plat::Window*> tops = GetTopWindows();
    EXPECT_NE(std::find(tops.begin(), tops.end(), grid), tops.end());
}

TEST_F(MassData, AnEmptyBeginClassSendsNothing)
{
    grid->SetLevels(0, 8);
    EXPECT_TRUE(Request(Share(0)).empty());
}

TEST_F(MassData, TheAnswerListsTheClassFromBeginToBelowEndSortedByTime)
{
    const Bytes r = Request(Share(0));
    ASSERT_FALSE(r.empty());
    Deliver(Answer(r, {{1, 5, 10100, 399, 3}, {2, 6, 10200, 400, 999999}, {3, 7, 10300, 799, 12}, {4, 8, 10400, 800, 2}}));
    ASSERT_EQ(Rows(), 2);
    // Newest first.
    EXPECT_EQ(grid->GetRowStock(1)->key, Share(3)->key);
    EXPECT_EQ(grid->GetRowStock(2)->key, Share(2)->key);
    EXPECT_EQ(CellOf(0, 10052), "+799");
    EXPECT_EQ(CellOf(0, 11006).substr(1), "12");
    EXPECT_EQ(CellOf(1, 11006), "") << "999999 trades are no count";
    EXPECT_EQ(CellOf(1, 11000), "09:36");
    EXPECT_NE(CellOf(1, 10049), "<none>");
    // The server's state comes back with the next request.
    EXPECT_EQ(grid->GetOrderClass().state[0], 1);
    EXPECT_EQ(grid->GetOrderClass().state[127], 128);
    grid->RequestRowData(-1, -1, 1, 0);
    ASSERT_EQ(grid->sent.size(), 1u);
    EXPECT_EQ(grid->sent[0][24], 0) << "state zeroed in each request";
    EXPECT_EQ(Rows(), 0) << "a forced request empties the list";
}

TEST_F(MassData, TwoOrdersOfOneInstrumentTakeTwoRowsAndOnlyWholeRecordsAreRead)
{
    const Bytes r = Request(Share(0));
    Bytes answer = Answer(r, {{1, 9, 10100, 500, 3}, {1, 3, 10100, 600, 4}, {2, 4, 10100, 700, 5}}, 40);
    Deliver(answer);
    ASSERT_EQ(Rows(), 3);
    EXPECT_EQ(grid->GetRowStock(1)->key, Share(1)->key);
    EXPECT_EQ(grid->GetRowStock(3)->key, Share(1)->key);
    EXPECT_NE(grid->GetRowStock(1), grid->GetRowStock(3)) << "each order its own copy";
    EXPECT_EQ(CellOf(0, 11000), "09:39");
    EXPECT_EQ(CellOf(2, 11000), "09:33");
    // A record cut by the packet end is left.
    answer.resize(answer.size() - 1);
    Deliver(answer);
    EXPECT_EQ(Rows(), 2);
    // Unknown codes and an answer of another owner give nothing.
    Bytes foreign = Answer(r, {{1, 9, 10100, 500, 3}});
    Put32(foreign, 4, grid->GetOwnerWord() + 1);
    Deliver(foreign);
    EXPECT_EQ(Rows(), 2);
}

TEST_F(MassData, PushedOrdersInSharesAreAppendedAndCutAtTheirBytes)
{
    Request(Share(0));
    Deliver(Push({{1, 10, 10100, 40000, 0}, {2, 11, 10100, 80000, 0}, {3, 12, 9000, 79999, 0}}));
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(grid->GetRowStock(1)->key, Share(3)->key);
    // The volume takes the price's sign.
    EXPECT_EQ(CellOf(0, 10052).front(), CellOf(0, 10049).front());
    Deliver(Push({{4, 13, 10100, 50000, 0}}));
    EXPECT_EQ(Rows(), 3) << "pushes add";
    // A count past the bytes reads the whole records only; a negative count gives nothing.
    Bytes longer = Push({{5, 14, 10100, 50000, 0}}, 30);
    longer.resize(longer.size() + 10);
    Deliver(longer);
    EXPECT_EQ(Rows(), 4);
    Deliver(Push({{6, 14, 10100, 50000, 0}}, 0x8001));
    EXPECT_EQ(Rows(), 4);
    // A 0x0A01 without the big-order mark is another push.
    Bytes plain = Push({{7, 15, 10100, 50000, 0}});
    Put32(plain, kMassPushMarkAt, 0);
    Deliver(plain);
    EXPECT_EQ(Rows(), 4);
}

TEST_F(MassData, TheStandInsAnswerAndPushFillTheClass)
{
    const Bytes r = Request(Share(0));
    const std::vector<Bytes> answers = quoteserver::BigOrderAnswers(r, 3);
    ASSERT_EQ(answers.size(), 2u);
    Bytes answer = answers[0];
    answer[2] = NextRequestSerial(0);
    Deliver(answer);
    // Of its seven orders 400, 600, 799 and 401 hands lie in 4-8; 401's code is unknown.
    EXPECT_EQ(Rows(), 3);
    Deliver(answers[1]);
    EXPECT_EQ(Rows(), 4) << "the push's 40000 shares are listed, its 80000 not";
}

TEST_F(MassData, TheLegendShowsTheClassInHands)
{
    EXPECT_EQ(panel.GetLegendText(), " >= 400手 < 800手的大单");
    grid->SetLevels(5, 9);
    EXPECT_EQ(panel.GetLegendText(), " >= 500手 < 900手的大单");
}

TEST_F(MassData, ArrowsPageTheGridAndPageKeysGoToTheActivePage)
{
    auto offer = [&](std::uint32_t key, plat::LParam* result) {
        plat::Msg record;
        record.message = plat::WM_KEYDOWN;
        record.wParam = key;
        *result = panel.send(RightPanelParentMessage(), reinterpret_cast<plat::WParam>(static_cast<plat::Window*>(grid)),
                             reinterpret_cast<plat::LParam>(&record));
        return std::uint32_t(record.wParam);
    };
    plat::LParam result = -1;
    EXPECT_EQ(offer(plat::VK_UP, &result), plat::VK_PRIOR);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(offer(plat::VK_DOWN, &result), plat::VK_NEXT);
    EXPECT_EQ(result, 0);
    for (std::uint32_t key : {plat::VK_RETURN, plat::VK_F1, plat::VK_F2, plat::VK_F5, plat::VK_HOME}) {
        EXPECT_EQ(offer(key, &result), key);
        EXPECT_EQ(result, 1) << key;
    }
    EXPECT_EQ(page.keys, (std::vector<std::uint32_t>{plat::VK_RETURN, plat::VK_F1, plat::VK_F2, plat::VK_F5, plat::VK_HOME}));
}

// Enter on a row of a grid with no page of its own shows the row's instrument on the current
// frame's active page, not on another page of the frame.
TEST_F(MassData, EnterShowsTheRowOnTheActivePage)
{
    StockPage other;
    ASSERT_TRUE(other.createView(*child, plat::Rect{0, 0, 400, 300}, plat::AFX_IDW_PANE_FIRST + 1, nullptr));
    child->setActiveView(&page, false);
    ASSERT_EQ(child->GetActivePage(), &page);
    Deliver(Answer(Request(Share(0)), {{1, 9, 10100, 500, 3}, {2, 4, 10100, 700, 5}}));
    ASSERT_EQ(Rows(), 2);
    grid->SetFocusCell(grid->GetFixedRowCount() + 1, 1);
    const CodeInfo chosen = grid->GetFocusRowData()->key;
    grid->OnLButtonDblClk(gridcmd::kEnterKey, 0, 0);
    EXPECT_EQ(page.showns, std::vector<CodeInfo>{chosen});
    EXPECT_TRUE(other.showns.empty());
    child->setActiveView(&other, false);
    grid->OnLButtonDblClk(gridcmd::kEnterKey, 0, 0);
    EXPECT_EQ(other.showns, std::vector<CodeInfo>{chosen});
    EXPECT_EQ(page.showns.size(), 1u);
    child->setActiveView(&page, false);
}

TEST_F(MassData, TheSettingsDialogRefusesBadClassesAndOkStoresAndAsksAgain)
{
    RegisterMassSettingOpener();
    const std::string order = "您设置的区间不是有效区间，右区间必须大于左区间！";
    const std::string range = "您设置的区间不是有效区间，有效区间为：〔4 - 30000 百手〕";
    std::vector<std::string> boxesSeen;
    auto answerWith = [&](long lower, long upper) {
        plat::setModalHook([&, lower, upper](const plat::ModalRequest& r) {
            if (r.kind == plat::ModalRequest::Kind::MessageBox) {
                boxesSeen.push_back(r.text);
                return plat::IDOK;
            }
            auto* editor = dynamic_cast<plat::Dialog*>(plat::Window::fromId(r.window));
            if (!editor) return plat::IDCANCEL;
            editor->setDlgItemInt(kMassLowerEditId, lower);
            editor->setDlgItemInt(kMassUpperEditId, upper);
            editor->send(plat::WM_COMMAND, plat::IDOK, 0);
            return plat::IDCANCEL;
        });
    };
    answerWith(8, 8);
    EXPECT_FALSE(panel.OnSettingsCommand(kMassSettingsButtonId));
    answerWith(3, 8);
    EXPECT_FALSE(panel.OnSettingsCommand(kMassSettingsButtonId));
    EXPECT_EQ(boxesSeen, (std::vector<std::string>{order, range}));
    EXPECT_EQ(grid->GetLowerLevel(), 4);
    EXPECT_TRUE(grid->sent.empty());
    answerWith(5, 9);
    // The button's command reaches the same handler.
    panel.send(plat::WM_COMMAND, kMassSettingsButtonId, 0);
    plat::setModalHook({});
    EXPECT_EQ(grid->GetLowerLevel(), 5);
    EXPECT_EQ(grid->GetUpperLevel(), 9);
    EXPECT_EQ(app->GetProfileInt(kMassLevelSection, kMassLevelBeginKey, -1), 5);
    EXPECT_EQ(app->GetProfileInt(kMassLevelSection, kMassLevelEndKey, -1), 9);
    ASSERT_EQ(grid->sent.size(), 1u) << "forced, though the market was asked already";
    EXPECT_EQ(Get16(grid->sent[0], 20), 5);
    EXPECT_EQ(Get16(grid->sent[0], 22), 9);
    // A new grid reads the stored class.
    CGridMassData fresh;
    EXPECT_EQ(fresh.GetLowerLevel(), 5);
}

TEST_F(MassData, TheRefreshFiresOnceAfterOneHundredSeconds)
{
    ASSERT_NE(grid->GetRefreshTimerId(), 0u);
    EXPECT_NE(grid->GetRefreshTimerId(), std::uint32_t(reinterpret_cast<std::uintptr_t>(grid)));
    plat::test::advanceSimulatedTime(kMassRefreshMs - 1);
    EXPECT_TRUE(grid->sent.empty());
    plat::test::advanceSimulatedTime(1);
    ASSERT_EQ(grid->sent.size(), 1u);
    EXPECT_EQ(CodeInfo::fromBytes(&grid->sent[0][8]), Share(0)->key);
    EXPECT_EQ(grid->GetRefreshTimerId(), 0u);
    plat::test::advanceSimulatedTime(3 * kMassRefreshMs);
    EXPECT_EQ(grid->sent.size(), 1u);
}

} // namespace mass_data_test
