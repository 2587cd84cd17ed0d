// Finance, ex-rights and broker files: loading, saving, importing and the ex-rights adjustment.
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "common/instruments/StockDay.h"
#include "common/DateHelpers.h"
#include "common/settings/PublicData.h"
#include "common/RunLog.h"
#include "common/instruments/ExRightData.h"
#include "common/instruments/FinanceData.h"
#include "common/instruments/HKBrokers.h"
#include "common/instruments/HKStaticData.h"
#include "common/instruments/NegativeIndex.h"
#include "platform/base/Profile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>

namespace {

using instrtest::le32;

void f32(std::string& b, float v)
{
    uint32_t u;
    std::memcpy(&u, &v, 4);
    le32(b, u);
}

std::string financeRecord(const std::string& code, float base)
{
    std::string r(4, '\0');
    std::string c = code;
    c.resize(6, '\0');
    r += c;
    for (int i = 1; i <= kFinanceValueCount; ++i) f32(r, base + i);
    return r;
}

class StaticData : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(box.dir() + "Setting"); }
    void TearDown() override
    {
        FreeFinanceMap(true);
        FreeExRights(true);
        ReleaseHKBrokers(true);
        ReleaseHKStatic();
        LoadNegativeIndexList();
    }
    instrtest::Sandbox box;
};

TEST_F(StaticData, FinanceLoadSaveAndImport)
{
    const std::string file = std::string(8, '\0') + financeRecord("600000", 0) +
                             financeRecord("000002", 100) + financeRecord("600000", 500);
    ASSERT_TRUE(plat::writeFileAtomic(CurFinancePath(), file));
    EXPECT_EQ(LoadCurFinance(""), 2);
    const CodeInfo pf(0x1101, "600000");
    const HisFinanceData* rec = FindFinanceData(&pf);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->flag, 1);
    EXPECT_FLOAT_EQ(rec->values[0], 1);  // the first record of a code is kept
    EXPECT_EQ(GetFinanceFieldValue(rec, 11159), 11);
    EXPECT_EQ(GetFinanceFieldValue(rec, 11151), 3);
    EXPECT_EQ(GetFinanceFieldValue(rec, 11199), 39);
    EXPECT_EQ(GetFinanceFieldValue(rec, 11160), kInvalidFinanceValue);
    EXPECT_EQ(GetFinanceFieldValue(rec, 11171), kInvalidFinanceValue);
    EXPECT_EQ(GetFinanceFieldValueEx(rec, &pf), 900);
    const CodeInfo typeTwo(0x1102, "600000"), index(0x1100, "600000");
    EXPECT_EQ(GetFinanceFieldValueEx(rec, &typeTwo), 700);
    EXPECT_EQ(GetFinanceFieldValueEx(rec, &index), 0);
    EXPECT_EQ(GetFinanceFieldValueEx(rec, nullptr), kInvalidFinanceValue);
    // A capital the file marks invalid stays invalid, for each field the market reads.
    HisFinanceData marked = *rec;
    marked.values[7 - 1] = marked.values[9 - 1] = float(kInvalidFinanceValue);
    EXPECT_EQ(GetFinanceFieldValueEx(&marked, &pf), kInvalidFinanceValue);
    EXPECT_EQ(GetFinanceFieldValueEx(&marked, &typeTwo), kInvalidFinanceValue);
    EXPECT_EQ(GetFinanceFieldValueEx(&marked, &index), 0);

    // Saving to the default path writes the map back: records sorted by code, header zero.
    EXPECT_EQ(LoadCurFinance(CurFinancePath()), 0);
    const std::string saved = instrtest::ReadAll(CurFinancePath());
    EXPECT_EQ(saved, std::string(8, '\0') + financeRecord("000002", 100) + financeRecord("600000", 0));
    EXPECT_EQ(LoadCurFinance(""), 2);

    // An import replaces the default file byte for byte.
    const std::string other = box.dir() + "import.fin";
    const std::string imported = std::string(8, 'h') + financeRecord("300001", 7);
    ASSERT_TRUE(plat::writeFileAtomic(other, imported));
    EXPECT_EQ(LoadCurFinance(other), 1);
    EXPECT_EQ(instrtest::ReadAll(CurFinancePath()), imported);
    EXPECT_EQ(FindFinanceData(&pf), nullptr);

    ASSERT_TRUE(plat::writeFileAtomic(CurFinancePath(), ""));
    EXPECT_EQ(LoadCurFinance(""), 0);
    EXPECT_EQ(LoadCurFinance(box.dir() + "missing.fin"), 0);
}

TEST_F(StaticData, FinanceFilesOfEitherLayoutLoadAndOthersAreRefused)
{
    // The downloaded table's layout: a 20-byte header, records of CodeInfo, 4 bytes, 39 values.
    std::string answer(20, 'h');
    for (const char* code : {"600000", "000002"}) {
        const std::string rec = financeRecord(code, 10);  // 4 bytes, code, values
        answer += std::string("\x01\x11", 2) + rec.substr(4, 6) + std::string(4, 'x') +
                  rec.substr(10);
    }
    ASSERT_EQ(answer.size(), 20u + 2 * 168);
    const std::string path = box.dir() + "answer.fin";
    ASSERT_TRUE(plat::writeFileAtomic(path, answer));
    EXPECT_EQ(LoadCurFinance(path), 2);
    const CodeInfo pf(0x1101, "600000");
    ASSERT_NE(FindFinanceData(&pf), nullptr);
    EXPECT_FLOAT_EQ(FindFinanceData(&pf)->values[0], 11);

    // A cut file fits neither: its partial record is dropped, the whole one replaces the table
    // and, without the tail, the default file.
    CloseRunLog();  // the log of this program folder, whatever an earlier test opened
    const std::string whole = std::string(8, '\0') + financeRecord("300001", 0);
    ASSERT_TRUE(plat::writeFileAtomic(path, whole + "tail"));
    EXPECT_EQ(LoadCurFinance(path), 1);
    EXPECT_EQ(FindFinanceData(&pf), nullptr);
    EXPECT_EQ(instrtest::ReadAll(CurFinancePath()), whole);
    CloseRunLog();
    EXPECT_NE(instrtest::ReadAll(box.dir() + "Setting/runlog.dat").find("partial record dropped"),
              std::string::npos);

    // An import that gives no code (empty, or a header alone) leaves table and file alone.
    for (const std::string& bad : {std::string(), std::string(8, '\0'), std::string("short")}) {
        ASSERT_TRUE(plat::writeFileAtomic(path, bad));
        EXPECT_EQ(LoadCurFinance(path), 0) << bad.size();
        const CodeInfo kept(0x1101, "300001");
        EXPECT_NE(FindFinanceData(&kept), nullptr) << bad.size();
        EXPECT_EQ(instrtest::ReadAll(CurFinancePath()), whole) << bad.size();
    }
}

TEST_F(StaticData, ExRightsRoundTripAndForwardAdjustment)
{
    std::string file(12, '\0');
    auto block = [&](const std::string& code, std::vector<std::array<float, 4>> evs,
                     std::vector<uint32_t> dates) {
        file += std::string(2, '\0');
        std::string c = code;
        c.resize(6, '\0');
        file += c + std::string(8, '\0');
        for (size_t i = 0; i < evs.size(); ++i) {
            le32(file, static_cast<uint32_t>(PackedDateToTime(dates[i])));
            for (float v : evs[i]) f32(file, v);
        }
        le32(file, 0xFFFFFFFFu);
    };
    block("600000", {{0.3f, 0, 0, 0.1f}, {0.1f, 0.2f, 5.0f, 0}}, {20050610, 20060301});
    block("000002", {{0, 0, 0, 0.5f}}, {20041201});
    ASSERT_TRUE(plat::writeFileAtomic(ExRightPath(), file));
    EXPECT_EQ(LoadExRightData(""), 2);
    EXPECT_EQ(plat::profile::readString("LastUpdated", "exright.dat", "", CPublicData::MainProfilePath()),
              "20060301");

    const CodeInfo pf(0x1101, "600000");
    std::vector<ChuQuanData*> events;
    ASSERT_EQ(GetExRightList(&pf, events), 2);
    EXPECT_EQ(events[0]->date, 20050610);
    EXPECT_FLOAT_EQ(events[0]->factor, 1.3f);
    EXPECT_FLOAT_EQ(events[0]->offset, -0.1f);
    EXPECT_FLOAT_EQ(events[1]->factor, 1.3f);
    EXPECT_FLOAT_EQ(events[1]->offset, 1.0f);
    const CodeInfo none(0x1101, "111111");
    ASSERT_NE(FindExRightData(&none), nullptr);
    EXPECT_TRUE(FindExRightData(&none)->empty());

    // Saved back: the same bytes (blocks in code order).
    std::string expected(12, '\0');
    file.swap(expected);
    block("000002", {{0, 0, 0, 0.5f}}, {20041201});
    block("600000", {{0.3f, 0, 0, 0.1f}, {0.1f, 0.2f, 5.0f, 0}}, {20050610, 20060301});
    EXPECT_EQ(LoadExRightData(ExRightPath()), 0);
    EXPECT_EQ(instrtest::ReadAll(ExRightPath()), file);

    // Forward adjustment of a bar before the first event only.
    std::vector<ChuQuanData*> first{events[0]};
    StockDay bar;
    bar.date = 20050601;
    bar.open = bar.high = bar.low = bar.close = 13000;
    bar.amount = 1000;
    bar.volume = 100;
    ApplyExRights(bar, first, kExRightForward, 1000, nullptr);
    EXPECT_EQ(bar.close, 9923);
    EXPECT_EQ(bar.open, 9923);
    EXPECT_EQ(bar.volume, 129u);  // x 1.3 in single precision, truncated
    EXPECT_EQ(bar.amount, 1299);

    StockDay after;
    after.date = 20050610;
    after.close = 13000;
    DataMarkLists marks;
    ApplyExRights(after, first, kExRightForward, 1000, &marks);
    EXPECT_EQ(after.close, 13000);  // on the event day: not adjusted, marked
    EXPECT_EQ(after.flags & 0x2080, 0x2080);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(after.marks->GetAt(1)->value, reinterpret_cast<intptr_t>(events[0]));

    // A minute bar of the event day compares by its day.
    StockDay minute;
    minute.date = 15 * 100000000u + 6100930;  // 2005-06-10 09:30
    minute.close = 13000;
    ApplyExRights(minute, first, kExRightBackward, 1000, &marks);
    EXPECT_EQ(minute.close, 16999);  // 1000 x (13 x 1.3 + 0.1) in single-precision figures, truncated
    EXPECT_EQ(minute.flags & 0x80, 0x80);

    // No event on the bar's day: an old mark is cleared.
    after.date = 20050611;
    ApplyExRights(after, first, 0, 1000, &marks);
    EXPECT_EQ(after.flags & 0x80, 0);
    EXPECT_EQ(after.marks->GetAt(1)->value, 0);

    StockDay bars[2];
    bars[0].date = 20040101;
    bars[0].close = 13000;
    EXPECT_EQ(ApplyExRightsToBars(bars, 2, &pf, 0), -1);
    EXPECT_EQ(ApplyExRightsToBars(nullptr, 2, &pf, 1), -1);
    EXPECT_EQ(ApplyExRightsToBars(bars, 2, &pf, 1), 2);
    EXPECT_LT(bars[0].close, 9923);  // both events lie after it

    FreeExRights(true);
    EXPECT_EQ(ApplyExRightsToBars(bars, 2, &pf, 1), -1);
}

TEST_F(StaticData, ExRightsAdjustmentStaysInRange)
{
    auto event = [](float bonus, float rights, float price, float dividend) {
        auto e = std::make_unique<ChuQuanData>();
        e->date = 20050610;
        e->bonus = bonus;
        e->rights = rights;
        e->rightsPrice = price;
        e->dividend = dividend;
        e->Compute();
        return e;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<std::unique_ptr<ChuQuanData>> events;
        int mode;
        int32_t close, amount;
        uint32_t volume;
    } cases[3];
    cases[0] = {"not a number keeps the bar", {}, kExRightForward, 13000, 1000, 100};
    cases[0].events.push_back(event(nan, 0, 0, 0));
    // Forty tenfold events after each other: far past 32 bits.
    cases[1] = {"compounding clamps", {}, kExRightBackward, INT32_MAX, INT32_MAX, UINT32_MAX};
    for (int i = 0; i < 40; ++i) cases[1].events.push_back(event(9, 0, 0, 0));
    // A negative factor turns the volume negative: it becomes 0.
    cases[2] = {"negative volume", {}, kExRightForward, -6500, -2000, 0};
    cases[2].events.push_back(event(-3, 0, 0, 0));
    for (Case& c : cases) {
        std::vector<ChuQuanData*> list;
        for (const auto& e : c.events) list.push_back(e.get());
        StockDay bar;
        bar.date = c.mode == kExRightForward ? 20050601 : 20050701;
        bar.open = bar.high = bar.low = bar.close = 13000;
        bar.amount = 1000;
        bar.volume = 100;
        ApplyExRights(bar, list, c.mode, 1000, nullptr);
        EXPECT_EQ(bar.close, c.close) << c.name;
        EXPECT_EQ(bar.amount, c.amount) << c.name;
        EXPECT_EQ(bar.volume, c.volume) << c.name;
    }
}

// Two events take a bar to today's prices oldest first and back to the first prices newest
// first, whatever order the list holds them in (the data dialog appends a new one at the end):
// 13.00 before a cash dividend of 0.50, then 12.50 until a bonus of 5 for 10, then 8.333.
TEST_F(StaticData, EventsApplyInTheirDatesOrderWhateverTheListsOrder)
{
    auto event = [](int32_t date, float bonus, float dividend) {
        auto e = std::make_unique<ChuQuanData>();
        e->date = date;
        e->bonus = bonus;
        e->dividend = dividend;
        e->Compute();
        return e;
    };
    const auto cash = event(20050610, 0, 0.5f);
    const auto bonus = event(20060301, 0.5f, 0);
    struct Case {
        const char* name;
        std::vector<ChuQuanData*> list;
        int mode;
        uint32_t date;
        int32_t close, adjusted;
    };
    const Case cases[] = {
        {"forward, oldest listed first", {cash.get(), bonus.get()}, kExRightForward, 20050601, 13000, 8333},
        {"forward, newest listed first", {bonus.get(), cash.get()}, kExRightForward, 20050601, 13000, 8333},
        {"forward between them", {bonus.get(), cash.get()}, kExRightForward, 20051201, 12500, 8333},
        {"backward, oldest listed first", {cash.get(), bonus.get()}, kExRightBackward, 20060302, 8333, 12999},
        {"backward, newest listed first", {bonus.get(), cash.get()}, kExRightBackward, 20060302, 8333, 12999},
        {"backward between them", {cash.get(), bonus.get()}, kExRightBackward, 20051201, 12500, 13000},
    };
    for (const Case& c : cases) {
        StockDay bar;
        bar.date = c.date;
        bar.open = bar.high = bar.low = bar.close = c.close;
        ApplyExRights(bar, c.list, c.mode, 1000, nullptr);
        EXPECT_NEAR(bar.close, c.adjusted, 1) << c.name;
        EXPECT_EQ(bar.open, bar.close) << c.name;
    }
}

TEST_F(StaticData, BrokerSeats)
{
    const std::string ini =
        "[BROKER]\r\nNUM=4\r\n[DETAIL]\r\n"
        "NC0=甲证券\r\nNE0=Alpha\r\nCS0=1000\r\nCE0=1003\r\nCO0=1010,1020\r\nTEL0=123\r\n"
        "NC1=甲证券\r\nNE1=Dup\r\nCS1=2000\r\nCE1=2000\r\n"
        "NC2=乙证券\r\nNE2=Wide\r\nCS2=3000\r\nCE2=3300\r\n"
        "NC3=丙证券\r\nNE3=Gamma\r\nCO3=4001\r\n";
    ASSERT_TRUE(plat::writeFileAtomic(box.dir() + "Setting/broker.ini", ini));
    const HKBrokerInfo* b = FindHKBroker("1002");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->seats, (std::vector<std::string>{"1000", "1001", "1002", "1003", "1010", "1020"}));
    EXPECT_EQ(FindHKBroker("Alpha"), b);
    EXPECT_EQ(FindHKBroker("甲证券"), b);
    EXPECT_EQ(b->telephone, "123");
    EXPECT_EQ(FindHKBroker("2000"), nullptr);  // a Chinese name met twice is dropped
    EXPECT_EQ(FindHKBroker("Wide"), nullptr);  // more than 200 seats
    EXPECT_NE(FindHKBroker("4001"), nullptr);
    EXPECT_EQ(LoadHKBrokers(), 2);

    ASSERT_TRUE(plat::writeFileAtomic(box.dir() + "Setting/broker.ini", "[DETAIL]\r\nNC0=x\r\n"));
    EXPECT_EQ(LoadHKBrokers(), -1);
}

TEST_F(StaticData, BrokerCountAndRangesFromOutsideAreBounded)
{
    // A huge NUM visits only the brokers present; ranges ending at the largest long end.
    const std::string ini =
        "[BROKER]\r\nNUM=2000000000\r\n[DETAIL]\r\n"
        "NC0=甲证券\r\nNE0=Edge\r\nCS0=9223372036854775804\r\nCE0=9223372036854775807\r\n"
        "nc1999999999=乙证券\r\nne1999999999=Last\r\nco1999999999=5001\r\n"
        "NC7=丙证券\r\nNE7=Span\r\nCS7=-9223372036854775808\r\nCE7=9223372036854775807\r\n"
        "NC2000000000=丁证券\r\nCO2000000000=6001\r\n"
        "NC08=戊证券\r\nCO08=7001\r\n";
    ASSERT_TRUE(plat::writeFileAtomic(box.dir() + "Setting/broker.ini", ini));
    EXPECT_EQ(LoadHKBrokers(), 2);
    const HKBrokerInfo* edge = FindHKBroker("Edge");
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->seats, (std::vector<std::string>(4, "9223")));
    const HKBrokerInfo* last = FindHKBroker("5001");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->englishName, "Last");
    EXPECT_EQ(FindHKBroker("Span"), nullptr);    // a range wider than the seat limit
    EXPECT_EQ(FindHKBroker("6001"), nullptr);    // numbered past NUM
    EXPECT_EQ(FindHKBroker("7001"), nullptr);    // "%01d" never writes a leading zero
}

TEST_F(StaticData, HongKongStaticRecords)
{
    std::string file;
    le32(file, 12344321);
    le32(file, 20051215);
    le32(file, 0);
    le32(file, 3);
    auto entry = [&](const std::string& code, int32_t offset, int32_t length) {
        instrtest::le16(file, 0x2101);
        std::string c = code;
        c.resize(6, '\0');
        file += c;
        le32(file, static_cast<uint32_t>(offset));
        le32(file, static_cast<uint32_t>(length));
    };
    const int32_t at = 16 + 3 * 16;
    entry("00001", at, 150);
    entry("00002", at + 150, 100);   // runs past the file
    entry("00003", at, 20);          // too short for a hand size
    std::string rec(150, '\0');
    const int32_t hand = 500;
    std::memcpy(&rec[124], &hand, 4);
    file += rec;
    ASSERT_TRUE(plat::writeFileAtomic(box.dir() + "Setting/hkstatic.dat", file));

    const CodeInfo a(0x2101, "00001"), b(0x2101, "00002"), c(0x2101, "00003"), d(0x2101, "00009");
    int length = 0;
    ASSERT_NE(GetHKStaticRecord(&a, &length), nullptr);
    EXPECT_EQ(length, 150);
    EXPECT_EQ(GetHKStaticRecord(&b), nullptr);
    EXPECT_EQ(GetHKStaticRecord(&d), nullptr);
    EXPECT_EQ(GetHKHandSize(&a), 500);
    EXPECT_EQ(GetHKHandSize(&c), 1);
    EXPECT_EQ(SetHKStaticEntry(&c, 2000), 1);
    EXPECT_EQ(GetHKHandSize(&c), 2000);

    // An index cut after its first entry still gives that entry.
    ReleaseHKStatic();
    std::string cut = file.substr(0, 16 + 16 + 8);
    ASSERT_TRUE(plat::writeFileAtomic(box.dir() + "Setting/hkstatic.dat", cut));
    EXPECT_EQ(GetHKStaticRecord(&a), nullptr) << "its record lies past the end";
    EXPECT_EQ(GetHKHandSize(&a), 1);
    cut = file;
    std::memcpy(&cut[12], "\x09\0\0\0", 4);  // nine entries announced, three there
    ReleaseHKStatic();
    ASSERT_TRUE(plat::writeFileAtomic(box.dir() + "Setting/hkstatic.dat", cut));
    EXPECT_NE(GetHKStaticRecord(&a), nullptr);

    ReleaseHKStatic();
    file[0] = 'x';  // not the cache magic: nothing loads
    ASSERT_TRUE(plat::writeFileAtomic(box.dir() + "Setting/hkstatic.dat", file));
    EXPECT_EQ(GetHKStaticRecord(&a), nullptr);
}

TEST_F(StaticData, ValueOverrideTexts)
{
    ASSERT_TRUE(plat::writeFileAtomic(box.dir() + "Setting/NegativeIndex.ini",
                                      "[SHOWVALUE]\r\n1100=\r\n4100=dl.ini\r\n2100=../x.ini\r\n"));
    ASSERT_TRUE(plat::writeFileAtomic(box.dir() + "Setting/1100.ini",
                                      "[INFO]\r\n600000=10049=停牌\x02" "=skip\x02" "10050=--\r\n"));
    LoadNegativeIndexList();
    std::string text = "old";
    GetNegativeIndexText("600000-10049", 0x1101, text);
    EXPECT_EQ(text, "");  // listed, not loaded yet
    EXPECT_EQ(LoadNegativeIndexMarket(0x1101, 1), 1);
    EXPECT_EQ(LoadNegativeIndexMarket(0x1102, 1), 0);  // already loaded
    GetNegativeIndexText("600000-10049", 0x1101, text);
    EXPECT_EQ(text, "停牌");
    GetNegativeIndexText("600000-10050", 0x1100, text);
    EXPECT_EQ(text, "--");
    GetNegativeIndexText("600000-", 0x1100, text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(LoadNegativeIndexMarket(0x4101, 1), 0);  // its file is missing
    EXPECT_EQ(LoadNegativeIndexMarket(0x2101, 1), 0);  // a path, not a file name
    EXPECT_EQ(LoadNegativeIndexMarket(0x5101, 1), 0);  // not listed
    GetNegativeIndexText("600000-10049", 0x5101, text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(LoadNegativeIndexMarket(0x1100, 0), 0);
    GetNegativeIndexText("600000-10049", 0x1101, text);
    EXPECT_EQ(text, "");
}

TEST_F(StaticData, MemoIndexFile)
{
    const CodeInfo key(0x1101, "600000");
    std::vector<MemoIndexRecord> records(3);
    EXPECT_EQ(ReadMemoIndexFile(&key, records), 0);
    EXPECT_TRUE(records.empty());
    std::filesystem::create_directories(box.dir() + "Memo/600000");
    ASSERT_TRUE(plat::writeFileAtomic(box.dir() + "Memo/600000/600000.idx",
                                      std::string(335, 'a') + std::string(335, 'b') + "cut"));
    EXPECT_EQ(ReadMemoIndexFile(&key, records), 2);
    EXPECT_EQ(records[1].title, std::string(MemoIndexRecord::kTitleBytes, 'b'));  // a title without terminator
    EXPECT_EQ(ReadMemoIndexFile(nullptr, records), 0);
}

} // namespace
