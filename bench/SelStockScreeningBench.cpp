// Screenings over 5,000 instruments from a local store in a temp program folder, run in their
// timer slices to the end: MA(5) above 10 over 250 day bars each (it should stay under 3 s), and a
// MACD golden cross over 500 day bars each (under 1 s).
#include "QtBenchMain.h"

#include "chart/FormulaCalc.h"
#include "chart/SelStockCalculator.h"
#include "common/instruments/StockDay.h"
#include "common/instruments/StockUserInfo.h"
#include "data/store/DataFileName.h"
#include "data/store/DataFolders.h"
#include "data/store/StoreSources.h"
#include "formula/data/ExchangeRecords.h"
#include "formula/data/SingleSelCondition.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/functions/SystemFunctionTable.h"
#include "platform/base/File.h"
#include "platform/base/Path.h"
#include "platform/ui/App.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kStocks = 5000;
// The screening of one formula line against a threshold over kStocks instruments of `bars` day
// bars each.
void RunScreening(benchmark::State& state, int bars, const char* name, const char* text, const char* line,
                  const char* threshold)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "orvex-selstock-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Setting");
    plat::setProgramDirForTests(dir.string());
    ResetDataFoldersForTests();
    InitDataFolders();

    std::vector<std::unique_ptr<StockUserInfo>> table;
    std::vector<StockUserInfo*> stocks;
    std::vector<std::uint8_t> bytes(std::size_t(bars) * StockDay::kImageSize);
    for (int i = 0; i < kStocks; ++i) {
        table.push_back(std::make_unique<StockUserInfo>());
        table.back()->key = CodeInfo(0x1101, std::to_string(600000 + i));
        stocks.push_back(table.back().get());
        for (int j = 0; j < bars; ++j) {
            StockDay bar;
            bar.date = std::uint32_t((2023 + j / 336) * 10000 + (1 + j / 28 % 12) * 100 + 1 + j % 28);
            bar.open = bar.high = bar.low = bar.close = 800 + (i * 13 + j * 7) % 500;
            bar.volume = 10;
            StockDayToBytes(bar, bytes.data() + std::size_t(j) * StockDay::kImageSize);
        }
        const std::string path = MakeDataFileName(&table.back()->key, kNameDayBars, 0, "", nullptr);
        // Written past the program's lookups: each new file in a folder changed within the last
        // seconds lists it again, which would make the fixture quadratic in the instruments.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    formula::CMapVariabile formulas, variables, functions;
    formula::CMapVariabile* saved[3] = {formula::SharedFormulaMap(), formula::SharedVariableMap(),
                                        formula::SharedFunctionMap()};
    formula::CMapVariabile* functionTable = &functions;
    formula::BuildSystemFunctions(functionTable);
    formula::SetSharedMaps(&formulas, &variables, &functions);
    auto* value = new formula::CExpValue();
    auto* expression = new formula::CExpression();
    expression->SetName(name);
    expression->SetKind(formula::kKindTech);
    value->SetFormula(expression);
    formulas.Add(formula::TypedKey(name, formula::kKindTech), value);
    expression->Compile(text);

    formula::SingleSelCondition condition;
    condition.info.name = name;
    condition.info.kind = formula::kKindTech;
    condition.info.period = 6;
    condition.info.lineName = line;
    condition.info.compare.op = formula::kCompareAbove;
    condition.info.compare.first = threshold;
    formula::SelStockRequest request;
    request.options = formula::kSelSingleCondition;
    request.single = &condition;
    request.endDate = 20991231;

    for (auto _ : state) {
        std::size_t passed = 0;
        SelStockCalculator::StartScreening(0, request, stocks,
                                           [&passed](const std::vector<StockUserInfo*>& p) { passed = p.size(); });
        while (SelStockCalculator::IsRunning()) plat::App::processEvents(0);
        state.counters["passed"] = double(passed);
    }

    CFormulaCalc::ReleaseCalcData();
    formula::SetSharedMaps(saved[0], saved[1], saved[2]);
    formula::FreeVariableMap(&formulas, false);
    formula::FreeVariableMap(&functions, false);
    ResetDataFoldersForTests();
    plat::setProgramDirForTests("");
    std::filesystem::remove_all(dir);
}

void BM_SelStockScreening(benchmark::State& state) { RunScreening(state, 250, "MA5", "MA5:MA(CLOSE,5);", "MA5", "10"); }

// A MACD golden cross on the last bar, over 500 bars each (the budget is 1 s).
void BM_SelStockMacdCross(benchmark::State& state)
{
    RunScreening(state, 500, "MACDX", "DIF:=EMA(CLOSE,12)-EMA(CLOSE,26);DEA:=EMA(DIF,9);GOLD:CROSS(DIF,DEA);", "GOLD",
                 "0.5");
}

} // namespace

BENCHMARK(BM_SelStockScreening)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SelStockMacdCross)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
