// Reading a compressed main formula file of 3,000 formulas into its tree.
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/tree/TreeCtrlFormula.h"
#include "platform/base/Path.h"
#include "platform/ui/App.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kFormulas = 3000;

void ReadThreeThousand(benchmark::State& state)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "bench_formula_file";
    static char* argv[] = {name, nullptr};
    if (!plat::App::instance())
        new plat::App(argc, argv);
    const auto dir = std::filesystem::temp_directory_path() / "orvex-formula-file-bench";
    std::filesystem::create_directories(dir / "Setting");
    plat::setProgramDirForTests(dir.string());
    formula::CMapVariabile variables, functions;
    auto* formulas = new formula::CMapVariabile;
    formula::SetSharedMaps(formulas, &variables, &functions);
    plat::Window host;
    host.create(plat::CreateParams{});
    {
        formula::CTreeCtrlFormula tree(formula::kTreeTech);
        tree.create(plat::WS_CHILD, plat::Rect{0, 0, 100, 100}, host, 1001);
        tree.setName(formula::kTreeTech);
        for (int i = 0; i < kFormulas; ++i) {
            auto* f = new formula::CExpression;
            f->SetName("F" + std::to_string(i));
            f->SetKind(1);
            f->SetDescription("说明" + std::to_string(i));
            f->SetSourceBytes("MA(CLOSE,5);");
            auto* v = new formula::CExpValue;
            v->SetFormula(f);
            formulas->Add(formula::TypedKey(f->GetName(), 1), v);
            tree.AddItem(formula::kTreeTech, 1, "组" + std::to_string(i % 20), v, 0, 0);
        }
        tree.Save();
    }
    for (auto _ : state) {
        state.PauseTiming();
        formula::FreeVariableMap(formulas, true);
        formulas = new formula::CMapVariabile;
        formula::SetSharedMaps(formulas, &variables, &functions);
        formula::CTreeCtrlFormula tree(formula::kTreeTech);
        tree.create(plat::WS_CHILD, plat::Rect{0, 0, 100, 100}, host, 1001);
        state.ResumeTiming();
        tree.Fill(formulas, formula::kTreeTech, 1, 0);
        benchmark::DoNotOptimize(tree.getCount());
    }
    formula::SetSharedMaps(nullptr, nullptr, nullptr);
    formula::FreeVariableMap(formulas, true);
    std::filesystem::remove_all(dir);
}
BENCHMARK(ReadThreeThousand)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
