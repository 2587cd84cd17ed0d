// Answers whose counted records the bytes do not hold are refused whole: a frame cut short
// and filled with the frames after it must not show their bytes as its records.
#include "frame/session/AnswerRecords.h"

#include "../FrameTestSupport.h"
#include "host/Messages.h"
#include "common/RunLog.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/CodeInfo.h"
#include "host/TopWindows.h"
#include "common/comm/DataAnswer.h"
#include "platform/base/Path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace answerrecordstest_local {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, std::size_t at, std::uint16_t v) { std::memcpy(b.data() + at, &v, 2); }
void Put32(Bytes& b, std::size_t at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); }

// Quote records of a stock (32 + 112) or an index (32 + 80) of Shanghai.
Bytes QuoteAnswer(std::uint16_t type, int count, std::size_t records, std::uint16_t market = 0x1101)
{
    const std::size_t size = market == 0x1100 ? 32 + 80 : 32 + 112;
    Bytes b(20 + records * size, 0);
    Put16(b, 0, type);
    if (type == 0x0A01)
        Put32(b, 16, count);
    else
        Put16(b, 16, std::uint16_t(count));
    for (std::size_t i = 0; i < records; ++i) CodeInfo(market, "600000").toBytes(&b[20 + i * size]);
    return b;
}

Bytes Items(std::uint16_t type, std::size_t countAt, int countBytes, std::int32_t count, std::size_t itemsAt,
            std::size_t items, std::size_t itemSize)
{
    Bytes b(itemsAt + items * itemSize, 0);
    Put16(b, 0, type);
    if (countBytes == 2)
        Put16(b, countAt, std::uint16_t(count));
    else
        Put32(b, countAt, count);
    return b;
}

Bytes Watch(int count, std::size_t records, std::uint16_t market = 0x1101)
{
    Bytes b(20 + records * 36, 0);
    Put16(b, 0, 0x0A02);
    Put16(b, 16, std::uint16_t(count));
    for (std::size_t i = 0; i < records; ++i) CodeInfo(market, "600000").toBytes(&b[20 + i * 36]);
    return b;
}

struct Case {
    const char* name;
    std::function<Bytes()> make;
    bool refused;
};

TEST(AnswerRecords, EachMainAnswerKindIsRefusedWhenItsCountedRecordsAreNotAllThere)
{
    const Case cases[] = {
        {"quote list whole", [] { return QuoteAnswer(0x0201, 3, 3); }, false},
        {"quote list of an index and a stock", [] {
             Bytes b = QuoteAnswer(0x0201, 2, 1, 0x1100);
             Bytes stock = QuoteAnswer(0x0201, 0, 1);
             b.insert(b.end(), stock.begin() + 20, stock.end());
             return b;
         }, false},
        {"quote list empty", [] { return QuoteAnswer(0x0201, 0, 0); }, false},
        {"quote list counting one more", [] { return QuoteAnswer(0x0201, 4, 3); }, true},
        {"quote list cut inside a record", [] { Bytes b = QuoteAnswer(0x0201, 3, 3); b.resize(b.size() - 1); return b; }, true},
        {"quote list cut inside a record head", [] { Bytes b = QuoteAnswer(0x0201, 3, 3); b.resize(20 + 2 * 144 + 10); return b; }, true},
        {"quote list of no known market", [] { return QuoteAnswer(0x0201, 3, 3, 0x0101); }, true},
        {"grid quote list counting one more", [] { return QuoteAnswer(0x0E05, 2, 1); }, true},
        {"push whole", [] { return QuoteAnswer(0x0A01, 2, 2); }, false},
        {"push counting 27 records in 3", [] { return QuoteAnswer(0x0A01, 27, 3); }, true},
        {"push of a negative count", [] { return QuoteAnswer(0x0A01, -1, 1); }, true},
        {"push of a record of no known market", [] { Bytes b = QuoteAnswer(0x0A01, 2, 2); Put16(b, 20 + 144, 0x7777); return b; }, true},
        {"watched quotes whole", [] { return Watch(2, 2); }, false},
        // Counting more keeps the records held (WithoutUnknownMarketRecords cuts the count).
        {"watched quotes counting more", [] { return Watch(9, 2); }, false},
        {"watched quotes counting 65535 in 92 bytes", [] { return Watch(65535, 2); }, false},
        // A cut push filled up with the frames after it: their bytes are no records.
        {"watched quotes of a zero code", [] { Bytes b = Watch(3, 3); std::fill_n(&b[20 + 36], 8, 0); return b; }, true},
        {"watched quotes holding a frame head", [] {
             Bytes b = Watch(3, 3);
             std::memcpy(&b[20 + 72], "0419", 4);
             Put32(b, 20 + 72 + 4, 164);
             return b;
         }, true},
        {"watched quotes of a code that is no text", [] { Bytes b = Watch(2, 2); b[20 + 36 + 4] = 0x01; return b; }, true},
        {"watched quotes of a code with bytes after its end", [] { Bytes b = Watch(2, 2); b[20 + 5] = 0; return b; }, true},
        {"watched quotes of a short code", [] { Bytes b = Watch(1, 1); CodeInfo(0x1101, "6000").toBytes(&b[20]); return b; }, false},
        // A frame head past the counted records is not looked at.
        {"watched quotes with a frame head behind its records", [] {
             Bytes b = Watch(1, 2);
             std::memcpy(&b[20 + 36], "0419", 4);
             return b;
         }, false},
        // One size whatever the market: such records are passed over, not the answer refused.
        {"watched quotes of no known market", [] { return Watch(2, 2, 0x0101); }, false},
        {"trend whole", [] { return Items(0x0301, 16, 2, 240, 156, 240, 8); }, false},
        {"trend cut", [] { return Items(0x0301, 16, 2, 240, 156, 239, 8); }, true},
        {"trend head shorter than its items' start", [] { return Items(0x0E06, 16, 2, 1, 100, 0, 8); }, true},
        {"past day whole", [] { return Items(0x0304, 136, 2, 10, 140, 10, 20); }, false},
        {"past day cut", [] { return Items(0x0309, 136, 2, 10, 140, 9, 20); }, true},
        {"ticks whole", [] { return Items(0x0305, 152, 4, 5, 156, 5, 24); }, false},
        {"ticks cut", [] { return Items(0x0305, 152, 4, 6, 156, 5, 24); }, true},
        {"day minutes cut", [] { return Items(0x0703, 96, 4, 3, 100, 2, 8); }, true},
        {"K-line whole", [] { return Items(0x0E07, 16, 4, 4, 32, 4, 32); }, false},
        {"K-line counting more", [] { return Items(0x0E07, 16, 4, 5, 32, 4, 32); }, true},
        {"K-line of a negative count", [] { return Items(0x0E07, 16, 4, -3, 32, 0, 32); }, true},
        {"K-line head alone", [] { Bytes b(10, 0); Put16(b, 0, 0x0E07); return b; }, false},
        {"an answer of no counted records", [] { return Items(0x0A03, 16, 4, 1000, 20, 0, 8); }, false},
    };
    for (const Case& c : cases) {
        const Bytes b = c.make();
        const std::string why = CutAnswerReason(b.data(), b.size());
        EXPECT_EQ(!why.empty(), c.refused) << c.name << ": " << why;
        if (c.refused) { EXPECT_NE(why.find("refused"), std::string::npos) << c.name; }
    }
}

std::uint16_t Count16(const Bytes& b) { return std::uint16_t(b[16] | b[17] << 8); }

// Pushed quotes of a known, an unknown, a known market: the unknown one is left out, the
// others keep their order and bytes, and what follows the records stays behind them.
TEST(AnswerRecords, PushedQuotesLoseOnlyTheirRecordsOfNoKnownMarket)
{
    Bytes b = Watch(3, 3);
    CodeInfo(0x0101, "999999").toBytes(&b[20 + 36]);
    CodeInfo(0x1100, "1A0001").toBytes(&b[20 + 72]);
    b[20 + 8] = 0x11;
    b[20 + 72 + 8] = 0x33;
    b.push_back(0x7E);
    int skipped = -1;
    const Bytes kept = WithoutUnknownMarketRecords(b.data(), b.size(), &skipped);
    EXPECT_EQ(skipped, 1);
    ASSERT_EQ(kept.size(), 20u + 2 * 36 + 1);
    EXPECT_EQ(Count16(kept), 2);
    EXPECT_TRUE(std::equal(kept.begin(), kept.begin() + 16, b.begin()));
    EXPECT_EQ(CodeInfo::fromBytes(&kept[20]), CodeInfo(0x1101, "600000"));
    EXPECT_EQ(kept[20 + 8], 0x11);
    EXPECT_EQ(CodeInfo::fromBytes(&kept[20 + 36]), CodeInfo(0x1100, "1A0001"));
    EXPECT_EQ(kept[20 + 36 + 8], 0x33);
    EXPECT_EQ(kept.back(), 0x7E);
    EXPECT_TRUE(CutAnswerReason(kept.data(), kept.size()).empty());

    // Every record unknown: an answer of none, still handed on.
    const Bytes none = Watch(2, 2, 0x0101);
    const Bytes empty = WithoutUnknownMarketRecords(none.data(), none.size(), &skipped);
    EXPECT_EQ(skipped, 2);
    ASSERT_EQ(empty.size(), 20u);
    EXPECT_EQ(Count16(empty), 0);

    // Nothing to leave out: no copy. Nor for answers whose record sizes follow their market
    // (refused whole instead) or that count more than they hold.
    const struct {
        const char* name;
        Bytes answer;
    } untouched[] = {
        {"all known", Watch(2, 2)},
        {"quote list of no known market", QuoteAnswer(0x0201, 3, 3, 0x0101)},
        {"push of no known market", QuoteAnswer(0x0A01, 2, 2, 0x0101)},
        {"a head alone", Bytes(10, 0)},
    };
    for (const auto& c : untouched) {
        EXPECT_TRUE(WithoutUnknownMarketRecords(c.answer.data(), c.answer.size(), &skipped).empty()) << c.name;
        EXPECT_EQ(skipped, 0) << c.name;
    }
    EXPECT_TRUE(WithoutUnknownMarketRecords(nullptr, 0).empty());
}

// A push counting more records than it holds keeps those it holds, of a known market, and
// says it holds them; a partial record after them stays behind.
TEST(AnswerRecords, PushedQuotesCountingMoreKeepTheRecordsTheyHold)
{
    const struct {
        const char* name;
        Bytes answer;
        std::size_t kept;
        int skipped;
    } cases[] = {
        {"65535 counted in 92 bytes", Watch(65535, 2), 2, 0},
        {"9 counted in 2 and a part", [] { Bytes b = Watch(9, 2); b.resize(b.size() + 10, 0x55); return b; }(), 2, 0},
        {"3 counted in 2, one of no known market", [] {
             Bytes b = Watch(3, 2);
             CodeInfo(0x0101, "999999").toBytes(&b[20]);
             return b;
         }(), 1, 1},
    };
    for (const auto& c : cases) {
        int skipped = -1;
        const Bytes kept = WithoutUnknownMarketRecords(c.answer.data(), c.answer.size(), &skipped);
        ASSERT_GE(kept.size(), 20u + c.kept * 36) << c.name;
        EXPECT_EQ(Count16(kept), c.kept) << c.name;
        EXPECT_EQ(skipped, c.skipped) << c.name;
        EXPECT_EQ(kept.size() - 20 - c.kept * 36, (c.answer.size() - 20) % 36) << c.name;
        EXPECT_TRUE(CutAnswerReason(kept.data(), kept.size()).empty()) << c.name;
    }
}

// A view among the top windows: the answers the frame hands on.
class Listener : public plat::Window {
public:
    std::vector<std::uint16_t> types;
    std::vector<Bytes> answers;

    void Take(const CommEventRecord& r)
    {
        types.push_back(AnswerType(r.data, r.received));
        answers.emplace_back(r.data, r.data + r.received);
    }
};

class CutAnswerFrameTest : public frametest::FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        ASSERT_TRUE(views.create(p));
        AddTopWindow(&views, [this](const CommEventRecord& r) { views.Take(r); });
    }
    void TearDown() override
    {
        RemoveTopWindow(&views);
        views.destroy();
        CloseRunLog();
        FrameTest::TearDown();
    }
    static CommEventRecord Event(const Bytes& b)
    {
        CommEventRecord r;
        r.size = sizeof(CommEventRecord);
        r.event = kCommEventData;
        r.kind = 0x0102;
        r.word4 = kEventSubKindWhole;
        r.total = r.received = int(b.size());
        r.data = b.data();
        return r;
    }
    Listener views;
};

// The cut answer reaches no view, the run log says why, and the whole answer after it (a
// part of the same combined answer) still arrives.
TEST_F(CutAnswerFrameTest, ACutAnswerReachesNoViewAndIsLogged)
{
    CloseRunLog();
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    const Bytes cut = QuoteAnswer(0x0201, 27, 3);
    const Bytes whole = QuoteAnswer(0x0201, 3, 3);
    Bytes combined(22, 0);
    Put16(combined, 0, 0x8FFE);
    Put16(combined, 16, 2);
    Put16(combined, 18, std::uint16_t(cut.size()));
    Put16(combined, 20, std::uint16_t(whole.size()));
    combined.insert(combined.end(), cut.begin(), cut.end());
    combined.insert(combined.end(), whole.begin(), whole.end());
    CommEventRecord r = Event(combined);
    frame->Session().OnDataEvent(r);
    ASSERT_EQ(views.types.size(), 1u);
    EXPECT_EQ(views.types[0], 0x0201);

    const Bytes push = QuoteAnswer(0x0A01, 27, 3);
    CommEventRecord p = Event(push);
    frame->Session().OnDataEvent(p);
    EXPECT_EQ(views.types.size(), 1u);

    CloseRunLog();
    std::string log;
    ASSERT_TRUE(plat::readFile((dir / "Setting" / "runlog.dat").string(), log));
    EXPECT_NE(log.find("answer 0x0201 refused: records run past the end (27 counted, " + std::to_string(cut.size()) +
                       " bytes)"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("answer 0x0A01 refused"), std::string::npos) << log;
}

// A push of floating quotes with one record of a market this build doesn't know reaches the
// views with its other records, and the run log says so.
TEST_F(CutAnswerFrameTest, APushedQuoteOfNoKnownMarketLeavesTheOthersShown)
{
    CloseRunLog();
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    Bytes push = Watch(3, 3);
    CodeInfo(0x7777, "000001").toBytes(&push[20 + 36]);
    CodeInfo(0x1100, "1A0001").toBytes(&push[20 + 72]);
    CommEventRecord r = Event(push);
    frame->Session().OnDataEvent(r);
    EXPECT_EQ(r.data, push.data());  // the caller's record is left as it came
    ASSERT_EQ(views.answers.size(), 1u);
    const Bytes& shown = views.answers[0];
    ASSERT_EQ(shown.size(), 20u + 2 * 36);
    EXPECT_EQ(Count16(shown), 2);
    EXPECT_EQ(CodeInfo::fromBytes(&shown[20]), CodeInfo(0x1101, "600000"));
    EXPECT_EQ(CodeInfo::fromBytes(&shown[56]), CodeInfo(0x1100, "1A0001"));

    CloseRunLog();
    std::string log;
    ASSERT_TRUE(plat::readFile((dir / "Setting" / "runlog.dat").string(), log));
    EXPECT_EQ(log.find("answer 0x0A02 refused"), std::string::npos) << log;
}

// A floating push cut short: the frames after it fill the length its head announced, so its
// last records are their bytes. It is refused (the library reads those frames again) and no
// view sees it; one counting 65535 records in 92 bytes reaches the views with its two.
TEST_F(CutAnswerFrameTest, ACutFloatingPushIsRefusedAndAnOverCountedOneShowsWhatItHolds)
{
    CloseRunLog();
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    Bytes cut = Watch(27, 10);
    const Bytes probe = QuoteAnswer(0x0A01, 1, 1);
    Bytes next(8, 0);
    std::memcpy(next.data(), "0419", 4);
    Put32(next, 4, std::int32_t(probe.size()));
    next.insert(next.end(), probe.begin(), probe.end());
    while (cut.size() < 20 + 27 * 36) cut.insert(cut.end(), next.begin(), next.end());
    cut.resize(20 + 27 * 36);
    CommEventRecord r = Event(cut);
    EXPECT_TRUE(frame->Session().OnDataEvent(r));
    EXPECT_TRUE(views.types.empty());

    const Bytes counted = Watch(65535, 2);
    CommEventRecord c = Event(counted);
    EXPECT_FALSE(frame->Session().OnDataEvent(c));
    ASSERT_EQ(views.answers.size(), 1u);
    EXPECT_EQ(views.answers[0].size(), 92u);
    EXPECT_EQ(Count16(views.answers[0]), 2);

    CloseRunLog();
    std::string log;
    ASSERT_TRUE(plat::readFile((dir / "Setting" / "runlog.dat").string(), log));
    EXPECT_NE(log.find("answer 0x0A02 refused: a record of no code or a frame head (27 counted"), std::string::npos) << log;
}

} // namespace answerrecordstest_local
