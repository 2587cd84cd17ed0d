// A screening of MA(5) above 10 over 5,000 instruments of 250 day bars each from a local store in
// a temp program folder, run in its timer slices to the end (it should stay under 3 s).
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
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kStocks = 5000;
constexpr int kBars = 250;

void BM_SelStockScreening(benchmark::State& state)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "orvex-selstock-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Setting");
    plat::setProgramDirForTests(dir.string());
    ResetDataFoldersForTests();
    InitDataFolders();

    std::vector<std::unique_ptr<StockUserInfo>> table;
    std::vector<StockUserInfo*> stocks;
    std::vector<std::uint8_t> bytes(std::size_t(kBars) * StockDay::kImageSize);
    for (int i = 0; i < kStocks; ++i) {
        table.push_back(std::make_unique<StockUserInfo>());
        table.back()->key = CodeInfo(0x1101, std::to_string(600000 + i));
        stocks.push_back(table.back().get());
        for (int j = 0; j < kBars; ++j) {
            StockDay bar;
            bar.date = std::uint32_t(20230101 + (j / 28) * 100 + j % 28);
            bar.open = bar.high = bar.low = bar.close = 800 + (i * 13 + j * 7) % 500;
            bar.volume = 10;
            StockDayToBytes(bar, bytes.data() + std::size_t(j) * StockDay::kImageSize);
        }
        const std::string path = MakeDataFileName(&table.back()->key, kNameDayBars, 0, "", nullptr);
        if (auto file = OpenDataFile(path, false)) file->write(bytes.data(), bytes.size());
    }

    formula::CMapVariabile formulas, variables, functions;
    formula::CMapVariabile* saved[3] = {formula::SharedFormulaMap(), formula::SharedVariableMap(),
                                        formula::SharedFunctionMap()};
    formula::CMapVariabile* functionTable = &functions;
    formula::BuildSystemFunctions(functionTable);
    formula::SetSharedMaps(&formulas, &variables, &functions);
    auto* value = new formula::CExpValue();
    auto* expression = new formula::CExpression();
    expression->SetName("MA5");
    expression->SetKind(formula::kKindTech);
    value->SetFormula(expression);
    formulas.Add(formula::TypedKey("MA5", formula::kKindTech), value);
    expression->Compile("MA5:MA(CLOSE,5);");

    formula::SingleSelCondition condition;
    condition.info.name = "MA5";
    condition.info.kind = formula::kKindTech;
    condition.info.period = 6;
    condition.info.lineName = "MA5";
    condition.info.compare.op = formula::kCompareAbove;
    condition.info.compare.first = "10";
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

} // namespace

BENCHMARK(BM_SelStockScreening)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
