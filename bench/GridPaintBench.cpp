// Quote updates into a large grid against one full repaint: an update redraws one cell into the
// back buffer, so its cost must not grow with the number of rows.
#include "bench/QtBenchMain.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "controls/grid/KtGridCtrl.h"
#include "platform/paint/Dc.h"
#include "platform/ui/App.h"
#include "controls/grid/ColumnDictionary.h"
#include "controls/grid/TableColume.h"

namespace {

constexpr int kColumns = 30;
constexpr int kUpdates = 1000;
constexpr std::uint32_t kRedrawNow = 0x4;

class BenchGrid : public CKtGridCtrl {
public:
    int InsertColumnById(std::uint16_t id, int index) override
    {
        m_records.insert(m_records.begin() + index, std::make_unique<qzTableColume>(id));
        SetCellData(0, index, reinterpret_cast<std::uintptr_t>(m_records[index].get()));
        return 1;
    }
    void Paint(plat::Dc& dc) { OnDraw(dc); }

private:
    std::vector<std::unique_ptr<qzTableColume>> m_records;
};

class Host : public plat::Window {
public:
    Host()
    {
        plat::CreateParams p;
        p.className = "GridBenchHost";
        p.style = plat::WS_OVERLAPPED | plat::WS_VISIBLE;
        p.rect = {0, 0, 1000, 700};
        create(p);
    }
};

struct Grid {
    explicit Grid(int rows)
    {
        grid.Create({0, 0, 1000, 700}, &host, 7);
        grid.SetRowCount(rows + 1);
        grid.SetFixedRowCount(1);
        for (int c = 0; c < kColumns; ++c) grid.InsertColumn(static_cast<std::uint16_t>(20001 + c), -1, false);
        grid.SetFixedColumnCount(1);
        for (int r = 1; r <= rows; ++r)
            for (int c = 0; c < kColumns; ++c) grid.SetItemText(r, c, "+12.34");
    }
    Host host;
    BenchGrid grid;
};

void BM_ImmediateCellUpdates(benchmark::State& state)
{
    Grid g(static_cast<int>(state.range(0)));
    const int visible = std::max(1, g.grid.GetVisibleNonFixedCellRange().maxRow);
    for (auto _ : state) {
        for (int i = 0; i < kUpdates; ++i)
            g.grid.SetItemText(1 + i % visible, 1 + i % (kColumns - 1), (i & 1) ? "+1.25" : "-1.25", kRedrawNow);
    }
    state.SetItemsProcessed(state.iterations() * kUpdates);
}

void BM_FullPaint(benchmark::State& state)
{
    Grid g(static_cast<int>(state.range(0)));
    auto dc = g.grid.getDc();
    for (auto _ : state) g.grid.Paint(dc->dc());
}

BENCHMARK(BM_ImmediateCellUpdates)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullPaint)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
