// The floating profit/loss calculator: trades and their refusals, realised and floating profit,
// funds, the tax rate, its price requests and answers (from the stand-in quote server's answer
// maker), and the history files.
#include "dialogs/blocks/TorYKCalcDlg.h"

#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/RealTimeRecordSize.h"
#include "dialogs/blocks/TaxDlg.h"
#include "dialogs/tools/CalculatorOpeners.h"
#include "dialogs/tools/DlgFuturesCalc.h"
#include "host/TopWindows.h"
#include "host/DialogOpeners.h"
#include "platform/controls/FileDialog.h"
#include "tests/dialogs/blocks/BlockTestSupport.h"
#include "tools/quoteserver/QuoteServer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace ykcalc_test {

using D = CTorYKCalcDlg;

// A child frame that keeps the requests it is asked to send.
class PriceFrame : public CKtChildFrame {
public:
    std::intptr_t SendRequest(void* request, int size, std::uint16_t*, int kind, int flags, void*, int) override
    {
        const auto* p = static_cast<const std::uint8_t*>(request);
        sent.emplace_back(p, p + size);
        kinds.emplace_back(kind, flags);
        return size;
    }
    std::vector<std::vector<std::uint8_t>> sent;
    std::vector<std::pair<int, int>> kinds;
};

class YkCalcTest : public frametest::FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        app = std::make_unique<commontest::TestAppServices>();
        ClearAllBourses();
        std::vector<instrtest::WireStock> shares;
        for (int i = 0; i < 5; ++i) shares.push_back({"股票" + std::to_string(i), 0x1101, "60000" + std::to_string(i), 100, 0});
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20240102, 1, {{"A股", 0x1101, 5, 0}}, shares)),
                  nullptr);
        frame = Open<PriceFrame>("calc", plat::Rect{0, 0, 800, 600});
        ASSERT_NE(frame, nullptr);
        plat::setModalHook([this](const plat::ModalRequest& r) {
            if (r.className == "FileSaveDialog" || r.className == "FileOpenDialog") {
                if (filePath.empty()) return int(plat::IDCANCEL);
                static_cast<plat::FileDialog*>(plat::CommonDialog::running())->setAnswer(filePath);
                return int(plat::IDOK);
            }
            return script(r);
        });
    }
    void TearDown() override
    {
        plat::setModalHook(nullptr);
        FrameTest::TearDown();
        ClearAllBourses();
        app.reset();
    }
    // Runs the calculator with the body as its first round, then closes it.
    void Run(const std::function<void(D&)>& body)
    {
        script.rounds.erase(D::kDialogId);
        script.dialogs[D::kDialogId] = [body](plat::Dialog& d, int round) {
            if (round == 0) body(dynamic_cast<D&>(d));
            return int(plat::IDCANCEL);
        };
        D dialog(nullptr);
        dialog.DoModal();
    }
    static void Choose(D& c, const std::string& code)
    {
        formula::DragDataInfo record;
        const CodeInfo key(0x1101, code);
        std::uint8_t bytes[8];
        key.toBytes(bytes);
        record.SetCode(bytes);
        c.send(plat::registerMessage(kMsgCompileDragData), 0, reinterpret_cast<plat::LParam>(&record));
    }
    static void Trade(D& c, int side, const char* price, const char* quantity, int button)
    {
        c.checkRadioButton(D::kBuyRadioId, D::kSellRadioId, side == 0 ? D::kBuyRadioId : D::kSellRadioId);
        c.setDlgItemText(D::kPriceEditId, price);
        c.setDlgItemText(D::kQuantityEditId, quantity);
        c.send(plat::WM_COMMAND, plat::makeWParam(std::uint32_t(button), plat::BN_CLICKED), 0);
    }
    static std::vector<std::string> Row(D& c, int row)
    {
        std::vector<std::string> out;
        for (int col = 0; col < 9; ++col) out.push_back(c.m_list.getItemText(row, col));
        return out;
    }
    // A price answer of one record of the code with the latest price (x 1000).
    static std::vector<std::uint8_t> Answer(const std::string& code, std::uint16_t market, std::int32_t last,
                                            std::uint8_t tag = kYkPriceTag)
    {
        const CodeInfo key(market, code);
        const int size = RealTimeRecordSize(&key) + kQuoteRecordPrefix;
        std::vector<std::uint8_t> packet(20 + std::size_t(size), 0);
        packet[0] = 0x01;
        packet[1] = 0x02;
        packet[2] = tag;
        packet[16] = 1;
        key.toBytes(packet.data() + 20);
        for (int i = 0; i < 4; ++i) packet[20 + 44 + std::size_t(i)] = std::uint8_t(std::uint32_t(last) >> (8 * i));
        return packet;
    }
    static int Deliver(D& c, const std::vector<std::uint8_t>& packet, int received = -1)
    {
        CommEventRecord event;
        event.word4 = 4;
        event.data = packet.data();
        event.received = event.total = received >= 0 ? received : int(packet.size());
        return int(c.send(plat::registerMessage(kCommDataMessageName), 0, reinterpret_cast<plat::LParam>(&event)));
    }

    std::unique_ptr<commontest::TestAppServices> app;
    PriceFrame* frame = nullptr;
    blocktest::ModalScript script;
    std::string filePath;
};

TEST_F(YkCalcTest, BuysAndSellsMakeTheAveragesTheProfitAndTheFunds)
{
    std::vector<std::string> firstRow, afterSell, afterSecondBuy;
    std::string remaining, caption, result;
    double remainingAfterBuy = 0;
    Run([&](D& c) {
        c.setDlgItemText(D::kAmountEditId, "1000abc");
        c.send(plat::WM_COMMAND, plat::makeWParam(D::kAppendFundsId, plat::BN_CLICKED), 0);
        c.setDlgItemText(D::kAmountEditId, "abc");
        c.send(plat::WM_COMMAND, plat::makeWParam(D::kAppendFundsId, plat::BN_CLICKED), 0);
        c.setDlgItemText(D::kAmountEditId, "20000");
        c.send(plat::WM_COMMAND, plat::makeWParam(D::kAppendFundsId, plat::BN_CLICKED), 0);
        EXPECT_EQ(c.m_dTotalFunds, 21000);
        EXPECT_EQ(c.getDlgItemText(D::kAmountEditId), "20000") << "the amount stays";
        Choose(c, "600000");
        caption = c.text();
        Trade(c, 0, "10.00", "1000", D::kAddId);
        firstRow = Row(c, 0);
        remainingAfterBuy = c.m_dRemainFunds;
        Trade(c, 1, "11.00", "400", D::kAddId);
        afterSell = Row(c, 0);
        Trade(c, 0, "12.00", "1000", D::kAddId);
        afterSecondBuy = Row(c, 0);
        remaining = c.getDlgItemText(D::kRemainFundsId);
        c.send(plat::WM_COMMAND, plat::makeWParam(D::kCalculateId, plat::BN_CLICKED), 0);
        result = c.getDlgItemText(D::kResultId);
    });
    EXPECT_EQ(caption, "浮动盈亏计算器 [ 600000 股票0 ] ");
    ASSERT_EQ(firstRow.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(firstRow.begin(), firstRow.begin() + 6),
              (std::vector<std::string>{"600000", "股票0", "10.00", "1000", "0.00", "0"}));
    EXPECT_FALSE(firstRow[6].empty());
    EXPECT_EQ(firstRow[7], "0.00");
    EXPECT_EQ(remainingAfterBuy, 21000 - 10100);
    EXPECT_EQ(afterSell[4], "11.00");
    EXPECT_EQ(afterSell[5], "400");
    EXPECT_EQ(afterSell[7], "316.00");  // 400 - 44 - 40
    EXPECT_EQ(afterSecondBuy[2], "11.00");
    EXPECT_EQ(afterSecondBuy[3], "2000");
    // The realised profit follows the new average buy price: (11 - 11) x 400 - 44 - 44.
    EXPECT_EQ(afterSecondBuy[7], "-88.00");
    // 21000 - [(22000 - 4400) + (22000 + 4400) * 10 / 1000]
    EXPECT_EQ(remaining, "3136");
    EXPECT_EQ(result, "-88.00/0.00");
    // Every trade asked for the instrument's price, tagged, from the quote server.
    ASSERT_EQ(frame->sent.size(), 4u);
    const std::vector<std::uint8_t>& request = frame->sent[0];
    ASSERT_EQ(request.size(), 28u);
    EXPECT_EQ(request[0], 0x01);
    EXPECT_EQ(request[1], 0x02);
    EXPECT_EQ(request[2], kYkPriceTag);
    EXPECT_EQ(request[16], 1);
    EXPECT_EQ(CodeInfo::fromBytes(request.data() + 20), CodeInfo(0x1101, "600000"));
    EXPECT_EQ(frame->kinds[0], (std::pair<int, int>{1, 0}));
}

TEST_F(YkCalcTest, RefusedTradesChangeNothing)
{
    std::vector<std::string> rows;
    int recordsAfterTakeAll = -1;
    Run([&](D& c) {
        Trade(c, 0, "10", "100", D::kAddId);  // nothing chosen
        Choose(c, "600001");
        Trade(c, 0, "0", "100", D::kAddId);
        Trade(c, 0, "10", "0", D::kAddId);
        Trade(c, 1, "10", "100", D::kAddId);  // a sell without a record
        Trade(c, 0, "10", "100", D::kTakeOutId);  // a buy taken out of nothing: silent
        Trade(c, 0, "10", "1000", D::kAddId);
        Trade(c, 1, "11", "1001", D::kAddId);  // more than held
        Trade(c, 1, "11", "400", D::kAddId);
        Trade(c, 0, "10", "1500", D::kTakeOutId);  // more than bought
        Trade(c, 1, "11", "500", D::kTakeOutId);   // more than sold
        for (int r = 0; r < c.m_list.getItemCount(); ++r)
            for (const std::string& t : Row(c, r)) rows.push_back(t);
        // Taking out everything bought with nothing sold ends the record.
        Choose(c, "600002");
        Trade(c, 0, "10", "300", D::kAddId);
        Trade(c, 0, "10", "300", D::kTakeOutId);
        recordsAfterTakeAll = int(c.m_arrRecords.size());
    });
    EXPECT_EQ(script.boxes, (std::vector<std::string>{"请选择证券代码！", "请输入价格！", "请输入数字！", "不存在交易数据！",
                                                      "请正确填写交易数据，买入数量不足卖出！",
                                                      "请正确填写交易数据，减出数量大于持有数量！",
                                                      "请正确填写交易数据，减出数量大于持有数量！"}));
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[3], "1000");
    EXPECT_EQ(rows[5], "400");
    EXPECT_EQ(recordsAfterTakeAll, 1);
}

TEST_F(YkCalcTest, PriceAnswersFillTheFloatingProfitOfEveryMarket)
{
    std::string row, result, ofStandIn, expected;
    int own = -1, foreign = -1, cut = -1;
    Run([&](D& c) {
        Choose(c, "600003");
        Trade(c, 0, "10", "1000", D::kAddId);
        Trade(c, 1, "11", "400", D::kAddId);
        own = Deliver(c, Answer("600003", 0x1201, 12500));  // another market's code counts too
        row = c.m_list.getItemText(0, 8);
        result = c.getDlgItemText(D::kResultId);
        foreign = Deliver(c, Answer("600003", 0x1101, 99000, 0x66));
        // A record cut short by the bytes received is not read.
        const std::vector<std::uint8_t> whole = Answer("600003", 0x1101, 99000);
        cut = Deliver(c, whole, int(whole.size()) - 1);
        EXPECT_EQ(c.m_list.getItemText(0, 8), "1500.00");
        // The stand-in's answer to the calculator's own request.
        frame->sent.clear();
        c.send(plat::WM_COMMAND, plat::makeWParam(D::kCalculateId, plat::BN_CLICKED), 0);
        ASSERT_EQ(frame->sent.size(), 1u);
        const std::vector<std::uint8_t> answer = quoteserver::QuoteListAnswer(frame->sent[0], 7);
        ASSERT_GT(answer.size(), 20u + 48u);
        std::int32_t last = 0;
        std::memcpy(&last, answer.data() + 20 + 44, 4);
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", double(float((last / 1000.0 - 10) * 600)));
        expected = text;
        CommEventRecord event;
        event.word4 = 4;
        event.data = answer.data();
        event.received = event.total = int(answer.size());
        SendToTopWindows(event);
        ofStandIn = c.m_list.getItemText(0, 8);
    });
    EXPECT_EQ(own, 1);
    EXPECT_EQ(row, "1500.00");
    EXPECT_EQ(result, "316.00/1500.00");
    EXPECT_EQ(foreign, 0) << "another tag is not the calculator's";
    EXPECT_EQ(cut, 1);
    EXPECT_EQ(ofStandIn, expected);
    EXPECT_TRUE(GetTopWindows().empty()) << "the calculator leaves the list when it closes";
}

TEST_F(YkCalcTest, TheTaxRateRecomputesEveryRecordAndIsKept)
{
    std::vector<std::string> profits;
    std::string tax, remaining;
    Run([&](D& c) {
        EXPECT_EQ(c.getDlgItemText(D::kTaxTextId), "千分之10.0");
        for (const char* code : {"600000", "600001"}) {
            Choose(c, code);
            Trade(c, 0, "10", "1000", D::kAddId);
            Trade(c, 1, "11", "400", D::kAddId);
        }
        frame->sent.clear();
        script.dialogs[CTaxDlg::kDialogId] = [](plat::Dialog& d, int) {
            EXPECT_EQ(d.getDlgItemText(CTaxDlg::kRateEditId), "10");
            d.setDlgItemText(CTaxDlg::kRateEditId, "0");
            return int(plat::IDOK);
        };
        c.send(plat::WM_COMMAND, plat::makeWParam(D::kTaxButtonId, plat::BN_CLICKED), 0);
        for (int r = 0; r < 2; ++r) profits.push_back(c.m_list.getItemText(r, 7));
        tax = c.getDlgItemText(D::kTaxTextId);
        remaining = c.getDlgItemText(D::kRemainFundsId);
    });
    EXPECT_EQ(profits, (std::vector<std::string>{"400.00", "400.00"}));
    EXPECT_EQ(tax, "千分之0.0");
    EXPECT_EQ(remaining, "-11200");  // 0 - 2 * (10000 - 4400)
    EXPECT_EQ(frame->sent.size(), 2u) << "one price request per record";
    EXPECT_EQ(app->GetProfileString(kYkCalcSection, kYkCalcTaxKey, ""), "0.000000");
}

TEST_F(YkCalcTest, HistoryFilesSaveAndLoadAndAFaultyOneLeavesNothing)
{
    const std::string path = (dir / "calc.ykh").string();
    filePath = path;
    std::vector<std::string> loaded;
    int combo = -1;
    std::string tax;
    Run([&](D& c) {
        c.setDlgItemText(D::kAmountEditId, "50000");
        c.send(plat::WM_COMMAND, plat::makeWParam(D::kAppendFundsId, plat::BN_CLICKED), 0);
        for (const char* code : {"600000", "600001", "600002"}) {
            Choose(c, code);
            Trade(c, 0, "10", "100", D::kAddId);
        }
        c.send(plat::WM_COMMAND, plat::makeWParam(D::kSaveId, plat::BN_CLICKED), 0);
        c.send(plat::WM_COMMAND, plat::makeWParam(D::kClearId, plat::BN_CLICKED), 0);
        EXPECT_EQ(c.m_list.getItemCount(), 0);
        c.m_fTaxRate = 3;
        c.send(plat::WM_COMMAND, plat::makeWParam(D::kLoadId, plat::BN_CLICKED), 0);
        for (int r = 0; r < c.m_list.getItemCount(); ++r) loaded.push_back(c.m_list.getItemText(r, 0));
        combo = c.m_combo.getCount();
        tax = c.getDlgItemText(D::kTaxTextId);
    });
    EXPECT_EQ(loaded, (std::vector<std::string>{"600000", "600001", "600002"}));
    EXPECT_EQ(combo, 3);
    EXPECT_EQ(tax, "千分之10.0");
    EXPECT_TRUE(script.boxes.empty());

    // Cut inside the third record: no record at all, one message, the combo emptied.
    std::string bytes;
    ASSERT_TRUE(plat::readFile(path, bytes));
    frametest::WriteFile(dir / "cut.ykh", bytes.substr(0, bytes.size() - 20));
    filePath = (dir / "cut.ykh").string();
    std::size_t records = 9;
    Run([&](D& c) {
        Choose(c, "600004");
        c.send(plat::WM_COMMAND, plat::makeWParam(D::kLoadId, plat::BN_CLICKED), 0);
        records = c.m_arrRecords.size();
        combo = c.m_combo.getCount();
        EXPECT_EQ(c.m_dTotalFunds, 50000) << "the funds read before the fault stay";
    });
    EXPECT_EQ(records, 0u);
    EXPECT_EQ(combo, 0);
    EXPECT_EQ(script.boxes, std::vector<std::string>{"打开文档有误!"});
}

TEST_F(YkCalcTest, AFailedSaveIsReportedAndKeepsTheOldFile)
{
    const std::filesystem::path folder = dir / "locked";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "old.ykh").string();
    frametest::WriteFile(path, "old bytes");
    const bool root = ::geteuid() == 0;  // root writes into a read-only folder all the same
    ::chmod(folder.c_str(), 0500);
    bool intoMissing = true, intoLocked = true;
    Run([&](D& c) {
        Choose(c, "600000");
        Trade(c, 0, "10", "100", D::kAddId);
        intoMissing = c.SaveHistory((dir / "none" / "x.ykh").string());
        if (!root) intoLocked = c.SaveHistory(path);
    });
    ::chmod(folder.c_str(), 0700);
    EXPECT_FALSE(intoMissing);
    std::string kept;
    ASSERT_TRUE(plat::readFile(path, kept));
    EXPECT_EQ(kept, "old bytes");
    if (root) {
        EXPECT_EQ(script.boxes, std::vector<std::string>{"保存文档有误!"});
        return;
    }
    EXPECT_FALSE(intoLocked);
    EXPECT_EQ(script.boxes, (std::vector<std::string>{"保存文档有误!", "保存文档有误!"}));
}

TEST_F(YkCalcTest, TheMenuOpensTheCalculatorsByName)
{
    RegisterCalculatorOpeners();
    std::vector<std::uint32_t> opened;
    for (std::uint32_t id : {D::kDialogId, CDlgFuturesCalc::kDialogId})
        script.dialogs[id] = [&opened, id](plat::Dialog&, int) {
            opened.push_back(id);
            return int(plat::IDCANCEL);
        };
    EXPECT_EQ(OpenDialog("CTorYKCalcDlg", nullptr, true), plat::IDCANCEL);
    EXPECT_EQ(OpenDialog("CDlgFuturesCalc", nullptr, true), plat::IDCANCEL);
    EXPECT_EQ(opened, (std::vector<std::uint32_t>{D::kDialogId, CDlgFuturesCalc::kDialogId}));
    RegisterDialogOpener("CTorYKCalcDlg", nullptr);
    RegisterDialogOpener("CDlgFuturesCalc", nullptr);
}

}  // namespace ykcalc_test
