// The trading-system test's lines of one instrument over a small local store: the tested range
// by its dates, the lines by name, the answer codes and the bounds of the library's buffers.
#include "chart/FormulaCalc.h"

#include "chart/objects/ChartObjectsTestSupport.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/ExRightData.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockDay.h"
#include "data/store/DataFileName.h"
#include "data/store/DataFolders.h"
#include "data/store/StoreSources.h"
#include "formula/data/CompileDataRequests.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/functions/SystemFunctionTable.h"
#include "frame/requests/FormulaRequests.h"
#include "platform/base/File.h"
#include "tests/common/instruments/InstrumentTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

namespace formulacalctest_local {

// Eight day bars, closes 1000, 1100, ... 1700, dated across a weekend.
constexpr std::uint32_t kDates[] = {20240102, 20240103, 20240104, 20240105, 20240108, 20240109, 20240110, 20240111};

class FormulaCalcTest : public ::testing::Test {
public:
    void SetUp() override
    {
        charttest::EnsureApp();
        instrtest::WireType shares{"A股", 0x1101, 2, 0};
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20240515, 0, {shares},
                                                        {{"甲", 0x1101, "600000", 1000, 0},
                                                         {"乙", 0x1101, "600001", 1000, 0}})),
                  nullptr);
        ResetDataFoldersForTests();
        InitDataFolders();
        saved[0] = formula::SharedFormulaMap();
        saved[1] = formula::SharedVariableMap();
        saved[2] = formula::SharedFunctionMap();
        formula::CMapVariabile* table = &functions;
        formula::BuildSystemFunctions(table);
        formula::SetSharedMaps(&formulas, &variables, &functions);
        GetFormulaCalcContext().formulas = &formulas;
        Add("TRI", 1, "L1:CLOSE;L2:CLOSE*2;L3:CLOSE+1;");
        Add("TRI", 2, "L1:CLOSE;");  // the same name of another kind
        Add("NOLINES", 1, "L1:=CLOSE;");
        WriteDays();
        key = CodeInfo(0x1101, "600000");
        key.toBytes(code);
        SetUpRequestAgain();
    }
    void SetUpRequestAgain()
    {
        names[0] = "L1";
        names[1] = "L2";
        names[2] = "L3";
        buffers = formula::TExchLineBuffers();
        request = formula::TExchStockRequest();
        for (auto* line : {&values1, &values2, &values3})
            line->assign(8, formula::DoubleValue(-1.0));
        buffers.capacity = 8;
        buffers.line1 = values1.data();
        buffers.line2 = values2.data();
        buffers.line3 = values3.data();
        request.code = code;
        request.formula = expressions[0];
        request.lineName = &names[0];
        request.value1Text = &names[1];
        request.value2Text = &names[2];
        request.periodCode = 6;
        request.startDate = 20230101;
        request.endDate = 20250101;
        request.lines = &buffers;
    }
    void TearDown() override
    {
        CFormulaCalc::ReleaseCalcData();
        GetFormulaCalcContext().formulas = nullptr;
        formula::SetSharedMaps(saved[0], saved[1], saved[2]);
        formula::FreeVariableMap(&formulas, false);
        formula::FreeVariableMap(&functions, false);
        ResetDataFoldersForTests();
    }
    void Add(const std::string& name, int kind, const std::string& text)
    {
        auto* value = new formula::CExpValue();
        auto* expression = new formula::CExpression();
        expression->SetName(name);
        expression->SetKind(std::uint8_t(kind));
        value->SetFormula(expression);
        formulas.Add(formula::TypedKey(name, kind), value);
        ASSERT_EQ(expression->Compile(text), 0) << text;
        expressions.push_back(expression);
    }
    void WriteDays()
    {
        const CodeInfo k(0x1101, "600000");
        const std::string path = MakeDataFileName(&k, kNameDayBars, 0, "", nullptr);
        ASSERT_FALSE(path.empty());
        std::vector<std::uint8_t> bytes(std::size(kDates) * StockDay::kImageSize);
        for (std::size_t i = 0; i < std::size(kDates); ++i) {
            StockDay bar;
            bar.date = kDates[i];
            bar.open = bar.high = bar.low = bar.close = 1000 + 100 * int(i);
            bar.volume = 10;
            StockDayToBytes(bar, bytes.data() + i * StockDay::kImageSize);
        }
        auto file = OpenDataFile(path, false);
        ASSERT_TRUE(file);
        file->write(bytes.data(), bytes.size());
    }
    // What 0x42 answers through the program's own services.
    int Send() { return FormulaRequestServices().RunTradeTestStock(&request); }
    double Close(int i) const { return double(1000 + 100 * i) / double(GetBourseUnitOfCode(&key)); }
    // The tested bars come back as stored 40-byte records, which the library walks by that size.
    StockDay TestedBar(int i) const
    {
        return StockDayFromBytes(static_cast<const std::uint8_t*>(request.bars) + std::size_t(i) * StockDay::kImageSize);
    }
    std::uint32_t FirstTestedDate() const { return TestedBar(0).date; }

    instrtest::Sandbox box;
    formula::CMapVariabile formulas, variables, functions;
    formula::CMapVariabile* saved[3] = {};
    std::vector<formula::CExpression*> expressions;
    CodeInfo key;
    std::uint8_t code[formula::kCodeInfoSize] = {};
    std::string names[3] = {"L1", "L2", "L3"};
    std::vector<formula::DoubleValue> values1, values2, values3;
    formula::TExchLineBuffers buffers;
    formula::TExchStockRequest request;
};

TEST_F(FormulaCalcTest, TheDatesChooseTheTestedBarsAndTheirLines)
{
    const struct {
        const char* name;
        std::uint32_t start, end;
        int first, count;  // first tested bar, values copied
    } cases[] = {
        {"start before the first bar, end after the last", 20230101, 20250101, 0, 8},
        {"start on a bar", 20240104, 20250101, 2, 6},
        {"end between two bars keeps the bar after it", 20240104, 20240106, 2, 3},
        {"end on a bar", 20240102, 20240108, 0, 5},
        {"start after the end bar starts at 0", 20240110, 20240105, 0, 4},
        {"start after every bar starts at 0", 20250101, 20240103, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        request.startDate = c.start;
        request.endDate = c.end;
        buffers.count1 = buffers.count2 = buffers.count3 = -7;
        ASSERT_EQ(Send(), kExchCalcDone);
        EXPECT_EQ(FirstTestedDate(), kDates[c.first]);
        EXPECT_EQ(buffers.count1, c.count);
        EXPECT_EQ(buffers.count2, c.count);
        EXPECT_EQ(buffers.count3, c.count);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_DOUBLE_EQ(values1[std::size_t(i)].value, Close(c.first + i));
            EXPECT_DOUBLE_EQ(values2[std::size_t(i)].value, 2 * Close(c.first + i));
            EXPECT_DOUBLE_EQ(values3[std::size_t(i)].value, Close(c.first + i) + 1);
            EXPECT_EQ(values1[std::size_t(i)].handle, 0u);
            EXPECT_EQ(TestedBar(i).date, kDates[c.first + i]);
            EXPECT_EQ(TestedBar(i).close, 1000 + 100 * (c.first + i));
        }
    }
}

TEST_F(FormulaCalcTest, AForwardAdjustedTestReadsTheAdjustedBarsAndLeavesTheStoreAlone)
{
    // 10送1 on the fourth bar's day: the bars before it are lowered, the stored file is not.
    LoadExRightData({});
    auto event = std::make_unique<ChuQuanData>();
    event->date = std::int32_t(kDates[3]);
    event->bonus = 0.1f;
    event->Compute();
    FindExRightData(&key)->push_back(std::move(event));
    const std::vector<StockDay> adjusted = ReadStoredBars(key, 1, kNameDayBars, kExRightForward);
    ASSERT_EQ(adjusted.size(), std::size(kDates));
    ASSERT_LT(adjusted[0].close, 1000);
    EXPECT_EQ(adjusted[3].close, 1300);
    // Twice, and once unadjusted in between: each request starts from the stored bars.
    for (const std::int32_t exRights : {1, 0, 1}) {
        SCOPED_TRACE(exRights);
        request.exRights = exRights;
        ASSERT_EQ(Send(), kExchCalcDone);
        ASSERT_EQ(buffers.count1, 8);
        for (int i = 0; i < 8; ++i) {
            const std::int32_t close = exRights ? adjusted[std::size_t(i)].close : 1000 + 100 * i;
            EXPECT_EQ(TestedBar(i).close, close) << i;
            EXPECT_DOUBLE_EQ(values1[std::size_t(i)].value, double(close) / double(GetBourseUnitOfCode(&key))) << i;
        }
    }
    LoadExRightData({});
}

TEST_F(FormulaCalcTest, StoredRecordsAnswerAsTheirBarsDoWhateverTheFileHolds)
{
    // Day bars are read from the file's records as they are when nothing adjusts them; with an
    // ex-rights event (here dated before every bar, so the same bars) they go through the
    // program's bars: both answer alike.
    LoadExRightData({});
    const CodeInfo other(0x1101, "600001");
    std::uint8_t otherCode[formula::kCodeInfoSize] = {};
    other.toBytes(otherCode);
    const std::string path = MakeDataFileName(&other, kNameDayBars, 0, "", nullptr);
    const struct {
        const char* name;
        int bars;
        int stray;  // bytes of a cut record after the bars
        int answer;
    } cases[] = {
        {"eight bars", 8, 0, kExchCalcDone},
        {"two bars", 2, 0, kExchCalcDone},
        {"one bar", 1, 0, kExchCalcNoLine},
        {"an empty file", 0, 0, kExchCalcNoBars},
        {"a damaged file, a cut record after the bars", 8, 17, kExchCalcNoBars},
        {"a damaged file, a cut record alone", 0, 39, kExchCalcNoBars},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes(std::size_t(c.bars) * StockDay::kImageSize + std::size_t(c.stray), 0x5A);
        for (int i = 0; i < c.bars; ++i) {
            StockDay bar;
            bar.date = kDates[i];
            bar.open = 990 + 100 * i;
            bar.high = 1020 + 100 * i;
            bar.low = 980 + 100 * i;
            bar.close = 1000 + 100 * i;
            bar.volume = 10 + std::uint32_t(i);
            bar.amount = 500 + i;
            StockDayToBytes(bar, bytes.data() + std::size_t(i) * StockDay::kImageSize);
        }
        {
            std::filesystem::remove(path);
            auto file = OpenDataFile(path, false);
            ASSERT_TRUE(file);
            if (!bytes.empty()) file->write(bytes.data(), bytes.size());
        }
        const bool whole = c.stray == 0;
        const int stored = whole ? c.bars : 0;
        for (const int mode : {0, 1, 2}) {
            const std::int32_t exRights = mode == 0 ? 0 : 1;
            SCOPED_TRACE(mode == 0 ? "unadjusted" : mode == 1 ? "adjusted, no events" : "adjusted by an earlier event");
            FindExRightData(&other)->clear();
            if (mode == 2) {
                auto event = std::make_unique<ChuQuanData>();
                event->date = 20230103;
                event->bonus = 0.1f;
                event->Compute();
                FindExRightData(&other)->push_back(std::move(event));
            }
            SetUpRequestAgain();
            request.code = otherCode;
            request.exRights = exRights;
            buffers.count1 = buffers.count2 = buffers.count3 = -7;
            ASSERT_EQ(Send(), c.answer);
            if (c.answer == kExchCalcDone) {
                EXPECT_EQ(buffers.count1, stored);
                EXPECT_EQ(buffers.count3, stored);
                for (int i = 0; i < stored; ++i) {
                    EXPECT_EQ(TestedBar(i).date, kDates[i]) << i;
                    EXPECT_EQ(TestedBar(i).high, 1020 + 100 * i) << i;
                    EXPECT_EQ(TestedBar(i).low, 980 + 100 * i) << i;
                    EXPECT_EQ(TestedBar(i).close, 1000 + 100 * i) << i;
                    EXPECT_DOUBLE_EQ(values1[std::size_t(i)].value, Close(i)) << i;
                    EXPECT_DOUBLE_EQ(values3[std::size_t(i)].value, Close(i) + 1) << i;
                }
            }
            // A screening's load: every bar up to the end date, and those bars asked for later.
            for (const std::uint32_t end : {0u, kDates[1], 20231231u}) {
                const int count = CFormulaCalc::LoadStockBars(other, 6, exRights != 0, end);
                const int expected = end == 0 ? stored : end == kDates[1] ? std::min(stored, 2) : 0;
                ASSERT_EQ(count, expected) << end;
                const std::vector<StockDay>& bars = CFormulaCalc::GetLastBars();
                ASSERT_EQ(int(bars.size()), expected) << end;
                for (int i = 0; i < expected; ++i) {
                    EXPECT_EQ(bars[std::size_t(i)].date, kDates[i]) << end << " " << i;
                    EXPECT_EQ(bars[std::size_t(i)].open, 990 + 100 * i) << end << " " << i;
                    EXPECT_EQ(bars[std::size_t(i)].amount, 500 + i) << end << " " << i;
                    EXPECT_EQ(bars[std::size_t(i)].volume, 10u + std::uint32_t(i)) << end << " " << i;
                }
            }
        }
    }
    LoadExRightData({});
}

// A test's requests look each store folder up once; what they read is still the file named
// now: a folder removed between two requests gives no bars, and one made again with new bars
// gives those.
TEST_F(FormulaCalcTest, EachRequestReadsTheFileThereNowThoughItsFolderWasLookedUpBefore)
{
    ASSERT_EQ(Send(), kExchCalcDone);
    ASSERT_EQ(buffers.count1, int(std::size(kDates)));
    const std::string path = MakeDataFileName(&key, kNameDayBars, 0, "", nullptr);
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::filesystem::remove_all(folder);
    SetUpRequestAgain();
    EXPECT_EQ(Send(), kExchCalcNoBars);

    // Written again by the store, with three bars of other closes.
    std::filesystem::create_directories(folder);
    std::vector<std::uint8_t> bytes(3 * StockDay::kImageSize);
    for (int i = 0; i < 3; ++i) {
        StockDay bar;
        bar.date = kDates[i];
        bar.open = bar.high = bar.low = bar.close = 5000 + 100 * i;
        StockDayToBytes(bar, bytes.data() + std::size_t(i) * StockDay::kImageSize);
    }
    {
        auto file = OpenDataFile(path, false);
        ASSERT_TRUE(file);
        file->write(bytes.data(), bytes.size());
    }
    SetUpRequestAgain();
    ASSERT_EQ(Send(), kExchCalcDone);
    ASSERT_EQ(buffers.count1, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(TestedBar(i).close, 5000 + 100 * i) << i;
        EXPECT_DOUBLE_EQ(values1[std::size_t(i)].value, double(5000 + 100 * i) / double(GetBourseUnitOfCode(&key))) << i;
    }
}

// A run's host data opens each file's folder once and its files by name there: the bars loaded
// are the file's as by its path, the folder shared among the codes in it.
TEST_F(FormulaCalcTest, HostDataWithTheRunsFoldersLoadsWhatThePathLoads)
{
    const CodeInfo none(0x1101, "600001");  // no file stored
    StoredFolders folders;
    const std::vector<std::uint16_t> day = {0x10};
    const StockBarsHostData byFolder = CFormulaCalc::TakeHostData(key, day, &folders);
    const StockBarsHostData byPath = CFormulaCalc::TakeHostData(key, day);
    const StockBarsHostData missing = CFormulaCalc::TakeHostData(none, day, &folders);
    ASSERT_EQ(byFolder.files.size(), 1u);
    ASSERT_NE(byFolder.files[0].folder, nullptr);
    EXPECT_EQ(byPath.files[0].folder, nullptr);
    EXPECT_EQ(missing.files[0].folder, byFolder.files[0].folder);
    EXPECT_EQ(byFolder.files[0].folder->path() + byFolder.files[0].path, byPath.files[0].path);
    EXPECT_EQ(byFolder.files[0].path, "600000.day");
    std::size_t nameAt = 0;
    EXPECT_EQ(folders.Of("600000.day", nameAt), nullptr);  // no folder named
    EXPECT_EQ(folders.Of(byPath.files[0].path + "-none/x.day", nameAt), nullptr);
    EXPECT_EQ(folders.Of(byPath.files[0].path + "-none/y.day", nameAt), nullptr);
    // A data root ending in a doubled separator: its files share one folder, opened once.
    const std::string doubled = byPath.files[0].path.substr(0, byPath.files[0].path.rfind('/') + 1) + "/";
    const plat::Folder* first = folders.Of(doubled + "600000.day", nameAt);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(nameAt, doubled.size());
    for (const char* name : {"600000.day", "600001.day", "000001.day"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(folders.Of(doubled + name, nameAt), first);
    }
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(plat::File::readWhole(*first, "600000.day", bytes, 1 << 20));
    std::vector<std::uint8_t> byItsPath;
    ASSERT_TRUE(plat::File::readWhole(byPath.files[0].path, byItsPath, 1 << 20));
    EXPECT_EQ(bytes, byItsPath);
    const struct {
        const char* name;
        const StockBarsHostData* host;
        int bars;
    } cases[] = {{"by folder", &byFolder, 8}, {"by path", &byPath, 8}, {"missing", &missing, 0}, {"again", &byFolder, 8}};
    // The host data goes with this test, whatever stops it.
    const std::unique_ptr<void, void (*)(void*)> used(&folders, [](void*) { CFormulaCalc::UseHostData(nullptr); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFormulaCalc::UseHostData(c.host);
        ASSERT_EQ(CFormulaCalc::LoadStockBars(c.host->code, 6, false, 0), c.bars);
        const std::vector<StockDay>& bars = CFormulaCalc::GetLastBars();
        ASSERT_EQ(int(bars.size()), c.bars);
        for (int i = 0; i < c.bars; ++i) {
            EXPECT_EQ(bars[std::size_t(i)].date, kDates[i]) << i;
            EXPECT_EQ(bars[std::size_t(i)].close, 1000 + 100 * i) << i;
        }
    }
}

TEST_F(FormulaCalcTest, LinesAreFoundByNameOrTakeTheLastVariable)
{
    // An empty first name takes the formula's last variable; names that are no variable of
    // the formula leave their counts alone.
    names[0].clear();
    names[1] = "NONE";
    names[2] = "close";  // a system function, not one of the formula's own
    buffers.count2 = buffers.count3 = -7;
    ASSERT_EQ(Send(), kExchCalcDone);
    EXPECT_EQ(buffers.count1, 8);
    EXPECT_DOUBLE_EQ(values1[7].value, Close(7) + 1);
    EXPECT_EQ(buffers.count2, -7);
    EXPECT_EQ(buffers.count3, -7);
    // Lower-case names are the formula's upper-case ones.
    names[0] = "l2";
    ASSERT_EQ(Send(), kExchCalcDone);
    EXPECT_DOUBLE_EQ(values1[0].value, 2 * Close(0));
}

TEST_F(FormulaCalcTest, EveryLineHasItsValueAtEachBarBeItANumberASeriesOrOnlyItsLaterBars)
{
    Add("MIX", 1, "K:5;S:CLOSE*2;R:REF(CLOSE,3);D:K+R;E:=K;");
    request.formula = expressions.back();
    const struct {
        const char* line;
        std::function<double(int)> value;
    } cases[] = {
        {"K", [](int) { return 5.0; }},
        {"S", [this](int i) { return 2 * Close(i); }},
        {"R", [this](int i) { return i < 3 ? formula::kNoValue : Close(i - 3); }},
        {"D", [this](int i) { return i < 3 ? formula::kNoValue : 5 + Close(i - 3); }},
        // A variable that is no output line is still a line of the request.
        {"E", [](int) { return 5.0; }},
    };
    for (const auto& c : cases) {
        names[0] = c.line;
        names[1] = names[2] = "";
        for (auto& v : values1) v = formula::DoubleValue(-1.0);
        ASSERT_EQ(Send(), kExchCalcDone) << c.line;
        ASSERT_EQ(buffers.count1, 8) << c.line;
        for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(values1[std::size_t(i)].value, c.value(i)) << c.line << " bar " << i;
    }
}

TEST_F(FormulaCalcTest, AFormulaKeptAsItsSourceIsCompiledOnFirstUse)
{
    // The shipped formulas come as sources: one that no chart has shown yet is compiled by the
    // calculation that needs it, and one whose source has an error answers 103.
    const struct {
        const char* name;
        const char* source;
        int answer;
    } cases[] = {
        {"SRC", "L1:CLOSE;L2:CLOSE*2;L3:CLOSE+1;", kExchCalcDone},
        {"BAD", "L1:CLOSE+;", kExchCalcNoLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* value = new formula::CExpValue();
        auto* expression = new formula::CExpression();
        expression->SetName(c.name);
        expression->SetKind(1);
        expression->SetSourceBytes(std::string(c.source) + std::string(2, '\0'));
        value->SetFormula(expression);
        formulas.Add(formula::TypedKey(c.name, 1), value);
        ASSERT_FALSE(expression->IsCompiled());
        request.formula = expression;
        buffers.count1 = -7;
        EXPECT_EQ(Send(), c.answer);
        if (c.answer != kExchCalcDone) continue;
        EXPECT_EQ(buffers.count1, 8);
        EXPECT_DOUBLE_EQ(values1[7].value, Close(7));
        EXPECT_DOUBLE_EQ(values3[0].value, Close(0) + 1);
    }
}

TEST_F(FormulaCalcTest, EveryFailureHasItsAnswer)
{
    formula::CExpression otherKind;
    otherKind.SetName("TRI");
    otherKind.SetKind(4);
    formula::CExpression unknown;
    unknown.SetName("NOSUCH");
    unknown.SetKind(1);
    const CodeInfo empty(0x1101, "600001");
    std::uint8_t emptyCode[formula::kCodeInfoSize] = {};
    empty.toBytes(emptyCode);
    const struct {
        const char* name;
        std::function<void(FormulaCalcTest&)> change;
        int answer;
    } cases[] = {
        {"no bars of the code", [&](FormulaCalcTest& t) { t.request.code = emptyCode; }, kExchCalcNoBars},
        {"end on the first bar", [](FormulaCalcTest& t) { t.request.endDate = 20240102; }, kExchCalcNoBars},
        {"end before the first bar", [](FormulaCalcTest& t) { t.request.endDate = 20231231; }, kExchCalcNoBars},
        {"unknown period", [](FormulaCalcTest& t) { t.request.periodCode = 15; }, kExchCalcBadRequest},
        {"no code", [](FormulaCalcTest& t) { t.request.code = nullptr; }, kExchCalcBadRequest},
        {"the name under another kind", [&](FormulaCalcTest& t) { t.request.formula = &otherKind; },
         kExchCalcNoLine},
        {"an unknown formula", [&](FormulaCalcTest& t) { t.request.formula = &unknown; }, kExchCalcNoLine},
        {"a formula without output lines", [](FormulaCalcTest& t) { t.request.formula = t.expressions[2]; },
         kExchCalcNoLine},
        {"no line of the first name", [](FormulaCalcTest& t) { t.names[0] = "NONE"; }, kExchCalcNoLine},
        {"more values than the buffers hold", [](FormulaCalcTest& t) { t.buffers.capacity = 5; }, kExchCalcNoBuffer},
        {"no buffers of the library", [](FormulaCalcTest& t) { t.request.lines = nullptr; }, kExchCalcNoBuffer},
        {"a missing second buffer", [](FormulaCalcTest& t) { t.buffers.line2 = nullptr; }, kExchCalcNoBuffer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpRequestAgain();
        c.change(*this);
        buffers.count1 = -7;
        EXPECT_EQ(Send(), c.answer);
        if (c.answer != kExchCalcDone && c.answer != kExchCalcNoBuffer) {
            EXPECT_EQ(buffers.count1, -7);
        }
    }
    // Refused copies never write past the capacity.
    SetUpRequestAgain();
    buffers.capacity = 5;
    values1.assign(8, formula::DoubleValue(-1.0));
    EXPECT_EQ(Send(), kExchCalcNoBuffer);
    EXPECT_DOUBLE_EQ(values1[5].value, -1.0);
    EXPECT_EQ(FormulaRequestServices().RunTradeTestStock(nullptr), kExchCalcBadRequest);
}

TEST(FormulaCalcBars, StartAndEndSearchTheSortedDates)
{
    std::vector<StockDay> bars(3);
    bars[0].date = 10;
    bars[1].date = 20;
    bars[2].date = 0x90000000u;  // minute dates pass 2^31
    const struct {
        std::uint32_t date;
        int start, end;
    } cases[] = {{5, 0, 0}, {10, 0, 0}, {15, 1, 1}, {20, 1, 1}, {0x80000000u, 2, 2}, {0x90000001u, -1, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(CFormulaCalc::FindStartBar(c.date, bars.data(), 3), c.start) << c.date;
        EXPECT_EQ(CFormulaCalc::FindEndBar(c.date, bars.data(), 3), c.end) << c.date;
    }
    EXPECT_EQ(CFormulaCalc::FindStartBar(1, nullptr, 0), -1);
    EXPECT_EQ(CFormulaCalc::FindEndBar(1, bars.data(), 0), -1);
}

} // namespace formulacalctest_local

// A screening's workers each calculate in a state of their own: the formula table one thread
// sets and the bars it loaded are not another's.
TEST(FormulaCalcThreads, EachThreadHasItsOwnTableAndLoadedBars)
{
    formula::CMapVariabile mine, theirs;
    CFormulaCalc::SetFormulaTable(&mine);
    const std::vector<StockDay>* mineBars = &CFormulaCalc::GetLastBars();
    formula::CMapVariabile* seen = &mine;
    const std::vector<StockDay>* theirBars = nullptr;
    std::thread other([&] {
        seen = CFormulaCalc::GetFormulaTable();
        CFormulaCalc::SetFormulaTable(&theirs);
        theirBars = &CFormulaCalc::GetLastBars();
        CFormulaCalc::SetFormulaTable(nullptr);
    });
    other.join();
    EXPECT_EQ(seen, nullptr);
    EXPECT_NE(theirBars, mineBars);
    EXPECT_EQ(CFormulaCalc::GetFormulaTable(), &mine);
    CFormulaCalc::SetFormulaTable(nullptr);
}
