// The linked A/B/H analysis: one window for the program, the lines file, the columns file and
// its default columns, the finance cells, the column commands and the header's menu, text
// sorting, the double click, and the quote request with its answer.
#include "dialogs/tools/DlgUniteAnalysis.h"

#include "frame/ChildFrames.h"
#include "host/Messages.h"
#include "chart/objects/KtRequest.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/BourseRegistry.h"
#include "common/TextFormat.h"
#include "common/instruments/FinanceData.h"
#include "common/instruments/RealTimeRecordSize.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/MarketTypes.h"
#include "controls/HeaderCtrlEx.h"
#include "formula/data/DragDataInfo.h"
#include "host/TopWindows.h"
#include "host/DialogOpeners.h"
#include "platform/base/Archive.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "tests/frame/FrameTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>

namespace unite_test {

// The main window of the test: what the double click tells it.
class RecordingMain : public plat::MdiFrame {
public:
    std::vector<CodeInfo> shown;                          // "Compile Drag Data" 0x1000
    std::vector<std::pair<plat::WParam, plat::LParam>> data;  // "Compile Data"

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(kMsgCompileDragData) && w == 0x1000) {
            shown.push_back(CodeInfo::fromBytes(reinterpret_cast<const formula::DragDataInfo*>(l)->code));
            return 0;
        }
        if (msg == plat::registerMessage(kMsgCompileData)) {
            data.emplace_back(w, l);
            return 0;
        }
        return plat::MdiFrame::onMessage(msg, w, l);
    }
};

// A child frame that keeps the requests it is asked to post.
class PostFrame : public CKtChildFrame {
public:
    int PostRequest(void* request, int size, int flags, int kind) override
    {
        const auto* p = static_cast<const std::uint8_t*>(request);
        posted.emplace_back(p, p + size);
        kinds.emplace_back(flags, kind);
        return size;
    }
    std::vector<std::vector<std::uint8_t>> posted;
    std::vector<std::pair<int, int>> kinds;
};

class UniteAnalysisTest : public frametest::FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ClearAllBourses();
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20240102, 1,
                                                        {{"A股", 0x1101, 1, 0}, {"B股", 0x1102, 1, 1}},
                                                        {{"浦发银行", 0x1101, "600000", 1000, 0},
                                                         {"浦发B", 0x1102, "900901", 100, 0}})),
                  nullptr);
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("深圳", 0x1200, 20240102, 1,
                                                        {{"A股", 0x1201, 1, 0}, {"B股", 0x1202, 1, 1}},
                                                        {{"万科A", 0x1201, "000002", 1000, 0},
                                                         {"万科B", 0x1202, "200002", 100, 0}})),
                  nullptr);
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("香港", 0x2000, 20240102, 1, {{"主板", 0x2001, 1, 0}},
                                                        {{"长江", 0x2001, "00001", 1000, 0}})),
                  nullptr);
        a1 = FindStockByCode("600000", 0x1101);
        b1 = FindStockByCode("900901", 0x1102);
        a2 = FindStockByCode("000002", 0x1201);
        b2 = FindStockByCode("200002", 0x1202);
        h1 = FindStockByCode("00001", 0x2001);
        ASSERT_TRUE(a1 && b1 && a2 && b2 && h1);
        frame = Open<PostFrame>("page", plat::Rect{0, 0, 400, 300});
        ASSERT_NE(frame, nullptr);
        WriteLines("[0]\nA-Type=4353\nA-Code=600000\nB-Type=4354\nB-Code= 900901 \nH-Type=8193\nH-Code=00001\n"
                   "[1]\nA-Type=4609\nA-Code=000002\nB-Type=4608\nB-Code=200002\n"
                   "[2]\nA-Type=\nA-Code=600000\n"
                   "[3]\nA-Type=4353\nA-Code=600000\n");
    }
    void TearDown() override
    {
        DestroyUniteAnalysisDialog();
        RegisterDialogOpener("CDlgUniteAnalysis", nullptr);
        SetMainFrameWindow(&main);
        if (recorder.exists()) recorder.destroy();
        FreeFinanceMap(true);
        FrameTest::TearDown();
        ClearAllBourses();
    }
    void WriteLines(const std::string& text)
    {
        std::ofstream(CDlgUniteAnalysis::LinesPath(), std::ios::binary) << text;
    }
    CDlgUniteAnalysis& OpenUnite()
    {
        CDlgUniteAnalysis* d = ShowUniteAnalysisDialog(&main);
        EXPECT_NE(d, nullptr);
        return *d;
    }
    std::vector<std::string> Column(CDlgUniteAnalysis& d, int column)
    {
        std::vector<std::string> out;
        for (int r = 0; r < d.List().getItemCount(); ++r) out.push_back(d.List().getItemText(r, column));
        return out;
    }
    static void Header(CDlgUniteAnalysis& d, int column, std::uint32_t command)
    {
        d.send(plat::registerMessage(kMsgCompileData), kHeaderColumnCode, column);
        d.send(plat::WM_COMMAND, command, 0);
    }
    // The frame's data event of the answer bytes, as the window hears it; its answer.
    static plat::LParam SendAnswer(CDlgUniteAnalysis& d, std::vector<std::uint8_t>& answer)
    {
        CommEventRecord event;
        event.word4 = 4;
        event.data = answer.data();
        event.received = event.total = int(answer.size());
        return d.send(plat::registerMessage(kCommDataMessageName), 0, reinterpret_cast<plat::LParam>(&event));
    }
    static void ListNotify(CDlgUniteAnalysis& d, int code, int item, int column)
    {
        plat::NmListView nm;
        nm.hdr.idFrom = CDlgUniteAnalysis::kListId;
        nm.hdr.code = code;
        nm.iItem = item;
        nm.iSubItem = column;
        d.send(plat::WM_NOTIFY, CDlgUniteAnalysis::kListId, reinterpret_cast<plat::LParam>(&nm));
    }

    StockUserInfo *a1 = nullptr, *b1 = nullptr, *a2 = nullptr, *b2 = nullptr, *h1 = nullptr;
    PostFrame* frame = nullptr;
    RecordingMain recorder;
};

TEST_F(UniteAnalysisTest, OneWindowIsMadeOnFirstUseAndShownAgainAfterClosing)
{
    EXPECT_EQ(FindUniteAnalysisDialog(), nullptr);
    CDlgUniteAnalysis* first = ShowUniteAnalysisDialog(&main);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->text(), "联动分析");
    // While shown it hears the frame's data events; hidden it does not.
    const auto tops = [] { return GetTopWindows(); };
    EXPECT_NE(std::find(tops().begin(), tops().end(), first), tops().end());
    first->send(plat::WM_COMMAND, plat::IDCANCEL, 0);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(FindUniteAnalysisDialog(), first);
    const std::vector<plat::Window*> hidden = GetTopWindows();
    EXPECT_EQ(std::find(hidden.begin(), hidden.end(), first), hidden.end());

    RegisterUniteAnalysisOpener();
    OpenDialog("CDlgUniteAnalysis", &main, false);
    EXPECT_EQ(FindUniteAnalysisDialog(), first);
    EXPECT_TRUE(first->isVisible());

    // Gone with its owner: the next showing makes it again.
    first->destroy();
    CDlgUniteAnalysis* again = ShowUniteAnalysisDialog(&main);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
}

TEST_F(UniteAnalysisTest, TheLinesEndAtTheFirstEmptySectionAndEveryTypeIsADecimalMarketWord)
{
    CDlgUniteAnalysis& d = OpenUnite();
    // Sections 0 and 1; the empty 2 ends the file, 3 is never read.
    ASSERT_EQ(d.Lines().size(), 2u);
    EXPECT_EQ(d.Lines()[0]->a, a1);
    EXPECT_EQ(d.Lines()[0]->b, b1);
    EXPECT_EQ(d.Lines()[0]->h, h1);
    EXPECT_EQ(d.Lines()[1]->a, a2);
    // B-Type 4608 (0x1200) finds its B share, not the default record.
    EXPECT_EQ(d.Lines()[1]->b, b2);
    EXPECT_EQ(d.Lines()[1]->h, nullptr);
    ASSERT_EQ(d.List().getItemCount(), 2);
    // The default columns: the names of the three shares, empty cells where a share is missing.
    EXPECT_EQ(Column(d, 0), (std::vector<std::string>{a1->name, a2->name}));
    EXPECT_EQ(Column(d, 3), (std::vector<std::string>{b1->name, b2->name}));
    EXPECT_EQ(Column(d, 6), (std::vector<std::string>{h1->name, ""}));
    EXPECT_TRUE(boxes.empty());

    const struct {
        const char* text;
        std::uint16_t market;
    } types[] = {{"4353", 0x1101}, {" 4608 ", 0x1200}, {"8193", 0x2001}, {"S", 0}, {"", 0}};
    for (const auto& t : types) EXPECT_EQ(UniteMarketOfType(t.text), t.market) << t.text;
}

TEST_F(UniteAnalysisTest, AnHOnlyLineAndACodeTheTableLacks)
{
    WriteLines("[0]\nH-Type=8193\nH-Code=00001\n[1]\nA-Type=4353\nA-Code=699999\n");
    CDlgUniteAnalysis& d = OpenUnite();
    ASSERT_EQ(d.Lines().size(), 2u);
    EXPECT_EQ(d.Lines()[0]->a, nullptr);
    EXPECT_EQ(d.Lines()[0]->b, nullptr);
    EXPECT_EQ(d.Lines()[0]->h, h1);
    EXPECT_EQ(Column(d, 0)[0], "");
    EXPECT_EQ(Column(d, 6)[0], h1->name);
    // A code the stock table lacks becomes its default record.
    EXPECT_EQ(d.Lines()[1]->a, GetDefaultRecord());
}

TEST_F(UniteAnalysisTest, AMissingLinesFileIsToldAndTheWindowOpensWithItsColumns)
{
    std::filesystem::remove(CDlgUniteAnalysis::LinesPath());
    CDlgUniteAnalysis& d = OpenUnite();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "文件" + CDlgUniteAnalysis::LinesPath() + "不存在!");
    EXPECT_TRUE(d.Lines().empty());
    EXPECT_EQ(d.List().getItemCount(), 0);
    EXPECT_EQ(d.List().columnCount(), 12);
}

TEST_F(UniteAnalysisTest, TheWindowStartsWithTheDefaultColumnsAndClosingKeepsTheChosenOnes)
{
    // Whatever the file held, a new window writes and reads back the twelve default columns.
    plat::Archive old;
    old.writeI32(1);
    old.writeU16(11223);
    old.writeString("A股代码");
    ASSERT_TRUE(old.saveToFile(CDlgUniteAnalysis::ColumnsPath()));
    CDlgUniteAnalysis& d = OpenUnite();
    std::vector<std::string> titles;
    for (const UniteColData& c : d.Columns()) titles.push_back(c.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"A股名称", "A股价", "A比例", "B股名称", "B股价", "B比例", "H股名称",
                                                "H股价", "H比例", "A/B", "A/H", "总股本"}));
    EXPECT_EQ(d.List().getColumnText(1), "A股价");

    // Closing writes the columns as they are now: count, then id and archive string each.
    Header(d, 0, 11223);
    d.send(plat::WM_COMMAND, plat::IDCANCEL, 0);
    std::string bytes;
    ASSERT_TRUE(plat::readFile(CDlgUniteAnalysis::ColumnsPath(), bytes));
    const std::string gbk = plat::toGbk("A股代码");
    std::string head("\x0C\x00\x00\x00\xD7\x2B", 6);
    head += char(gbk.size()) + gbk;
    EXPECT_EQ(bytes.substr(0, head.size()), head);
    std::vector<UniteColData> back;
    ASSERT_TRUE(ReadUniteColumns(CDlgUniteAnalysis::ColumnsPath(), back));
    EXPECT_EQ(back.size(), 12u);

    // A cut or lying file is refused, not read past.
    const struct {
        const char* what;
        std::string bytes;
    } bad[] = {{"cut in a title", bytes.substr(0, bytes.size() - 2)},
               {"a count past the bytes", std::string("\xFF\xFF\x00\x00", 4) + bytes.substr(4)},
               {"a negative count", std::string("\xFF\xFF\xFF\xFF", 4)},
               {"empty", std::string()}};
    for (const auto& b : bad) {
        std::ofstream(CDlgUniteAnalysis::ColumnsPath(), std::ios::binary | std::ios::trunc) << b.bytes;
        EXPECT_FALSE(ReadUniteColumns(CDlgUniteAnalysis::ColumnsPath(), back)) << b.what;
        EXPECT_TRUE(back.empty()) << b.what;
    }
}

TEST_F(UniteAnalysisTest, TheFinanceCellsOfTheAShare)
{
    // Total capital 1000; float A 375 (37.5 %), B 100 (10 %); the second company has no total.
    LoadCurFinance({});
    HisFinanceData* first = FinanceRecordForEdit("600000");
    HisFinanceData* second = FinanceRecordForEdit("000002");
    ASSERT_TRUE(first && second);
    first->flag = second->flag = 1;
    const auto set = [](HisFinanceData* r, int id, float v) { r->values[3 + (id - 11151) - 1] = v; };
    set(first, 11151, 1000.0f);
    set(first, 11157, 375.0f);
    set(first, 11155, 100.0f);
    set(first, 11156, 0.0f);
    set(second, 11151, 0.0f);
    set(second, 11157, 50.0f);
    CDlgUniteAnalysis& d = OpenUnite();
    EXPECT_EQ(Column(d, 2), (std::vector<std::string>{"37.50%", "0.00%"}));
    EXPECT_EQ(Column(d, 5), (std::vector<std::string>{"10.00%", "0.00%"}));
    EXPECT_EQ(Column(d, 8), (std::vector<std::string>{"0.00%", "0.00%"}));
    EXPECT_EQ(Column(d, 11), (std::vector<std::string>{"1000.000000", "0.000000"}));
    // The price columns are not computed.
    EXPECT_EQ(Column(d, 1), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(Column(d, 9), (std::vector<std::string>{"", ""}));
}

TEST_F(UniteAnalysisTest, AColumnCommandReplacesTheRememberedColumnAppendsOrDeletes)
{
    CDlgUniteAnalysis& d = OpenUnite();
    // Replacing: the string table's name, the cells computed (a code column).
    Header(d, 1, 11223);
    ASSERT_EQ(d.Columns().size(), 12u);
    EXPECT_EQ(d.Columns()[1].title, "A股代码");
    EXPECT_EQ(d.List().getColumnText(1), "A股代码");
    EXPECT_EQ(Column(d, 1), (std::vector<std::string>{"600000", "000002"}));
    // Replacing by a column of nothing computed leaves "0".
    Header(d, 2, 11226);
    EXPECT_EQ(Column(d, 2), (std::vector<std::string>{"0", "0"}));
    // Past the last column: appended with "0", then computed.
    Header(d, 12, 11226);
    ASSERT_EQ(d.Columns().size(), 13u);
    EXPECT_EQ(d.List().columnCount(), 13);
    EXPECT_EQ(Column(d, 12), (std::vector<std::string>{"0", "0"}));
    Header(d, 20, 11237);
    EXPECT_EQ(Column(d, 13), (std::vector<std::string>{"900901", "200002"}));
    // Deleting the remembered column, and nothing past the last.
    Header(d, 0, kUniteDeleteId);
    ASSERT_EQ(d.Columns().size(), 13u);
    EXPECT_EQ(Column(d, 0), (std::vector<std::string>{"600000", "000002"}));
    Header(d, 30, kUniteDeleteId);
    EXPECT_EQ(d.Columns().size(), 13u);
}

TEST_F(UniteAnalysisTest, TheHeaderMenuOffersTheStringTablesColumnsByShare)
{
    CDlgUniteAnalysis& d = OpenUnite();
    std::vector<std::string> top;
    std::vector<int> subCounts;
    std::string firstB;
    plat::setMenuTrackHook([&](const plat::Menu& menu) {
        for (int i = 0; i < menu.getMenuItemCount(); ++i) {
            top.push_back(menu.getMenuString(std::uint32_t(i), plat::MF_BYPOSITION));
            if (plat::Menu* sub = menu.getSubMenu(i)) {
                subCounts.push_back(sub->getMenuItemCount());
                if (top.back() == "B股") firstB = sub->getMenuString(0, plat::MF_BYPOSITION);
            }
        }
        return 0u;
    });
    ASSERT_NE(d.List().GetHeader(), nullptr);
    d.List().GetHeader()->OnRButtonDown(plat::Point{75, 5});
    plat::setMenuTrackHook(nullptr);
    EXPECT_EQ(d.CurrentColumn(), 1);
    EXPECT_EQ(top, (std::vector<std::string>{"删除...", "A股", "B股", "H股", "其他"}));
    EXPECT_EQ(subCounts, (std::vector<int>{14, 14, 14, 6}));
    EXPECT_EQ(firstB, "B股代码");
}

TEST_F(UniteAnalysisTest, TextSortingTurnsRoundOnASecondClickAndTheDoubleClickFollowsTheRow)
{
    ASSERT_TRUE(recorder.createMain("recorder", plat::Rect{0, 0, 300, 200}));
    SetMainFrameWindow(&recorder);
    CDlgUniteAnalysis& d = OpenUnite();
    Header(d, 0, 11223);
    // The first click puts the greater text first, the second the smaller.
    ListNotify(d, plat::LVN_COLUMNCLICK, -1, 0);
    EXPECT_EQ(Column(d, 0), (std::vector<std::string>{"600000", "000002"}));
    ListNotify(d, plat::LVN_COLUMNCLICK, -1, 0);
    EXPECT_EQ(Column(d, 0), (std::vector<std::string>{"000002", "600000"}));

    // Row 1 is now the first company: its A share is shown, then H and B are told.
    ListNotify(d, plat::NM_DBLCLK, 1, 0);
    EXPECT_EQ(recorder.shown, (std::vector<CodeInfo>{a1->key}));
    using P = std::pair<plat::WParam, plat::LParam>;
    EXPECT_EQ(recorder.data, (std::vector<P>{{kUniteOtherShareCode, plat::LParam(h1)}, {kUniteOtherShareCode, plat::LParam(b1)}}));
    // Row 0, the second company: A, then B.
    recorder.shown.clear();
    recorder.data.clear();
    ListNotify(d, plat::NM_DBLCLK, 0, 0);
    EXPECT_EQ(recorder.shown, (std::vector<CodeInfo>{a2->key}));
    EXPECT_EQ(recorder.data, (std::vector<P>{{kUniteOtherShareCode, plat::LParam(b2)}}));
}

TEST_F(UniteAnalysisTest, OneQuoteRequestForEveryShareAndItsAnswerIsKnownBySerial)
{
    CDlgUniteAnalysis& d = OpenUnite();
    ASSERT_EQ(frame->posted.size(), 1u);
    const std::vector<std::uint8_t>& p = frame->posted[0];
    ASSERT_EQ(p.size(), 20u + 24 * 2 + 8);
    EXPECT_EQ(p[0] | (p[1] << 8), 0x0201);
    EXPECT_EQ(p[2], d.LastSerial());
    EXPECT_EQ(p[2], NextRequestSerial(0));
    EXPECT_EQ(p[16] | (p[17] << 8), 6);
    EXPECT_EQ(CodeInfo::fromBytes(p.data() + 20), a1->key);
    EXPECT_EQ(CodeInfo::fromBytes(p.data() + 36), h1->key);
    EXPECT_EQ(CodeInfo::fromBytes(p.data() + 44), a2->key);
    EXPECT_EQ(CodeInfo::fromBytes(p.data() + 60), CodeInfo());  // the second company has no H share
    EXPECT_EQ(frame->kinds[0], (std::pair<int, int>{1, 0}));

    std::vector<std::uint8_t> answer(20, 0);
    answer[0] = 0x01;
    answer[1] = 0x02;
    answer[2] = d.LastSerial();
    CommEventRecord event;
    event.word4 = 4;
    event.data = answer.data();
    event.received = event.total = int(answer.size());
    const plat::MsgId msg = plat::registerMessage(kCommDataMessageName);
    EXPECT_EQ(d.send(msg, 0, reinterpret_cast<plat::LParam>(&event)), 1);
    answer[2] = std::uint8_t(d.LastSerial() + 1);
    EXPECT_EQ(d.send(msg, 0, reinterpret_cast<plat::LParam>(&event)), 0);
}

// The quote answer fills the price, volume, gain and ratio cells of the shares it holds; the
// cells of a share it lacks stay as they were.
TEST_F(UniteAnalysisTest, TheQuoteAnswerFillsThePriceGainAndRatioCells)
{
    CDlgUniteAnalysis& d = OpenUnite();
    struct Quote {
        const StockUserInfo* share;
        std::int32_t last, preClose;
        std::uint32_t volume;
    };
    const Quote quotes[] = {{a1, 1050, 1000, 123456}, {b1, 105, 100, 2000}, {h1, 2100, 2000, 300}, {a2, 990, 1000, 50}};
    std::vector<std::uint8_t> answer(20, 0);
    answer[0] = 0x01;
    answer[1] = 0x02;
    answer[2] = d.LastSerial();
    for (const Quote& q : quotes) {
        std::vector<std::uint8_t> record(32 + std::size_t(RealTimeRecordSize(&q.share->key)), 0);
        q.share->key.toBytes(record.data());
        std::memcpy(record.data() + 24, &q.preClose, 4);
        std::memcpy(record.data() + 32 + 12, &q.last, 4);
        std::memcpy(record.data() + 32 + 16, &q.volume, 4);
        answer.insert(answer.end(), record.begin(), record.end());
    }
    answer[16] = std::uint8_t(std::size(quotes));
    ASSERT_EQ(SendAnswer(d, answer), 1);

    const auto price = [](const StockUserInfo* s, std::int32_t raw) {
        return FormatText("%.*f", GetPriceDecimals(&s->key), double(raw) / GetPriceUnit(&s->key));
    };
    const auto ratio = [](const StockUserInfo* x, std::int32_t rx, const StockUserInfo* y, std::int32_t ry) {
        return FormatText("%.2f", (double(rx) / GetPriceUnit(&x->key)) / (double(ry) / GetPriceUnit(&y->key)));
    };
    EXPECT_EQ(Column(d, 1), (std::vector<std::string>{price(a1, 1050), price(a2, 990)}));
    EXPECT_EQ(Column(d, 4), (std::vector<std::string>{price(b1, 105), ""})) << "no quote for the second B share";
    EXPECT_EQ(Column(d, 7), (std::vector<std::string>{price(h1, 2100), ""}));
    EXPECT_EQ(Column(d, 9), (std::vector<std::string>{ratio(a1, 1050, b1, 105), ""}));
    EXPECT_EQ(Column(d, 10), (std::vector<std::string>{ratio(a1, 1050, h1, 2100), ""}));

    // Appended: the day's volume, the gain against the previous close, a gain over days the
    // local store has no bars for, and the H share's gain.
    const struct {
        std::uint16_t id;
        std::vector<std::string> cells;
    } added[] = {{11226, {"123456", "50"}},
                 {11229, {"5.00", "-1.00"}},
                 {11230, {"0.00", "0.00"}},
                 {11257, {"5.00", ""}}};
    for (const auto& c : added) {
        Header(d, 100, c.id);
        EXPECT_EQ(Column(d, int(d.Columns().size()) - 1), c.cells) << c.id;
    }

    // A count past the bytes: only the whole records are read.
    answer[16] = 9;
    answer.resize(answer.size() - 10);
    EXPECT_EQ(SendAnswer(d, answer), 1);
    EXPECT_EQ(Column(d, 1), (std::vector<std::string>{price(a1, 1050), price(a2, 990)}));
}

} // namespace unite_test
