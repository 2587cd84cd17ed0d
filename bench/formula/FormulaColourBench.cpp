// One character typed into the middle line of a formula source of 5,000 and of 50 lines (no
// block comments, which would colour the whole text anew): the
// colouring pass covers only the touched line, so both cost about the same.
#include "bench/QtBenchMain.h"
#include "formula/editor/ScriptEditViewFormula.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"

#include <string>

namespace {

void TypeIntoMiddleLine(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    plat::Window host;
    host.create(plat::CreateParams{});
    host.moveWindow(0, 0, 600, 400);
    formula::CScriptEditViewFormula view;
    view.Create(host, plat::Rect{0, 0, 580, 380}, 1026, plat::WS_CHILD | plat::WS_VISIBLE);
    view.AddKeywords(" MA EMA CROSS REF ");
    std::string source;
    for (int i = 0; i < lines; ++i)
        source += "X" + std::to_string(i) + ":=MA(CLOSE,5)+REF(C,1); // line\n";
    view.setText(source);
    const int at = view.lineIndex(lines / 2) + 3;
    for (auto _ : state) {
        view.setSel(at, at);
        view.send(plat::WM_CHAR, 'a', 1);
        state.PauseTiming();
        view.setSel(at, at + 1);
        view.replaceSel(std::string());
        state.ResumeTiming();
    }
}
BENCHMARK(TypeIntoMiddleLine)->Arg(50)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
