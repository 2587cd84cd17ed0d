// A small local store for the screening tests: instruments with day bars from 2024-05-01,
// formulas compiled into the shared table and a finance table. The program folder is the
// test's own (a sandbox or a frame test's folder).
#pragma once

#include "chart/FormulaCalc.h"
#include "chart/objects/ChartObjectsTestSupport.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/FinanceData.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockDay.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "data/store/DataFileName.h"
#include "data/store/DataFolders.h"
#include "data/store/StoreSources.h"
#include "formula/data/SingleSelCondition.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/functions/SystemFunctionTable.h"
#include "frame/requests/FormulaRequests.h"
#include "platform/base/File.h"
#include "tests/common/instruments/InstrumentTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace screeningtest {

inline constexpr std::uint32_t kFirstDate = 20240501;
// Bar i of the fixture is dated kFirstDate + i (the month has room for 30).
inline constexpr std::uint32_t DateOf(int i) { return kFirstDate + std::uint32_t(i); }

class ScreeningStore {
public:
    void SetUp(const std::vector<std::string>& codes = {"600000", "600001", "600002"})
    {
        charttest::EnsureApp();
        instrtest::WireType shares{"A股", 0x1101, std::int16_t(codes.size()), 0};
        std::vector<instrtest::WireStock> stocks;
        for (const std::string& code : codes) stocks.push_back({"股" + code, 0x1101, code, 1000, 0});
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20240515, 0, {shares}, stocks)), nullptr);
        ResetDataFoldersForTests();
        InitDataFolders();
        saved[0] = formula::SharedFormulaMap();
        saved[1] = formula::SharedVariableMap();
        saved[2] = formula::SharedFunctionMap();
        formula::CMapVariabile* table = &functions;
        formula::BuildSystemFunctions(table);
        formula::SetSharedMaps(&formulas, &variables, &functions);
        CFormulaCalc::SetFormulaTable(&formulas);
        LoadCurFinance({});
    }
    void TearDown()
    {
        FreeFinanceMap(true);
        CFormulaCalc::SetFormulaTable(nullptr);
        CFormulaCalc::ReleaseCalcData();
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
    }
    static StockUserInfo* Stock(const std::string& code)
    {
        const CodeInfo key(0x1101, code);
        return FindStockByCodeInfo(&key, false);
    }
    // Day bars of the code from kFirstDate on: the closes as prices, each open 0.05 below its
    // close (above it where openAbove says so).
    static void WriteDays(const std::string& code, const std::vector<double>& closes,
                          const std::vector<int>& openAbove = {})
    {
        const CodeInfo key(0x1101, code);
        const double unit = GetBourseUnitOfCode(&key);
        const std::string path = MakeDataFileName(&key, kNameDayBars, 0, "", nullptr);
        ASSERT_FALSE(path.empty());
        std::vector<std::uint8_t> bytes(closes.size() * StockDay::kImageSize);
        for (std::size_t i = 0; i < closes.size(); ++i) {
            StockDay bar;
            bar.date = DateOf(int(i));
            bar.close = int(std::lround(closes[i] * unit));
            const bool above = std::find(openAbove.begin(), openAbove.end(), int(i)) != openAbove.end();
            bar.open = bar.close + int(std::lround((above ? 0.05 : -0.05) * unit));
            bar.high = std::max(bar.open, bar.close);
            bar.low = std::min(bar.open, bar.close);
            bar.volume = 10;
            StockDayToBytes(bar, bytes.data() + i * StockDay::kImageSize);
        }
        auto file = OpenDataFile(path, false);
        ASSERT_TRUE(file);
        file->write(bytes.data(), bytes.size());
    }
    // n closes from first, step apart.
    static std::vector<double> Closes(int n, double first, double step)
    {
        std::vector<double> closes;
        for (int i = 0; i < n; ++i) closes.push_back(first + step * i);
        return closes;
    }
    static void SetFinance(const std::string& code, int valueNumber, float value)
    {
        HisFinanceData* record = FinanceRecordForEdit(code);
        ASSERT_NE(record, nullptr);
        record->flag = 1;
        record->values[valueNumber - 1] = value;
    }
    static std::unique_ptr<formula::SingleSelCondition> Condition(const std::string& name, int kind,
                                                                  const std::string& line, int op,
                                                                  const std::string& first = {},
                                                                  const std::string& second = {})
    {
        auto c = std::make_unique<formula::SingleSelCondition>();
        c->info.name = name;
        c->info.kind = kind;
        c->info.period = 6;
        c->info.lineName = line;
        c->info.compare.op = std::uint8_t(op);
        c->info.compare.first = first;
        c->info.compare.second = second;
        return c;
    }

    formula::CMapVariabile formulas, variables, functions;
    formula::CMapVariabile* saved[3] = {};
};

} // namespace screeningtest
