// The index intraday page: its request, the day's answers (normal and lead), pushes, keys,
// layout and title.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "chart/intraday/CutMajorIndexTrend.h"
#include "chart/intraday/DrawTMajorIndexTrend.h"
#include "chart/intraday/DrawTVolume.h"
#include "chart/intraday/IntradayTestSupport.h"
#include "chart/objects/KtRequest.h"
#include "chart/painter/KtLinear.h"
#include "common/InfoPaths.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/RealTimeRecordSize.h"
#include "platform/paint/Dc.h"

namespace {

using namespace intradaytest;

struct Rec {
    std::int32_t value = 0;
    std::uint32_t total = 0;
    std::int16_t lead = 0, a = 0, b = 0;
};

class IndexTrendPage : public IntradayFixture {
protected:
    void Open(int kind = 0)
    {
        stock = Stock(0x1100, "1A0001");
        ASSERT_NE(stock, nullptr);
        view.GetCurrentCode()->first = kind;
        page = std::make_unique<CCutMajorIndexTrend>(plat::Rect{}, stock, &view);
        const plat::Rect rect{0, 0, 480, 300};
        page->SetRect(&rect, &view);
    }
    // A 0x0703 or 0x0702 answer: records from 100 (8 or 16 bytes), `claimed` at 96.
    std::vector<std::uint8_t> Answer(std::uint16_t type, const std::vector<Rec>& recs, int claimed = -1,
                                     std::int32_t firstValue = 0, std::uint32_t owner = 0)
    {
        const std::size_t size = type == 0x0702 ? 16 : 8;
        std::vector<std::uint8_t> b =
            AnswerHead(100 + size * recs.size(), type, owner ? owner : page->GetHandle(), stock->key);
        Put32(b, 16, std::uint32_t(firstValue));
        Put16(b, 96, std::uint16_t(claimed >= 0 ? claimed : int(recs.size())));
        for (std::size_t i = 0; i < recs.size(); ++i) {
            const std::size_t at = 100 + size * i;
            Put32(b, at, std::uint32_t(recs[i].value));
            Put32(b, at + 4, recs[i].total);
            if (size == 16) {
                Put16(b, at + 8, std::uint16_t(recs[i].lead));
                Put16(b, at + 10, std::uint16_t(recs[i].a));
                Put16(b, at + 12, std::uint16_t(recs[i].b));
            }
        }
        return b;
    }
    // A 0x0A01 push of one index item: minute at item byte 8, the 80-byte body from 32.
    std::vector<std::uint8_t> Push(int minute, std::int32_t value, std::uint32_t total, std::int16_t lead = 0,
                                   std::int16_t a = 0, std::int16_t b = 0)
    {
        const std::size_t size = 32 + std::size_t(std::max(RealTimeRecordSize(&stock->key), 48));
        std::vector<std::uint8_t> p(20 + size, 0);
        Put16(p, 0, 0x0A01);
        Put32(p, 16, 1);
        stock->key.toBytes(p.data() + 20);
        Put16(p, 28, std::uint16_t(minute));
        const std::size_t body = 52;
        Put32(p, body + 12, std::uint32_t(value));
        Put32(p, body + 16, total);
        Put16(p, body + 42, std::uint16_t(lead));
        Put16(p, body + 44, std::uint16_t(a));
        Put16(p, body + 46, std::uint16_t(b));
        return p;
    }
    void Send(const std::vector<std::uint8_t>& bytes, int received = -1)
    {
        CommEventRecord record;
        record.word4 = 4;
        record.total = int(bytes.size());
        record.received = received >= 0 ? received : int(bytes.size());
        record.data = bytes.data();
        page->OnReceiveData(&record, &view);
    }

    StockUserInfo* stock = nullptr;
    std::unique_ptr<CCutMajorIndexTrend> page;
};

TEST_F(IndexTrendPage, TheRequestNamesThePageAndTheIndex)
{
    Open();
    int length = 0;
    const std::uint8_t* r = page->GetRequestData(nullptr, 0x37, &length, 0, 0, nullptr, nullptr);
    ASSERT_EQ(length, 28);
    const std::vector<std::uint8_t> b(r, r + length);
    EXPECT_EQ(charttest::U16At(b, 0), 0x0703);
    EXPECT_EQ(b[2], 0x37);
    EXPECT_EQ(charttest::U32At(b, 4), page->GetHandle());
    EXPECT_EQ(CodeInfo::fromBytes(b.data() + 8), stock->key);
    EXPECT_EQ(charttest::U16At(b, 16), 1);
    EXPECT_EQ(CodeInfo::fromBytes(b.data() + 20), stock->key);
    EXPECT_EQ(page->GetDisplayCode().codeText(), "000001");

    Open(18);
    ASSERT_TRUE(page->IsLeadMode());
    r = page->GetRequestData(nullptr, 1, &length, 0, 0, nullptr, nullptr);
    EXPECT_EQ(charttest::U16At(std::vector<std::uint8_t>(r, r + length), 0), 0x0702);
    QImage image = paintertest::BlackImage(480, 300);
    plat::Dc dc{image};
    page->DrawTitleText(&dc, 0);
    EXPECT_EQ(page->LastTitleTexts(), (std::vector<std::string>{stock->GetName(), "分时", "领先", "多空", "成交量"}));
}

TEST_F(IndexTrendPage, TheDayAnswerKeepsTheCapacityAndFillsEmptyMinutes)
{
    Open();
    ASSERT_EQ(page->GetCapacity(), 241);
    std::vector<Rec> recs(300, Rec{3001000, 0});
    recs[0] = {0, 0};
    recs[1] = {3002000, 500};
    recs[2] = {0, 0};
    Send(Answer(0x0703, recs, -1, 3000500));
    ASSERT_EQ(page->GetCount(), 241) << "more records than the capacity keep 241";
    EXPECT_EQ(page->Minutes()[0].value, 3000500) << "the day's first value";
    EXPECT_EQ(page->Minutes()[2].value, 3002000) << "an empty record repeats the minute before";
    EXPECT_EQ(page->Volumes()[1], 500);
    EXPECT_EQ(page->GetTrendFigure()->GetMinuteCount(), 241);

    recs.assign(3, Rec{});
    Send(Answer(0x0703, recs));
    EXPECT_EQ(page->Minutes()[0].value, stock->preClose) << "no first value: the previous close";
}

TEST_F(IndexTrendPage, ATruncatedOrForeignAnswerReadsOnlyWhatIsThere)
{
    Open();
    std::vector<Rec> recs(100, Rec{3001000, 100});
    std::vector<std::uint8_t> b = Answer(0x0703, recs, 300);
    Send(b);
    EXPECT_EQ(page->GetCount(), 100) << "the claimed 300 are cut to the 100 received";
    Send(b, 100 + 8 * 40);
    EXPECT_EQ(page->GetCount(), 40) << "only the bytes received so far";

    const int count = page->GetCount();
    Send(Answer(0x0703, std::vector<Rec>(200, Rec{3009000, 1}), -1, 0, page->GetHandle() + 1));
    EXPECT_EQ(page->GetCount(), count) << "another owner";
    std::vector<std::uint8_t> other = Answer(0x0703, std::vector<Rec>(200, Rec{3009000, 1}));
    CodeInfo(0x1100, "2A01").toBytes(other.data() + 8);
    Send(other);
    EXPECT_EQ(page->GetCount(), count) << "another code";
    std::vector<std::uint8_t> stale = Answer(0x0703, std::vector<Rec>(200, Rec{3009000, 1}));
    stale[2] = std::uint8_t(NextRequestSerial(0) + 1);
    Send(stale);
    EXPECT_EQ(page->GetCount(), count) << "another serial";
}

TEST_F(IndexTrendPage, TheLeadAnswer)
{
    stock = Stock(0x1100, "1A0001");
    const std::int32_t saved = stock->preClose;
    stock->preClose = 300000;
    Open(18);
    Send(Answer(0x0702, {{300100, 10, 0, 5, 2}, {300200, 20, 150, 1, 4}, {300300, 30, 0, 0, 0}}));
    stock->preClose = saved;
    ASSERT_EQ(page->GetCount(), 3);
    EXPECT_EQ(page->Leads()[0], 300000) << "a first lead of 0 gives the previous close";
    EXPECT_EQ(page->Leads()[1], 304500);
    EXPECT_EQ(page->Leads()[2], 304500) << "a lead of 0 repeats the previous lead";
    EXPECT_EQ(page->LongShorts()[0], 3);
    EXPECT_EQ(page->LongShorts()[1], -3);
    EXPECT_TRUE(page->GetTrendFigure()->HasLead());
    EXPECT_TRUE(page->GetTrendFigure()->HasLongShort());
}

TEST_F(IndexTrendPage, PushesFillGapsAndAFallingVolumeGivesZero)
{
    Open();
    Send(Answer(0x0703, {{3001000, 100}, {3002000, 300}, {3003000, 600}}));
    ASSERT_EQ(page->GetCount(), 3);
    ASSERT_EQ(page->GetLastTotal(), 600.0);
    Send(Push(5, 3005000, 700));
    ASSERT_EQ(page->GetCount(), 6);
    EXPECT_EQ(page->Minutes()[3].value, 3003000);
    EXPECT_EQ(page->Minutes()[4].value, 3003000);
    EXPECT_EQ(page->Volumes()[3], 0);
    EXPECT_EQ(page->Volumes()[4], 0);
    EXPECT_EQ(page->Minutes()[5].value, 3005000);
    EXPECT_EQ(page->Volumes()[5], 100);
    Send(Push(5, 3005500, 650));
    EXPECT_EQ(page->Volumes()[5], 100) << "a falling cumulative volume adds nothing";
    EXPECT_EQ(page->GetLastTotal(), 700.0);
    Send(Push(6, 3006000, 680));
    EXPECT_EQ(page->Volumes()[6], 0);
    EXPECT_EQ(page->GetLastTotal(), 700.0);
    Send(Push(241, 3007000, 900));
    EXPECT_EQ(page->GetCount(), 7) << "a minute beyond the capacity";
    std::vector<std::uint8_t> cut = Push(8, 3008000, 900);
    cut.resize(20 + 32 + 20);
    Send(cut);
    EXPECT_EQ(page->GetCount(), 7) << "a body cut short";
}

// The percent scale and the prices' colours are read against the previous close, not zero.
TEST_F(IndexTrendPage, ThePercentScaleIsReadAgainstThePreviousClose)
{
    Open();
    stock->preClose = 3000000;
    Send(Answer(0x0703, {Rec{3045000, 100}, Rec{3010000, 200}}, -1, 3045000));
    QImage image = paintertest::BlackImage(480, 300);
    plat::Dc dc{image};
    page->GetTrendFigure()->Draw(&dc, nullptr);
    std::vector<std::string> right;
    for (const CGraphics::AxisLabel& label : page->GetTrendFigure()->GetLinear()->GetAxisLabels())
        if (label.side == 1)
            right.push_back(label.text);
    ASSERT_GE(right.size(), 3u);
    EXPECT_EQ(right.front(), "2.00%") << "1.5 % above is rounded up to a 2 % half range";
    EXPECT_EQ(right.back(), "-2.00%");
    EXPECT_NE(std::find(right.begin(), right.end(), "0.00%"), right.end()) << "the previous close in the middle";
}

TEST_F(IndexTrendPage, KeysAndLayout)
{
    Open(18);
    const formula::FormulaParamInfo kind = *view.GetCurrentCode();
    EXPECT_FALSE(page->OnKeyDown(0x21, 0, 0)) << "Page Up in lead mode does nothing";
    EXPECT_EQ(page->GetStock()->key, stock->key);
    ASSERT_EQ(page->GetBarWidthLevel(), -1);
    page->OnKeyDown(0x28, 0, 0);
    EXPECT_EQ(page->GetBarWidthLevel(), 0) << "from -1 either key gives 0";
    page->OnKeyDown(0x28, 0, 0);
    EXPECT_EQ(page->GetBarWidthLevel(), 0) << "Down at 0";
    page->SetBarWidthLevel(7);
    page->OnKeyDown(0x26, 0, 0);
    EXPECT_EQ(page->GetBarWidthLevel(), 7) << "Up at 7";
    plat::Rect trend{}, volume{};
    page->GetTrendFigure()->GetRect(&trend);
    page->GetVolumeFigure()->GetRect(&volume);
    EXPECT_EQ(trend, (plat::Rect{0, 0, 480, 200}));
    EXPECT_EQ(volume, (plat::Rect{0, 200, 480, 300}));
    (void)kind;
}

TEST_F(IndexTrendPage, OneCombinedRequestWithTheInfoIndexUntilItsAnswer)
{
    ResetInfoProviderForTests();
    std::filesystem::create_directories(box.dir() + "Setting");
    std::ofstream(box.dir() + "Setting/Communication.ini") << "[行情站点信息]\r\nSocket/Http/Https_Cur_Server=主站\r\n";
    std::ofstream(box.dir() + "Setting/infopath.ini") << "[A]\r\n上证分时资讯路径=D:\\Lists\\%s.lst;D:\\Texts\\%s;txt\r\n";
    Open();
    frame->pageCodes = {stock};
    charttest::RecordingSender sender;
    TrendBatchTimers timers;
    page->AskData();
    timers.Fire();
    ResetInfoProviderForTests();
    std::vector<std::vector<std::uint8_t>> parts;
    for (const auto& sent : sender.sent)
        if (charttest::U16At(sent.bytes, 0) == 0x8FFE)
            for (auto& part : SubRequests(sent.bytes))
                if (charttest::U16At(part, 0) != 0x0A01 && charttest::U16At(part, 0) != 0x0A0A)
                    parts.push_back(part);
    ASSERT_EQ(parts.size(), 2u);
    ASSERT_EQ(parts[0].size(), 28u);
    EXPECT_EQ(charttest::U16At(parts[0], 0), 0x0703);
    EXPECT_EQ(parts[0][2], NextRequestSerial(0));
    EXPECT_EQ(charttest::U32At(parts[0], 4), page->GetHandle());
    EXPECT_EQ(charttest::U16At(parts[1], 0), 0x0502) << "the info index of the day";
}

} // namespace
