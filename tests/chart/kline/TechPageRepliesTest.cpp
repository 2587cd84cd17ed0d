// The technical-analysis page's replies: the period check, what goes back to the local store,
// the owner, serial and code filters, bounds, and how received bars are stored.
#include "chart/kline/CutTechAnalysis.h"

#include <gtest/gtest.h>

#include <string>

#include "app/KtControlApp.h"
#include "chart/KLineData.h"
#include "chart/kline/TechPageTestSupport.h"
#include "common/DateHelpers.h"
#include "data/store/DataFileName.h"
#include "data/store/DataFolders.h"
#include "platform/base/Path.h"

namespace techpagerepliestest_local {

using namespace techpagetest;

class TechReplies : public TechPageFixture {
protected:
    // Weekday bars from 2023-01-02 on, close 1000 + i.
    static std::vector<WireBar> DayBars(int n)
    {
        std::vector<WireBar> bars;
        int d = 20230102;
        for (int i = 0; i < n; ++i) {
            bars.push_back(Bar(std::uint32_t(d), 1000 + i));
            d = plat::addDays(d, plat::dayOfWeekPacked(d) == 5 ? 3 : 1);
        }
        return bars;
    }
    // The number of bars the local store holds for the code, unit and multiple.
    static int StoredBars(const CodeInfo& code, std::uint16_t unit, std::int16_t multiple)
    {
        std::string bytes;
        const std::string path = MakeDataFileName(&code, std::int16_t(unit), 0, std::string(), &multiple);
        if (path.empty() || !plat::readFile(path, bytes))
            return 0;
        return int(bytes.size() / 40);
    }
    std::vector<std::uint32_t> Dates(CCutTechAnalysis& page)
    {
        std::vector<std::uint32_t> out;
        for (const StockDay& bar : page.GetMainData()->RawBars())
            out.push_back(bar.date);
        return out;
    }
};

TEST_F(TechReplies, ALongPeriodReplyIsTakenOnlyByTheMultiPeriodPageOfItsUnitAndMultiple)
{
    app.WriteProfileInt("多日线天数", "多周期类型", 1);
    app.WriteProfileInt("多日线天数", "多分钟", 120);
    StockUserInfo* stock = Stock(0x1101, "600000");
    auto multi = MakePage(stock, 3, 9);
    ASSERT_EQ(multi->Period().record.unitCode, 0xC0);
    ASSERT_EQ(multi->Period().record.multiplier, 120);
    const std::vector<WireBar> bars = {Bar(PackMinuteDate(2024, 1, 4, 11, 30), 1000),
                                       Bar(PackMinuteDate(2024, 1, 4, 15, 0), 1010)};
    Deliver(*multi, KLineReply(multi->GetHandle(), stock->key, 11, bars), &view);
    EXPECT_EQ(multi->GetMainData()->GetRawCount(), 2);

    auto day = MakePage(stock, 3, 6);
    Deliver(*day, KLineReply(day->GetHandle(), stock->key, 11, bars), &view);
    EXPECT_EQ(day->GetMainData()->GetRawCount(), 0);
}

TEST_F(TechReplies, ServerBarsGoBackToTheStoreWholeForDaysAndWithoutTheOpenBarOtherwise)
{
    StockUserInfo* stock = Stock(0x1101, "600000");
    {
        tech->local = true;
        auto page = MakePage(stock, 3, 6);
        Deliver(*page, KLineReply(page->GetHandle(), stock->key, 6, DayBars(500)), &view);
        EXPECT_EQ(page->GetMainData()->GetRawCount(), 500);
        EXPECT_EQ(StoredBars(stock->key, 0x10, 1), 0) << "a local reply saves nothing back";
        EXPECT_EQ(page->Period().record.barsReceived, 500);
    }
    ResetDataFoldersForTests();
    InitDataFolders();
    tech->local = false;
    {
        auto page = MakePage(stock, 3, 6);
        Deliver(*page, KLineReply(page->GetHandle(), stock->key, 6, DayBars(500), -1, 500), &view);
        EXPECT_EQ(StoredBars(stock->key, 0x10, 1), 500);
        EXPECT_EQ(page->Period().record.startOffset, 500);
    }
    {
        auto page = MakePage(stock, 3, 2);
        std::vector<WireBar> fives;
        for (int i = 0; i < 500; ++i)
            fives.push_back(Bar(PackMinuteDate(2024, 1, 1 + i / 48, 9 + (i % 48) / 12, (i % 12) * 5), 1000 + i));
        Deliver(*page, KLineReply(page->GetHandle(), stock->key, 2, fives), &view);
        EXPECT_EQ(page->GetMainData()->GetRawCount(), 500);
        EXPECT_EQ(StoredBars(stock->key, 0x30, 1), 499) << "the open bar is not kept";
    }
}

TEST_F(TechReplies, AnotherOwnerAStaleSerialOrAnUnknownCodeChangeNothing)
{
    StockUserInfo* stock = Stock(0x1101, "600000");
    auto page = MakePage(stock);
    const auto bars = DayBars(10);
    auto foreign = KLineReply(page->GetHandle() + 1, stock->key, 6, bars);
    auto stale = KLineReply(page->GetHandle(), stock->key, 6, bars);
    stale[2] = std::uint8_t(NextRequestSerial(0) + 1);
    auto unknown = KLineReply(page->GetHandle(), CodeInfo(0x1101, "600004"), 6, bars);
    for (const auto* reply : {&foreign, &stale, &unknown}) {
        Deliver(*page, *reply, &view);
        EXPECT_EQ(page->GetMainData()->GetRawCount(), 0);
    }
    Deliver(*page, KLineReply(page->GetHandle(), stock->key, 6, bars), &view);
    EXPECT_EQ(page->GetMainData()->GetRawCount(), 10);
}

// An embedded view: its linked container asked for the bars.
class EmbeddedView : public intradaytest::TrendView {
public:
    bool IsViewActive() override { return true; }
    const CKtBase* GetLinkedContainerObject() override { return container; }
    const CKtBase* container = nullptr;
};

TEST_F(TechReplies, AnEmbeddedViewTakesTheRepliesItsLinkedContainerOwns)
{
    StockUserInfo* stock = Stock(0x1101, "600000");
    EmbeddedView embedded;
    CCutTechAnalysis container;
    embedded.container = &container;
    auto page = std::make_unique<CCutTechAnalysis>(plat::Rect{0, 0, 800, 600}, &embedded, stock, 3, 6, 0, 0, nullptr);
    Deliver(*page, KLineReply(container.GetHandle() + 7, stock->key, 6, DayBars(5)), &embedded);
    EXPECT_EQ(page->GetMainData()->GetRawCount(), 0);
    Deliver(*page, KLineReply(container.GetHandle(), stock->key, 6, DayBars(5)), &embedded);
    EXPECT_EQ(page->GetMainData()->GetRawCount(), 5);
    auto plain = MakePage(stock);
    Deliver(*plain, KLineReply(container.GetHandle(), stock->key, 6, DayBars(5)), &view);
    EXPECT_EQ(plain->GetMainData()->GetRawCount(), 0) << "a plain view takes its own replies only";
}

TEST_F(TechReplies, AReplyClaimingMoreBarsThanItCarriesStoresTheWholeOnes)
{
    StockUserInfo* stock = Stock(0x1101, "600000");
    auto page = MakePage(stock);
    // Exactly the bytes of 100 bars (and half of one more): nothing past them is read.
    auto reply = KLineReply(page->GetHandle(), stock->key, 6, DayBars(100), 200);
    reply.resize(reply.size() + 16, 0x7F);
    Deliver(*page, reply, &view);
    EXPECT_EQ(page->GetMainData()->GetRawCount(), 100);
    // The received length counts, not the buffer's.
    auto page2 = MakePage(stock);
    const auto whole = KLineReply(page2->GetHandle(), stock->key, 6, DayBars(100));
    Deliver(*page2, whole, &view, 32 + 32 * 40 + 8);
    EXPECT_EQ(page2->GetMainData()->GetRawCount(), 40);
}

TEST_F(TechReplies, StoredBarsAreSortedWithoutEmptyOnesAndTheFirstOfEqualDatesKept)
{
    StockUserInfo* stock = Stock(0x1101, "600000");
    auto page = MakePage(stock);
    WireBar empty = Bar(20230105, 0);
    WireBar second = Bar(20230103, 2222);
    Deliver(*page,
            KLineReply(page->GetHandle(), stock->key, 6,
                       {Bar(20230104, 1004), Bar(20230103, 1003), empty, second, Bar(20230102, 1002)}),
            &view);
    EXPECT_EQ(Dates(*page), (std::vector<std::uint32_t>{20230102, 20230103, 20230104}));
    EXPECT_EQ(page->GetMainData()->RawBars()[1].close, 1003);
    EXPECT_EQ(page->GetMainData()->RawBars()[0].flags, 0x800) << "server bars carry their flag";
}

} // namespace techpagerepliestest_local
