// The bar data source: conversions and units, incremental loads, periods, index codes and the
// aligned loads answered by a fake host.
#include "FormulaFixture.h"

#include "formula/engine/SharedObjectTable.h"

#include <cstring>
#include <map>

namespace formula::test {
namespace {

TEST(DataSourceTest, AllFieldLoadConvertsEachFieldByItsUnit)
{
    std::vector<Bar> bars(3);
    bars[0] = {20101231, 1050, 1100, 1000, 1075, 5000, 1050, 1234};
    bars[1] = {20110103, kStoredNone, 1100, 1000, 1075, 5000, uint32_t(kStoredNone), 0};
    bars[2] = {2303050931u, 100, 100, 100, 100, -200, 3000000000u, -5};
    const auto images = BarImages(bars);
    CKtDataSource source;
    EXPECT_EQ(source.LoadBars(images.data(), 3, 100, 10, 7, 100, 2, kFieldAll, 0), 1);
    EXPECT_EQ(source.GetBarCount(), 3);
    EXPECT_EQ(source.GetLoadWord(), 7);
    EXPECT_EQ(source.GetDecimals(), 2);
    EXPECT_EQ(+source.GetFieldValues(kFieldOpen)[0].value, 10.5);
    EXPECT_EQ(+source.GetFieldValues(kFieldClose)[0].value, 10.75);
    EXPECT_EQ(+source.GetFieldValues(kFieldAmount)[0].value, 500.0);
    EXPECT_EQ(+source.GetFieldValues(kFieldVolume)[0].value, 10.0); // whole units
    EXPECT_EQ(+source.GetFieldValues(kFieldNetValue)[0].value, 1.234);
    EXPECT_EQ(+source.GetFieldValues(kFieldDate)[0].value, 20101231.0);
    EXPECT_TRUE(source.GetFieldValues(kFieldOpen)[1].IsNoValue());
    EXPECT_TRUE(source.GetFieldValues(kFieldVolume)[1].IsNoValue());
    EXPECT_TRUE(source.GetFieldValues(kFieldNetValue)[1].IsNoValue()); // 0 is no net value
    EXPECT_TRUE(source.GetFieldValues(kFieldNetValue)[2].IsNoValue());
    EXPECT_EQ(+source.GetFieldValues(kFieldVolume)[2].value, 30000000.0); // unsigned
    EXPECT_EQ(+source.GetFieldValues(kFieldDate)[2].value, 2303050931.0);
    EXPECT_EQ(+source.GetFieldValues(kFieldAmount)[2].value, -20.0);
    EXPECT_EQ(source.GetFieldValues(9), nullptr);
}

// A field's 8-byte doubles are made when they are asked for a second time after a load (a field
// read once is not worth the pass), hold the records' values bit for bit, no value too, and are
// made again after the next load.
TEST(DataSourceTest, FieldDoublesAreTheRecordsValuesFromTheSecondAskAfterEachLoad)
{
    std::vector<Bar> bars(3);
    bars[0] = {20101231, 1050, 1100, 1000, 1075, 5000, 1050, 1234};
    bars[1] = {20110103, kStoredNone, 1100, 1000, kStoredNone, 5000, uint32_t(kStoredNone), 0};
    bars[2] = {20110104, 100, 100, 100, -100, -200, 3000000000u, -5};
    auto images = BarImages(bars);
    CKtDataSource source;
    source.LoadBars(images.data(), 3, 100, 10, 0, 100, 2, kFieldAll, 0);
    EXPECT_EQ(source.GetFieldPlain(9), nullptr);
    for (int load = 0; load < 2; ++load) {
        EXPECT_EQ(source.GetFieldPlain(kFieldClose), nullptr) << load;
        const double* plain = source.GetFieldPlain(kFieldClose);
        ASSERT_NE(plain, nullptr) << load;
        EXPECT_EQ(source.GetFieldPlain(kFieldClose), plain);
        const DoubleValue* records = source.GetFieldValues(kFieldClose);
        for (int i = 0; i < 3; ++i) {
            const double held = records[i].value;
            EXPECT_EQ(std::memcmp(&plain[i], &held, sizeof held), 0) << load << " " << i;
        }
        EXPECT_EQ(plain[1], kNoValue);
        // The next load, of other closes.
        bars[0].close = 2000;
        images = BarImages(bars);
        source.LoadBars(images.data(), 3, 100, 10, 0, 100, 2, kFieldAll, 0);
    }
    EXPECT_EQ(+source.GetFieldValues(kFieldClose)[0].value, 20.0);
}

// A deferred load converts each field when it is first read, to the same values as a load that
// converts them all at once; fields still waiting when the records go read as none, and a later
// load of one field leaves the others waiting on its own records.
TEST(DataSourceTest, DeferredLoadGivesTheValuesOfAWholeLoad)
{
    std::vector<Bar> bars(4);
    bars[0] = {20101231, 1050, 1100, 1000, 1075, 5000, 1050, 1234};
    bars[1] = {20110103, kStoredNone, 1100, 1000, 1075, 5000, uint32_t(kStoredNone), 0};
    bars[2] = {2303050931u, 100, 100, 100, 100, -200, 3000000000u, -5};
    bars[3] = {20110105, -7, 3, 1, 9, kStoredNone, 7, 3};
    const auto images = BarImages(bars);
    CKtDataSource whole, deferred;
    deferred.SetDeferredLoads(true);
    for (CKtDataSource* source : {&whole, &deferred}) {
        // A load before, of another length and other units, as a screening's last instrument.
        source->LoadBars(images.data(), 2, 3, 7, 0, 10, 2, kFieldAll, 0);
        ASSERT_EQ(source->LoadBars(images.data(), 4, 100, 10, 0, 100, 2, kFieldAll, 0), 1);
    }
    EXPECT_EQ(deferred.GetBarCount(), 4);
    // Read in another order than the fields' own.
    for (const int field : {kFieldClose, kFieldDate, kFieldOpen, kFieldVolume, kFieldNetValue, kFieldAmount, kFieldHigh,
                            kFieldLow}) {
        SCOPED_TRACE(field);
        const DoubleValue* expected = whole.GetFieldValues(field);
        const DoubleValue* got = deferred.GetFieldValues(field);
        ASSERT_NE(got, nullptr);
        for (int i = 0; i < 4; ++i) {
            const double want = expected[i].value, have = got[i].value;
            EXPECT_EQ(std::memcmp(&want, &have, sizeof want), 0) << "bar " << i;
            EXPECT_EQ(got[i].handle, 0u);
        }
        EXPECT_EQ(deferred.GetFieldValues(field), got); // converted once
    }

    deferred.LoadBars(images.data(), 4, 100, 10, 0, 100, 2, kFieldAll, 0);
    EXPECT_EQ(+deferred.GetFieldValues(kFieldClose)[0].value, 10.75);
    deferred.ReleaseRecords();
    EXPECT_EQ(deferred.GetFieldValues(kFieldOpen), nullptr);
    EXPECT_EQ(+deferred.GetFieldValues(kFieldClose)[3].value, 0.09); // read before: kept

    deferred.LoadBars(images.data(), 4, 100, 10, 0, 100, 2, kFieldAll, 0);
    deferred.LoadBars(images.data(), 4, 100, 0, -1, 0, -1, kFieldVolume, 0);
    EXPECT_EQ(+deferred.GetFieldValues(kFieldVolume)[3].value, 0.07); // alone: divided in floating point
    EXPECT_EQ(+deferred.GetFieldValues(kFieldHigh)[0].value, 11.0);
}

// The divided fields are converted four or two bars at a time: every bar of a load, counts and
// incremental loads from every place of the four included, gets the quotient of its own
// division, and a stored mark at any place of the four or of a pair stays no value.
TEST(DataSourceTest, DividedFieldsGiveEachBarItsOwnQuotient)
{
    struct Case {
        const char* name;
        int previous;  // bars of an incremental load before (0: none)
        int count;
        int field;     // kFieldAll or one field loaded alone
    };
    const Case cases[] = {
        {"one bar", 0, 1, kFieldAll},       {"two bars", 0, 2, kFieldAll},
        {"odd count", 0, 7, kFieldAll},     {"even count", 0, 8, kFieldAll},
        {"from an odd bar", 3, 8, kFieldAll}, {"from an even bar", 4, 9, kFieldAll},
        {"close alone", 0, 5, kFieldClose}, {"amount alone", 2, 7, kFieldAmount},
        {"three bars", 0, 3, kFieldAll},    {"four bars", 0, 4, kFieldAll},
        {"nine bars", 0, 9, kFieldAll},     {"from bar 1", 1, 9, kFieldAll},
        {"from bar 2", 2, 6, kFieldAll},    {"four from bar 5", 5, 9, kFieldAll},
        {"close alone, nine bars", 0, 9, kFieldClose}, {"open alone from bar 1", 1, 8, kFieldOpen},
    };
    std::vector<Bar> bars(9);
    for (int i = 0; i < 9; ++i)
        bars[std::size_t(i)] = {uint32_t(20200101 + i), 1001 + 7 * i, 1100, 900, -3 + 1237 * i, 333 * i - 1000, 10, 1};
    bars[5].close = kStoredNone;   // the first of a pair
    bars[2].amount = kStoredNone;  // the second of one from an odd bar
    bars[6].open = kStoredNone;
    bars[3].close = kStoredNone;   // the last of four from bar 0, the first from bar 3
    bars[0].amount = kStoredNone;
    bars[4].open = kStoredNone;
    bars[8].close = kStoredNone;   // a last bar alone
    const auto images = BarImages(bars);
    // The pairs' loop runs alone where the processor has no wide lanes.
    for (const bool wide : {true, false})
        for (const Case& c : cases) {
            const LanesForTests lanes(wide);
            SCOPED_TRACE(std::string(c.name) + (wide ? "" : ", narrow lanes"));
            CKtDataSource source;
            if (c.previous > 0) {
                // The old bars keep their values: the load before had other prices.
                std::vector<Bar> before(bars.begin(), bars.begin() + c.previous);
                for (Bar& b : before)
                    b.close = b.open = b.amount = 1;
                const auto old = BarImages(before);
                source.LoadBars(old.data(), c.previous, 1, 7, 0, 100, 2, c.field, 1);
            }
            source.LoadBars(images.data(), c.count, 1, 7, 0, 100, 2, c.field, c.previous > 0 ? 1 : 0);
            for (const int field : {kFieldOpen, kFieldClose, kFieldAmount}) {
                if (c.field != kFieldAll && field != c.field)
                    continue;
                const DoubleValue* got = source.GetFieldValues(field);
                ASSERT_NE(got, nullptr);
                const double unit = field == kFieldAmount ? 7.0 : 100.0;
                for (int i = 0; i < c.count; ++i) {
                    const Bar& b = bars[std::size_t(i)];
                    const int32_t raw = field == kFieldOpen ? b.open : field == kFieldClose ? b.close : b.amount;
                    const double want = i < c.previous ? 1 / unit : raw == kStoredNone ? kNoValue : raw / unit;
                    const double have = got[i].value;
                    EXPECT_EQ(std::memcmp(&want, &have, sizeof want), 0) << "field " << field << " bar " << i;
                }
            }
        }
}

// A reload of as many bars writes over the values where they are: the host data a value held
// is let go as its value is written, in every kind of field.
TEST(DataSourceTest, AReloadOfAsManyBarsLetsGoOfTheHostDataItsValuesHeld)
{
    static std::vector<uint32_t> released;
    released.clear();
    SetHostDataRelease([](uint32_t handle) { released.push_back(handle); });
    const auto images = BarImages(DailyBars(5));
    for (const int field : {kFieldClose, kFieldVolume, kFieldDate}) {
        SCOPED_TRACE(field);
        released.clear();
        CKtDataSource source;
        source.SetDeferredLoads(true);
        source.LoadBars(images.data(), 5, 1, 1, 0, 100, 2, kFieldAll, 0);
        DoubleValue* values = source.GetFieldValues(field);
        ASSERT_NE(values, nullptr);
        values[3].handle = 40 + uint32_t(field);
        values[4].handle = 50 + uint32_t(field);
        source.LoadBars(images.data(), 5, 1, 1, 0, 100, 2, kFieldAll, 0);
        const DoubleValue* again = source.GetFieldValues(field);
        ASSERT_EQ(again, values);  // the same room
        EXPECT_EQ(released, (std::vector<uint32_t>{40 + uint32_t(field), 50 + uint32_t(field)}));
        EXPECT_EQ(again[3].handle, 0u);
        EXPECT_EQ(again[4].handle, 0u);
    }
    SetHostDataRelease(nullptr);
}

TEST(DataSourceTest, OneFieldLoadDividesInFloatingPoint)
{
    std::vector<Bar> bars(2);
    bars[0] = {20101231, 0, 0, 0, 0, 0, 1050, 0};
    bars[1] = {2303050931u, 0, 0, 0, 0, 0, uint32_t(kStoredNone), 0};
    const auto images = BarImages(bars);
    CKtDataSource source;
    source.LoadBars(images.data(), 2, 100, 0, -1, 0, -1, kFieldVolume, 0);
    EXPECT_EQ(+source.GetFieldValues(kFieldVolume)[0].value, 10.5);
    EXPECT_TRUE(source.GetFieldValues(kFieldVolume)[1].IsNoValue());
    EXPECT_EQ(source.GetFieldValues(kFieldClose), nullptr);
    // A date loaded alone keeps its unsigned value, as in an all-field load.
    source.LoadBars(images.data(), 2, 0, 0, -1, 0, -1, kFieldDate, 0);
    EXPECT_EQ(+source.GetFieldValues(kFieldDate)[1].value, 2303050931.0);
}

TEST(DataSourceTest, IncrementalLoadConvertsOnlyTheNewBars)
{
    auto bars = DailyBars(120);
    std::vector<Bar> first(bars.begin(), bars.begin() + 100);
    const auto firstImages = BarImages(first);
    CKtDataSource source;
    source.LoadBars(firstImages.data(), 100, 1, 1, 0, 100, 2, kFieldAll, 1);
    // The second set differs on the old bars: those must keep the first load's values.
    for (int i = 0; i < 100; ++i)
        bars[i].close = 999900;
    const auto images = BarImages(bars);
    source.LoadBars(images.data(), 120, 0, 0, -1, 0, -1, kFieldAll, 1);
    const DoubleValue* close = source.GetFieldValues(kFieldClose);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(source.GetBarCount(), 120);
    EXPECT_EQ(+close[50].value, 50.0);
    EXPECT_EQ(+close[110].value, 110.0);
    // The same count again reconverts everything.
    source.LoadBars(images.data(), 120, 0, 0, -1, 0, -1, kFieldAll, 1);
    EXPECT_EQ(+source.GetFieldValues(kFieldClose)[50].value, 9999.0);
    // A load of no bars frees the arrays.
    source.LoadBars(images.data(), 0, 0, 0, -1, 0, -1, kFieldAll, 0);
    EXPECT_EQ(source.GetFieldValues(kFieldClose), nullptr);
    EXPECT_EQ(source.GetBarCount(), 0);
}

TEST(DataSourceTest, PeriodsAndIndexCodes)
{
    struct Case { int code; int32_t unit; int32_t multiple; };
    const Case cases[] = {{1, 0xC0, 1}, {3, 0x30, 3}, {7, 0x10, 7}, {12, 0x30, 48}, {14, 0x10, 360}, {9, 9, 360}};
    CKtDataSource source;
    for (const Case& c : cases) {
        source.SetPeriod(nullptr, c.code);
        EXPECT_EQ(source.GetPeriodUnit(), c.unit) << c.code;
        EXPECT_EQ(source.GetPeriodMultiple(), c.multiple) << c.code;
    }
    auto block = [](uint16_t market, const char* code) {
        DataSourceCodeBlock b{};
        b[kBlockMarketOffset] = uint8_t(market);
        b[kBlockMarketOffset + 1] = uint8_t(market >> 8);
        std::memcpy(b.data() + kBlockCodeOffset, code, std::strlen(code));
        return b;
    };
    const auto shenzhen = block(0x1201, "000001");
    const auto shanghai = block(0x1101, "600000");
    CKtDataSource stockSz(&shenzhen), stockSh(&shanghai);
    const auto index = block(0x1100, "1A0001");
    CKtDataSource a(&index);
    a.SetReferenceSource(&stockSh);
    EXPECT_EQ(a.CodeText(), "1A0001");
    a.SetReferenceSource(&stockSz);
    EXPECT_EQ(a.CodeText(), "2A01");
    EXPECT_EQ(a.CodeBlock()[kBlockCodeOffset + 5], 0);
    a.SetReferenceSource(&stockSh);
    EXPECT_EQ(a.CodeText(), "1A0001");
    EXPECT_TRUE(IsIndexMarket(0x1100));
    EXPECT_TRUE(IsIndexMarket(0x120E));
    EXPECT_FALSE(IsIndexMarket(0x1101));
    EXPECT_FALSE(IsIndexMarket(0x1000));
}

// A main program that knows one index with bars on some dates.
class FakeHost {
public:
    explicit FakeHost(std::vector<Bar> indexBars) : bars_(BarImages(indexBars)), count_(int(indexBars.size()))
    {
        SetCompileDataSender([this](uintptr_t code, void* arg) { return Answer(code, arg); });
    }
    ~FakeHost() { SetCompileDataSender(nullptr); }
    std::map<uintptr_t, int> asked;
    uint8_t periodRequest[kPeriodRequestSize] = {};

private:
    void* Answer(uintptr_t code, void* arg)
    {
        ++asked[code];
        if (!arg)
            return nullptr;
        switch (code) {
        case kRequestStockByCode:
            return known_;
        case kRequestBars: {
            const auto* request = static_cast<const CompileBarsRequest*>(arg);
            std::memcpy(periodRequest, request->periodRequest, kPeriodRequestSize);
            answer_ = {bars_.data(), count_, kBarRecordSize};
            return &answer_;
        }
        case kRequestPriceUnit:
            return reinterpret_cast<void*>(intptr_t(100));
        case kRequestDecimals:
            return reinterpret_cast<void*>(intptr_t(2));
        default:
            return nullptr;
        }
    }

    std::vector<uint8_t> bars_;
    int count_;
    CompileBarsAnswer answer_;
    uint8_t known_[kCodeInfoSize] = {0x00, 0x11, '1', 'A', '0', '0', '0', '1'};
};

TEST(DataSourceTest, AlignedLoadLeavesMissingDatesWithoutValue)
{
    const auto own = DailyBars(5);
    const auto ownImages = BarImages(own);
    CKtDataSource stock;
    stock.SetPeriod(nullptr, 6);
    stock.LoadBars(ownImages.data(), 5, 1, 1, 0, 100, 2, kFieldAll, 0);
    // The index has bars on the first, third and fifth dates only.
    std::vector<Bar> index;
    for (int i : {0, 2, 4})
        index.push_back({own[i].date, 300000, 310000, 290000, 300000 + i * 100, 9000, 5000, 0});
    CKtDataSource indexSource;
    EXPECT_EQ(indexSource.LoadAlignedBars("1A0001"), -1); // no reference yet
    indexSource.SetReferenceSource(&stock);
    {
        FakeHost host(index);
        EXPECT_EQ(indexSource.LoadAlignedBars("1A0001"), 1);
        EXPECT_EQ(host.asked[kRequestBars], 1);
        uint16_t unit = 0;
        std::memcpy(&unit, host.periodRequest + 10, 2);
        EXPECT_EQ(unit, 0x10);
    }
    EXPECT_EQ(indexSource.MarketWord(), 0x1100);
    EXPECT_EQ(indexSource.GetBarCount(), 5);
    EXPECT_EQ(indexSource.BarRecords(), nullptr);
    EXPECT_EQ(+indexSource.GetFieldValues(kFieldClose)[2].value, 3002.0);
    for (int bar : {1, 3})
        for (int field = kFieldOpen; field <= kFieldNetValue; ++field)
            EXPECT_TRUE(indexSource.GetFieldValues(field)[bar].IsNoValue()) << bar << " " << field;
    // Without a host every request answers nothing.
    EXPECT_EQ(indexSource.LoadAlignedBars(""), -1);
}

TEST(DataSourceTest, AlignedLoadFailures)
{
    const auto own = BarImages(DailyBars(3));
    CKtDataSource stock;
    stock.LoadBars(own.data(), 3, 1, 1, 0, 100, 2, kFieldAll, 0);
    CKtDataSource index;
    index.SetReferenceSource(&stock);
    {
        FakeHost noBars({});
        EXPECT_EQ(index.LoadAlignedBars("1A0001"), -3);
    }
    SetCompileDataSender([](uintptr_t, void*) -> void* { return nullptr; });
    EXPECT_EQ(index.LoadAlignedBars("ZZZZZZ"), 0);
    SetCompileDataSender(nullptr);
}

} // namespace
} // namespace formula::test
