// The option T-quote: its underlyings per mode, the 20-entry index list, drops from other
// markets, the table builder over filled arrays, the labels following a sideways scroll and the
// single instance of the opener.
#include "dialogs/blocks/TorQZReportDlg.h"

#include "host/Messages.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/data/DragDataInfo.h"
#include "host/DialogOpeners.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/App.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalHook.h"
#include "tests/common/instruments/InstrumentTestSupport.h"

#include "tests/controls/ControlsTestApp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string TorCode(int i)
{
    char text[8];
    std::snprintf(text, sizeof text, "%05d", i);
    return text;
}

class TorQZReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ctltest::EnsureApp();
        std::vector<instrtest::WireStock> index;
        for (int i = 0; i < 25; ++i) index.push_back({"指数" + std::to_string(i), 0x2201, "I" + TorCode(i), 100, 0});
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("港指期权", 0x2200, 20240102, 1, {{"指数期权", 0x2201, 25, 0}}, index)),
                  nullptr);
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("港股期权", 0x2300, 20240102, 2, {{"股票期权", 0x2301, 3, 0}},
                                                        {{"长实", 0x2301, "00001", 100, 0},
                                                         {"中电", 0x2301, "00002", 100, 0},
                                                         {"煤气", 0x2301, "00003", 100, 0}})),
                  nullptr);
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20240102, 3, {{"A股", 0x1101, 1, 0}},
                                                        {{"浦发银行", 0x1101, "600000", 100, 0}})),
                  nullptr);
        plat::setModalHook([this](const plat::ModalRequest& r) {
            boxes.push_back(r.text);
            return plat::IDOK;
        });
        dialog = ShowTorQZReportDialog(nullptr);
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override
    {
        DestroyTorQZReportDialog();
        plat::App::processEvents(5);
        plat::setModalHook(nullptr);
    }
    std::vector<std::string> Combo() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < dialog->m_underlyings.getCount(); ++i) out.push_back(dialog->m_underlyings.getLBText(i));
        return out;
    }
    void Drop(const CodeInfo& key)
    {
        formula::DragDataInfo info;
        std::memcpy(info.code, &key, sizeof info.code);
        dialog->send(plat::registerMessage(kMsgCompileDragData), 0, reinterpret_cast<plat::LParam>(&info));
    }
    void Press(int id) { dialog->send(plat::WM_COMMAND, plat::makeWParam(std::uint32_t(id), plat::BN_CLICKED), 0); }
    static KtQQStockRealTime Quote(int key, char type, float strike, float bid, float ask)
    {
        KtQQStockRealTime q;
        q.rowKey = key;
        q.optionType = type;
        q.strike = strike;
        q.bid = bid;
        q.ask = ask;
        q.bidSize = 12;
        q.askSize = 7;
        q.figure39 = 1.5f;
        q.open = 2.25f;
        q.high = 3.5f;
        q.figure59 = 4.125f;
        q.figure31 = 5.5f;
        return q;
    }
    instrtest::Sandbox box;
    std::vector<std::string> boxes;
    CTorQZReportDlg* dialog = nullptr;
};

TEST_F(TorQZReportTest, ItOpensOnTheStockUnderlyingsAndOnePressShowsAtMostTwentyIndexOnes)
{
    EXPECT_EQ(dialog->text(), "港股期权");
    EXPECT_EQ(dialog->getDlgItemText(CTorQZReportDlg::kModeButtonId), "指数期权");
    EXPECT_EQ(Combo(), (std::vector<std::string>{"00001 长实", "00002 中电", "00003 煤气"}));
    EXPECT_EQ(dialog->m_underlyings.getCurSel(), 0);
    EXPECT_EQ(dialog->m_sheets.getCount(), 6);
    EXPECT_EQ(dialog->m_sheets.getLBText(3), "前未平仓合约/前成交");
    Press(CTorQZReportDlg::kModeButtonId);
    EXPECT_EQ(dialog->m_nIndexMode, 1);
    EXPECT_EQ(dialog->getDlgItemText(CTorQZReportDlg::kModeButtonId), "股票期权");
    EXPECT_EQ(dialog->getDlgItemText(CTorQZReportDlg::kBuildButtonId), "股票期权报价");
    ASSERT_EQ(dialog->m_underlyings.getCount(), 20);
    EXPECT_EQ(dialog->m_underlyings.getLBText(0), "I00000 指数0");
    Press(CTorQZReportDlg::kModeButtonId);
    EXPECT_EQ(dialog->getDlgItemText(CTorQZReportDlg::kModeButtonId), "指数期权");
    EXPECT_EQ(dialog->getDlgItemText(CTorQZReportDlg::kBuildButtonId), "指数期权报价");
    EXPECT_EQ(dialog->m_underlyings.getCount(), 3);
}

TEST_F(TorQZReportTest, ATwentyFirstIndexUnderlyingDropsTheOldestAndOtherMarketsAreRefused)
{
    Press(CTorQZReportDlg::kModeButtonId);
    Drop(CodeInfo(0x2201, "I00022"));
    ASSERT_EQ(dialog->m_arrIndexUnderlyings.size(), 20u);
    EXPECT_EQ(dialog->m_arrIndexUnderlyings.front()->GetName(), "指数1");
    EXPECT_EQ(dialog->m_arrIndexUnderlyings.back()->GetName(), "指数22");
    // The combo keeps its items until the next refill, the new one selected.
    EXPECT_EQ(dialog->m_underlyings.getCount(), 21);
    EXPECT_EQ(dialog->m_underlyings.getCurSel(), 20);
    // A known one is selected where it stands.
    Drop(CodeInfo(0x2201, "I00005"));
    EXPECT_EQ(dialog->m_underlyings.getCurSel(), 4);
    EXPECT_TRUE(boxes.empty());

    Drop(CodeInfo(0x1101, "600000"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "请选择港股市场");
    EXPECT_EQ(dialog->m_arrIndexUnderlyings.size(), 20u);
    EXPECT_EQ(dialog->m_underlyings.getCount(), 21);

    // A stock underlying dropped in index mode is listed in the combo, its list keeps it once.
    Drop(CodeInfo(0x2301, "00002"));
    EXPECT_EQ(dialog->m_arrStockUnderlyings.size(), 3u);
    EXPECT_EQ(dialog->m_underlyings.getLBText(dialog->m_underlyings.getCurSel()), "00002 中电");
}

TEST_F(TorQZReportTest, TheColumnsFollowTheSheetOnlyWhenRebuilt)
{
    CTorListCtrl& t = dialog->m_table;
    ASSERT_EQ(t.GetColumnCount(), 15);
    EXPECT_EQ(t.getColumnText(0), "成交");
    EXPECT_EQ(t.getColumnText(7), "行使价");
    EXPECT_EQ(t.getColumnText(13), "(张数)");
    EXPECT_EQ(t.getColumnFormat(7) & 0x3, plat::LVCFMT_RIGHT);
    dialog->m_sheets.setCurSel(3);
    EXPECT_EQ(t.getColumnText(0), "成交");
    Press(CTorQZReportDlg::kBuildButtonId);
    EXPECT_EQ(t.getColumnText(0), "前未平仓合约");
    EXPECT_EQ(t.getColumnText(12), "成交");
    EXPECT_EQ(t.getColumnText(14), "前未平仓合约");
    EXPECT_EQ(t.getColumnWidth(0), 100);
    EXPECT_EQ(t.getColumnWidth(14), 100);
    EXPECT_EQ(t.getColumnWidth(1), 50);
    EXPECT_EQ(t.getItemCount(), 0);  // no month: no rows
}

TEST_F(TorQZReportTest, AFilledMonthBuildsCallsLeftAndPutsRight)
{
    dialog->m_arrQuotes = {Quote(1, 'C', 20.0f, 1.25f, 1.5f), Quote(1, 'P', 20.0f, 0.75f, 0.8f),
                           Quote(2, 'C', 22.5f, 0.5f, 0.6f), Quote(2, 'P', 22.5f, 2.0f, 2.1f),
                           Quote(3, 'C', 25.0f, 0.1f, 0.2f)};
    // Indexes past the quotes are held to them.
    dialog->m_arrMonths = {{202401, 0, 99}};
    dialog->m_months.addString("2024-01");
    dialog->m_months.setCurSel(0);
    Press(CTorQZReportDlg::kBuildButtonId);
    CTorListCtrl& t = dialog->m_table;
    ASSERT_EQ(t.getItemCount(), 3);
    EXPECT_EQ(t.getItemText(0, 3), "1.25");
    EXPECT_EQ(t.getItemText(0, 4), "12");
    EXPECT_EQ(t.getItemText(0, 5), "1.50");
    EXPECT_EQ(t.getItemText(0, 6), "7");
    EXPECT_EQ(t.getItemText(0, 7), "20.00");
    EXPECT_EQ(t.getItemText(0, 0), "1.25");  // sheet 0: bid and the figure at 39
    EXPECT_EQ(t.getItemText(0, 1), "1.50");
    EXPECT_EQ(t.getItemText(0, 11), "0.75");
    EXPECT_EQ(t.getItemText(0, 10), "12");
    EXPECT_EQ(t.getItemText(0, 9), "0.80");
    EXPECT_EQ(t.getItemText(0, 8), "7");
    EXPECT_EQ(t.getItemText(0, 14), "0.75");
    EXPECT_EQ(t.getItemText(0, 2), "");
    EXPECT_EQ(t.getItemText(0, 12), "");
    EXPECT_EQ(t.getItemText(1, 7), "22.50");
    EXPECT_EQ(t.getItemText(2, 8), "");
    // Sheet 1: opening and highest price outside.
    dialog->m_sheets.setCurSel(1);
    dialog->send(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);
    EXPECT_EQ(t.getItemText(0, 0), "2.25");
    EXPECT_EQ(t.getItemText(0, 1), "3.50");
    EXPECT_EQ(t.getItemText(0, 13), "3.50");
    // A month whose first index lies past its last builds nothing.
    dialog->m_arrMonths = {{202401, 4, 2}};
    Press(CTorQZReportDlg::kBuildButtonId);
    EXPECT_EQ(t.getItemCount(), 0);
}

TEST_F(TorQZReportTest, ScrollingSidewaysMovesTheLabels)
{
    dialog->moveWindow(0, 0, 500, 400);
    plat::App::processEvents(5);
    dialog->LayoutControls();
    const plat::Rect call = dialog->screenToClient(dialog->m_callLabel.windowRect());
    const plat::Rect put = dialog->screenToClient(dialog->m_putLabel.windowRect());
    EXPECT_EQ(call.top, 40);
    EXPECT_LT(call.left, put.left);
    dialog->m_table.insertItem(0, "");
    ASSERT_TRUE(dialog->m_table.scroll(60, 0));
    plat::App::processEvents(5);
    const plat::Rect call2 = dialog->screenToClient(dialog->m_callLabel.windowRect());
    const plat::Rect put2 = dialog->screenToClient(dialog->m_putLabel.windowRect());
    EXPECT_EQ(call2.left, call.left - dialog->m_table.GetHScrollPos());
    EXPECT_GT(dialog->m_table.GetHScrollPos(), 0);
    EXPECT_EQ(put2.left, put.left - dialog->m_table.GetHScrollPos());
}

TEST_F(TorQZReportTest, TheOpenerKeepsOneWindow)
{
    RegisterTorQZReportOpener();
    EXPECT_EQ(OpenDialog("CTorQZReportDlg", nullptr, false), plat::IDOK);
    EXPECT_EQ(FindTorQZReportDialog(), dialog);
    dialog->send(plat::WM_COMMAND, plat::makeWParam(plat::IDCANCEL, plat::BN_CLICKED), 0);
    plat::App::processEvents(5);
    EXPECT_EQ(FindTorQZReportDialog(), nullptr);
    EXPECT_EQ(OpenDialog("CTorQZReportDlg", nullptr, false), plat::IDOK);
    EXPECT_NE(FindTorQZReportDialog(), nullptr);
    RegisterDialogOpener("CTorQZReportDlg", nullptr);
}

TEST(TorQZRecords, ArraysReadBackWholeRecordsOnly)
{
    std::vector<KtQQStockRealTime> quotes(2);
    quotes[1].strike = 7.5f;
    std::vector<std::uint8_t> bytes = SerializeOptionQuotes(quotes);
    EXPECT_EQ(bytes.size(), 4u + 2 * 83);
    std::vector<KtQQStockRealTime> back;
    ASSERT_TRUE(DeserializeOptionQuotes(bytes, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(float(back[1].strike), 7.5f);  // a copy: the record is packed
    bytes.pop_back();
    EXPECT_FALSE(DeserializeOptionQuotes(bytes, back));
    EXPECT_EQ(back.size(), 2u);
    std::vector<tagKtQQsrtDateInfo> months{{202401, 0, 3}};
    std::vector<tagKtQQsrtDateInfo> monthsBack;
    ASSERT_TRUE(DeserializeContractMonths(SerializeContractMonths(months), monthsBack));
    EXPECT_EQ(monthsBack[0].last, 3);
    EXPECT_FALSE(DeserializeContractMonths({1, 2}, monthsBack));
}

} // namespace
