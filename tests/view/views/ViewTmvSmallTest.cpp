// The bar-saving view: merging answers into LMEDATA files, the file names, the bar count asked
// for, a failed write, and the small quote view's panel.
#include "tests/view/core/PageWorkTestSupport.h"

#include "chart/figures/XKtDrawRTable.h"
#include "common/DateHelpers.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/MarketTypes.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Path.h"
#include "platform/ui/App.h"
#include "platform/ui/Messages.h"
#include "tools/quoteserver/DetailAnswers.h"
#include "view/views/ViewTmvSmall.h"
#include "view/views/ViewXKtSmall.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace tmv_small_local {

using pagework::PageWorkTest;

LmeDayBar Stored(std::int32_t date, float close)
{
    LmeDayBar b;
    b.date = date;
    b.close = close;
    return b;
}

AnswerDayBar Answered(std::int32_t date, std::int32_t close)
{
    AnswerDayBar a;
    a.date = date;
    a.open = a.high = a.low = close;
    a.close = close;
    a.amount = 100;
    a.volume = 7;
    return a;
}

TEST(LmeBarsTest, AnswerBarsTakeThePlaceOfStoredBarsOfTheirDate)
{
    const std::vector<LmeDayBar> stored{Stored(5, 50), Stored(4, 40), Stored(3, 30)};
    const std::vector<AnswerDayBar> answer{Answered(3, 3000), Answered(4, 4000), Answered(6, 6000)};
    const std::vector<LmeDayBar> merged = MergeLmeBars(stored, answer, 1000);
    ASSERT_EQ(merged.size(), 4u);
    const std::int32_t dates[] = {6, 5, 4, 3};
    const float closes[] = {6.0f, 50.0f, 4.0f, 3.0f};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(merged[i].date, dates[i]);
        EXPECT_FLOAT_EQ(merged[i].close, closes[i]);
    }
    EXPECT_FLOAT_EQ(merged[0].amount, 10.0f);
    EXPECT_FLOAT_EQ(merged[0].volume, 7.0f);
    EXPECT_EQ(ReadLmeBars(WriteLmeBars(merged)), merged);
    EXPECT_TRUE(ReadLmeBars(std::string(30, 'x')).empty());
    // No divisor counts as 1000.
    EXPECT_FLOAT_EQ(MergeLmeBars({}, {Answered(1, 2500)}, 0)[0].close, 2.5f);
}

TEST(LmeBarsTest, FileNamesAndBarCounts)
{
    EXPECT_EQ(LmeFileName(CodeInfo(0x1101, "600000")), "1-600000.dat");
    EXPECT_EQ(LmeFileName(CodeInfo(0x1201, "000001")), "0-000001.dat");
    EXPECT_EQ(LmeFileName(CodeInfo(0x2101, "00700")), "0-00700.dat");
    const int today = GetDateYYYYMMDD();
    using namespace std::chrono;
    const year_month_day t{year(today / 10000), month(unsigned(today / 100 % 100)), day(unsigned(today % 100))};
    const year_month_day y{sys_days(t) - days(1)};
    const int yesterday = int(y.year()) * 10000 + int(unsigned(y.month())) * 100 + int(unsigned(y.day()));
    const year_month_day back{sys_days(t) - days(400)};
    const int longAgo = int(back.year()) * 10000 + int(unsigned(back.month())) * 100 + int(unsigned(back.day()));
    EXPECT_EQ(LmeBarCount(0, today), 32000);
    EXPECT_EQ(LmeBarCount(yesterday, today), 10);
    EXPECT_EQ(LmeBarCount(longAgo, today), 400);
    EXPECT_EQ(LmeBarCount(19000101, today), 32000);
}

class TmvSmallTest : public PageWorkTest {
protected:
    void SetUp() override
    {
        PageWorkTest::SetUp();
        frame = Open("bars", plat::Rect{0, 0, 600, 400});
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(view.createView(*frame, plat::Rect{0, 0, 300, 200}, plat::AFX_IDW_PANE_FIRST, nullptr));
        ASSERT_TRUE(target.create(plat::CreateParams{}));
        view.ShowStock(Stock("600000"), 1, 0, 0);
    }
    void TearDown() override
    {
        view.destroy();
        target.destroy();
        PageWorkTest::TearDown();
    }
    // The answer to the view's own request with the bars.
    std::vector<std::uint8_t> Answer(const std::vector<AnswerDayBar>& bars, std::uint16_t type = 0x0402)
    {
        std::vector<std::uint8_t> request = view.BuildBarRequest(NextRequestSerial(0));
        plat::RecordWriter out;
        out.u16(type);
        out.bytes(request.data() + 2, 14);
        out.i32(std::int32_t(bars.size()));
        for (const AnswerDayBar& b : bars) {
            out.i32(b.date);
            out.i32(b.open);
            out.i32(b.high);
            out.i32(b.low);
            out.i32(b.close);
            out.i32(b.amount);
            out.u32(b.volume);
            out.u32(0);
        }
        return out.take();
    }
    int Deliver(const std::vector<std::uint8_t>& packet)
    {
        CommEventRecord e;
        e.word4 = 4;
        e.total = int(packet.size());
        e.data = packet.data();
        return view.OnAcceptData(0, &e);
    }
    std::string FilePath() { return dir.string() + "/LMEDATA/1-600000.dat"; }
    std::vector<LmeDayBar> FileBars()
    {
        std::string bytes;
        plat::readFile(FilePath(), bytes);
        return ReadLmeBars(bytes);
    }
    struct Target : plat::Window {
        std::vector<std::pair<plat::WParam, plat::LParam>> notices;
        plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
        {
            if (msg == plat::registerMessage(kCommDataMessageName)) notices.emplace_back(w, l);
            return plat::Window::onMessage(msg, w, l);
        }
    };
    CKtChildFrame* frame = nullptr;
    CViewTmvSmall view;
    Target target;
};

TEST_F(TmvSmallTest, TheRequestAsksTheDayBarsOfTheInstrument)
{
    const std::vector<std::uint8_t> r = view.BuildBarRequest(5);
    ASSERT_EQ(r.size(), 44u);
    plat::RecordReader in(r.data(), r.size());
    std::uint16_t type = 0, units = 0, count = 0;
    std::int32_t begin = -1;
    in.u16(type);
    EXPECT_EQ(type, 0x0402);
    EXPECT_EQ(r[2], 5);
    EXPECT_TRUE(view.IsOwnAnswer(r.data(), r.size()));
    EXPECT_TRUE(CodeInfo::fromBytes(r.data() + 8) == CodeInfo(0x1101, "600000"));
    in.seek(16);
    in.u16(units);
    EXPECT_EQ(units, 3);
    in.seek(24);
    in.i32(begin);
    in.u16(count);
    EXPECT_EQ(begin, 0);
    EXPECT_EQ(count, 32000);
    EXPECT_TRUE(CodeInfo::fromBytes(r.data() + 32) == CodeInfo(0x1101, "600000"));
    int length = 0;
    EXPECT_NE(view.BuildRequest(nullptr, 5, &length, 0, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(length, 44);
}

TEST_F(TmvSmallTest, AnAnswerIsMergedIntoTheFileAndTheHostIsTold)
{
    char name[kNameBufferSize] = {};
    view.SetHost(target.id(), name, 77, 0);
    std::filesystem::create_directories(dir / "LMEDATA");
    ASSERT_TRUE(plat::writeFileAtomic(FilePath(), WriteLmeBars({Stored(5, 51), Stored(4, 41), Stored(3, 31)})));
    EXPECT_EQ(Deliver(Answer({Answered(3, 3000), Answered(4, 4000), Answered(6, 6000)})), 4);
    const std::vector<LmeDayBar> bars = FileBars();
    ASSERT_EQ(bars.size(), 4u);
    const CodeInfo code(0x1101, "600000");
    const float divisor = float(GetBourseUnitOfCode(&code) > 0 ? GetBourseUnitOfCode(&code) : 1000);
    const std::int32_t dates[] = {6, 5, 4, 3};
    const float closes[] = {6000 / divisor, 51, 4000 / divisor, 3000 / divisor};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(bars[i].date, dates[i]);
        EXPECT_FLOAT_EQ(bars[i].close, closes[i]);
    }
    EXPECT_STREQ(name, "1-600000.dat");
    plat::App::processEvents(0);
    ASSERT_EQ(target.notices.size(), 1u);
    EXPECT_EQ(target.notices[0].first, 77u);

    // Another type, another owner and another code are not this view's.
    EXPECT_EQ(Deliver(Answer({Answered(7, 1)}, 0x0601)), 0);
    std::vector<std::uint8_t> foreign = Answer({Answered(7, 1)});
    foreign[4] ^= 0xFF;
    EXPECT_EQ(Deliver(foreign), 0);
    EXPECT_EQ(FileBars().size(), 4u);
}

TEST_F(TmvSmallTest, TheStandInsDayBarsLandInTheFileNewestFirst)
{
    for (std::uint16_t type : {std::uint16_t(0x0402), std::uint16_t(0x040D)}) {
        std::vector<std::uint8_t> request = view.BuildBarRequest(NextRequestSerial(0));
        request[0] = std::uint8_t(type);
        request[1] = std::uint8_t(type >> 8);
        const std::vector<std::uint8_t> answer = quoteserver::DetailAnswer(request, 11);
        ASSERT_GT(answer.size(), 20u) << type;
        const int written = Deliver(answer);
        EXPECT_GT(written, 0) << type;
        const std::vector<LmeDayBar> bars = FileBars();
        ASSERT_EQ(int(bars.size()), written) << type;
        for (std::size_t i = 1; i < bars.size(); ++i) EXPECT_GT(bars[i - 1].date, bars[i].date);
    }
}

TEST_F(TmvSmallTest, AMalformedFileIsReplacedAndAShortBarIsNotTaken)
{
    std::filesystem::create_directories(dir / "LMEDATA");
    ASSERT_TRUE(plat::writeFileAtomic(FilePath(), std::string(30, '\x01')));
    std::vector<std::uint8_t> answer = Answer({Answered(3, 3000), Answered(4, 4000)});
    answer.resize(answer.size() - 10);
    EXPECT_EQ(Deliver(answer), 1);
    const std::vector<LmeDayBar> bars = FileBars();
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].date, 3);
    // A Shenzhen code goes to a file of flag 0; LMEDATA is made when missing.
    std::filesystem::remove_all(dir / "LMEDATA");
    ASSERT_TRUE(view.ShowStock(FindStockByCodeText("600015", 0x1100, kFindByCode, false), 1, 0, 0));
    EXPECT_EQ(CViewTmvSmall::LmePath(CodeInfo(0x1201, "000001")), dir.string() + "/LMEDATA/0-000001.dat");
    EXPECT_EQ(Deliver(Answer({Answered(9, 1)})), 1);
    EXPECT_TRUE(plat::fileExists(dir.string() + "/LMEDATA/1-600015.dat"));
}

TEST_F(TmvSmallTest, AFailedWriteReturnsZeroPostsNothingAndKeepsTheOldFile)
{
    view.SetHost(target.id(), nullptr, 1, 0);
    std::filesystem::create_directories(dir / "LMEDATA");
    const std::string old = WriteLmeBars({Stored(5, 50), Stored(4, 40), Stored(3, 30)});
    ASSERT_TRUE(plat::writeFileAtomic(FilePath(), old));
    // A read-only folder; for a user that ignores folder rights a file-size limit below the
    // merged file makes the write fail the same way.
    std::filesystem::permissions(dir / "LMEDATA", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = old.size() + 8;
    setrlimit(RLIMIT_FSIZE, &small);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    const int written = Deliver(Answer({Answered(6, 6000)}));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    std::filesystem::permissions(dir / "LMEDATA", std::filesystem::perms::owner_all);
    EXPECT_EQ(written, 0);
    std::string now;
    plat::readFile(FilePath(), now);
    EXPECT_EQ(now, old);
    plat::App::processEvents(0);
    EXPECT_TRUE(target.notices.empty());
}

TEST_F(TmvSmallTest, TheSmallQuoteViewAsksItsPanel)
{
    CViewXKtSmall small;
    ASSERT_TRUE(small.createView(*frame, plat::Rect{0, 0, 300, 200}, 7005, nullptr));
    small.onInitialUpdate();
    ASSERT_NE(small.GetPanel(), nullptr);
    EXPECT_EQ(small.GetMainFigure(), small.GetPanel());
    EXPECT_EQ(small.ShowStock(nullptr, 1, 0, 0), 0);
    EXPECT_EQ(small.ShowStock(Stock("600000"), 1, 0, 0), 1);
    int length = 0;
    const std::uint8_t* request = small.BuildRequest(nullptr, 3, &length, 0, 0, nullptr, nullptr);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(length, CXKtDrawRTable::kRequestSize);
    EXPECT_TRUE(CodeInfo::fromBytes(request + 8) == CodeInfo(0x1101, "600000"));
    small.destroy();
}

} // namespace tmv_small_local
