// What the intraday page tests share: markets built byte by byte, a frame that lists the page's
// codes, a view with a current-code kind, answers laid out from the answer tables and the
// grace-period timer on a simulated clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/KtControlApp.h"
#include "chart/PainterTestSupport.h"
#include "chart/intraday/CutStockTrend.h"
#include "chart/objects/ChartObjectsTestSupport.h"
#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/functions/SystemFunctionTable.h"
#include "frame/provider/KtBaseMainFrame.h"

namespace intradaytest {

// The frame lists the codes of its pages for the push registrations.
class TrendFrame : public CKtBaseMainFrame {
public:
    int BuildPageCodes(std::vector<StockUserInfo*>* codes, int, PagePacketList*, std::vector<std::uint16_t>*) override
    {
        if (codes)
            codes->insert(codes->end(), pageCodes.begin(), pageCodes.end());
        return int(pageCodes.size());
    }
    std::vector<StockUserInfo*> pageCodes;
};

class TrendView : public charttest::RecordingView {
public:
    bool IsPageActive() override { return active; }
    void SetKind(int kind) { m_currentCode.second = kind; }
    bool active = false;
};

// The grace-period timer: the test ends the grace period itself.
class TrendBatchTimers : public KtBatchTimers {
public:
    TrendBatchTimers() { SetKtBatchTimers(this); }
    // A batch left waiting goes out now, so it is not sent beside the next test's first one.
    ~TrendBatchTimers() override
    {
        Fire();
        SetKtBatchTimers(nullptr);
    }
    bool Start(plat::WindowId window, std::uint32_t id, std::uint32_t) override
    {
        armed[id] = window;
        return true;
    }
    void Stop(plat::WindowId, std::uint32_t id) override { armed.erase(id); }
    void Fire()
    {
        const auto pending = armed;
        armed.clear();
        for (const auto& [id, window] : pending)
            BatchTimerProc(window, id);
    }
    std::map<std::uint32_t, plat::WindowId> armed;
};

inline void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v)
{
    b.at(at) = std::uint8_t(v);
    b.at(at + 1) = std::uint8_t(v >> 8);
}

inline void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.at(at + std::size_t(i)) = std::uint8_t(v >> (8 * i));
}

// The sub-requests of a combined request: its count at 16, its length table from 18.
inline std::vector<std::vector<std::uint8_t>> SubRequests(const std::vector<std::uint8_t>& packet)
{
    std::vector<std::vector<std::uint8_t>> out;
    if (packet.size() < 18 || charttest::U16At(packet, 0) != 0x8FFE)
        return out;
    const int n = charttest::U16At(packet, 16);
    std::size_t at = 18 + 2 * std::size_t(n);
    for (int i = 0; i < n; ++i) {
        const std::size_t len = charttest::U16At(packet, 18 + 2 * std::size_t(i));
        if (at + len > packet.size())
            break;
        out.emplace_back(packet.begin() + std::ptrdiff_t(at), packet.begin() + std::ptrdiff_t(at + len));
        at += len;
    }
    return out;
}

// Formula tables of the test's own, with the system functions, shared while it lives; the
// program's tables come back after.
class FormulaTablesScope {
public:
    FormulaTablesScope()
        : saved{formula::SharedFormulaMap(), formula::SharedVariableMap(), formula::SharedFunctionMap()}
    {
        formula::CMapVariabile* table = &functions;
        formula::BuildSystemFunctions(table);
        formula::SetSharedMaps(&formulas, &variables, &functions);
    }
    ~FormulaTablesScope()
    {
        formula::SetSharedMaps(saved[0], saved[1], saved[2]);
        formula::FreeVariableMap(&functions, false);
    }
    FormulaTablesScope(const FormulaTablesScope&) = delete;
    FormulaTablesScope& operator=(const FormulaTablesScope&) = delete;

private:
    formula::CMapVariabile formulas, variables, functions;
    formula::CMapVariabile* const saved[3];
};

// A compiled formula of kind 1 (nullptr when the text does not compile).
inline std::unique_ptr<formula::CExpression> CompiledFormula(const char* name, const char* text)
{
    auto expression = std::make_unique<formula::CExpression>();
    expression->SetName(name);
    expression->SetKind(1);
    if (expression->Compile(text) != 0)
        return nullptr;
    return expression;
}

struct Quote {
    std::int32_t open = 0, high = 0, low = 0, latest = 0;
    std::uint32_t volume = 0;
    std::uint32_t reference = 0;
};

struct Item {
    std::int32_t price = 0;
    std::uint32_t total = 0;
};

// An answer header: type, the current serial, the owner and the code.
inline std::vector<std::uint8_t> AnswerHead(std::size_t size, std::uint16_t type, std::uint32_t owner,
                                            const CodeInfo& code)
{
    std::vector<std::uint8_t> b(size, 0);
    Put16(b, 0, type);
    b[2] = NextRequestSerial(0);
    Put32(b, 4, owner);
    code.toBytes(b.data() + 8);
    return b;
}

inline void PutQuote(std::vector<std::uint8_t>& b, std::size_t at, const Quote& q)
{
    Put32(b, at, std::uint32_t(q.open));
    Put32(b, at + 4, std::uint32_t(q.high));
    Put32(b, at + 8, std::uint32_t(q.low));
    Put32(b, at + 12, std::uint32_t(q.latest));
    Put32(b, at + 16, q.volume);
    Put32(b, at + 40, q.reference);
}

// A trend answer (0x0301, 0x0E06, 0x0302): n at 16, other block at 20, quote at 44, items from
// 156 behind `surplus` bytes; `claimed` overrides the count.
inline std::vector<std::uint8_t> TrendAnswer(std::uint16_t type, std::uint32_t owner, const CodeInfo& code,
                                             const Quote& q, const std::vector<Item>& items, std::int32_t date,
                                             std::size_t surplus = 0, int claimed = -1)
{
    std::vector<std::uint8_t> b = AnswerHead(156 + surplus + 8 * items.size(), type, owner, code);
    Put16(b, 16, std::uint16_t(claimed >= 0 ? claimed : int(items.size())));
    Put32(b, 20, std::uint32_t(date));
    PutQuote(b, 44, q);
    for (std::size_t i = 0; i < surplus; ++i)
        b[156 + i] = 0xEE;
    for (std::size_t i = 0; i < items.size(); ++i) {
        Put32(b, 156 + surplus + 8 * i, std::uint32_t(items[i].price));
        Put32(b, 156 + surplus + 8 * i + 4, items[i].total);
    }
    return b;
}

// A tick answer (0x0305): tick t at minute t / 4, second 15 x (t mod 4), price 10000 + t.
inline std::vector<std::uint8_t> TickAnswer(std::uint32_t owner, const CodeInfo& code, int ticks)
{
    std::vector<std::uint8_t> b = AnswerHead(156 + 24 * std::size_t(ticks), 0x0305, owner, code);
    Put32(b, 152, std::uint32_t(ticks));
    for (int t = 0; t < ticks; ++t) {
        const std::size_t at = 156 + 24 * std::size_t(t);
        Put16(b, at, std::uint16_t(t / 4));
        b[at + 3] = std::uint8_t(15 * (t % 4));
        Put32(b, at + 4, std::uint32_t(10000 + t));
        Put32(b, at + 8, std::uint32_t(100 * (t + 1)));
    }
    return b;
}

inline void Deliver(CCutStockTrend& page, const std::vector<std::uint8_t>& bytes, CKtView* view)
{
    CommEventRecord record;
    record.size = 36;
    record.event = 2;
    record.word4 = 4;
    record.total = int(bytes.size());
    record.received = int(bytes.size());
    record.data = bytes.data();
    page.OnReceiveData(&record, view);
}

// The markets of the tests: Shanghai with its composite index and two shares, Shenzhen, Hong
// Kong and a futures exchange whose types have the day lengths the tables look at.
class IntradayFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        paintertest::Settings();
        app.SetProfileFile(box.dir() + "Brannock.ini");
        using instrtest::WireMarket;
        ASSERT_NE(instrtest::Load(WireMarket("上海", 0x1100, kDate, 1,
                                             {{"指数", 0x1100, 1, 0, 1000}, {"A股", 0x1101, 2, 1, 1000}},
                                             {{"上证指数", 0x1100, "1A0001", 3000000, 0},
                                              {"浦发银行", 0x1101, "600000", 10000, 0},
                                              {"白云机场", 0x1101, "600004", 8000, 2400}})),
                  nullptr);
        ASSERT_NE(instrtest::Load(WireMarket("香港", 0x2100, kDate, 1, {{"主板", 0x2101, 1, 0, 1000}},
                                             {{"汇丰控股", 0x2101, "00005", 60000, 0}})),
                  nullptr);
        std::vector<instrtest::WireType> types;
        const std::int16_t minutes[] = {239, 0, 1440, 210, 175, 225, 270, 240};
        for (int i = 0; i < 8; ++i) {
            instrtest::WireType t{"期货", std::uint16_t(0x4100 + i), 1, std::int16_t(i), 1000, minutes[i]};
            if (minutes[i] == 1440)
                t.periods = {{0, 1440}};
            types.push_back(t);
        }
        std::vector<instrtest::WireStock> futures;
        for (int i = 0; i < 8; ++i)
            futures.push_back({"合约", std::uint16_t(0x4100 + i), "IF0" + std::to_string(i), 3000, 0});
        ASSERT_NE(instrtest::Load(WireMarket("期货", 0x4100, kDate, 1, types, futures)), nullptr);
        frame = std::make_unique<TrendFrame>();
        view.SetKind(kTrendSubNone);
    }
    StockUserInfo* Stock(std::uint16_t market, const char* code)
    {
        const CodeInfo key(market, code);
        return FindStockInfo(&key);
    }
    std::unique_ptr<CCutStockTrend> MakePage(StockUserInfo* stock, std::uint32_t style = 0x3000)
    {
        return std::make_unique<CCutStockTrend>(plat::Rect{0, 0, 400, 300}, &view, stock, int(style));
    }

    static constexpr std::int32_t kDate = 20240105;
    instrtest::Sandbox box;
    CKtControlApp app;
    TrendView view;
    std::unique_ptr<TrendFrame> frame;
};

} // namespace intradaytest
