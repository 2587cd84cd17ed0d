// Painting a skinned 40-tab strip: the time of one paint, and that no paint loads an image.
#include "bench/QtBenchMain.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/Path.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Image.h"
#include "view/OstCoolTab.h"

namespace {

// A program folder with a label image and the key that names it.
std::string MakeSkinFolder()
{
    const auto dir = std::filesystem::temp_directory_path() / "orvex-tab-bench";
    std::filesystem::create_directories(dir / "Setting");
    std::filesystem::create_directories(dir / "Face/2/images");
    std::ofstream(dir / "Setting/AdvanceFile.cfg") << "[Tab设置]\nBlabel_top=bench_top.png\nB页签使用高级模式显示=1\n";
    plat::Bitmap bitmap = plat::Bitmap::create(640, 32);
    {
        plat::Dc dc;
        dc.selectBitmap(bitmap);
        dc.fillSolidRect(plat::Rect{0, 0, 640, 32}, plat::rgb(90, 120, 160));
    }
    plat::Image(bitmap).save((dir / "Face/2/images/bench_top.png").string());
    return dir.string() + "/";
}

void BM_TabStripPaint40(benchmark::State& state)
{
    plat::setProgramDirForTests(MakeSkinFolder());
    plat::Window parent;
    plat::CreateParams p;
    p.style = plat::WS_POPUP;
    p.rect = {0, 0, 1600, 30};
    parent.create(p);
    auto strip = CreateCoolTab(&parent, kTabStyleTop, "B");
    strip->moveWindow(plat::Rect{0, 0, 1600, 26});
    for (int i = 0; i < 40; ++i) strip->InsertItem(0, -1, "板块" + std::to_string(i));
    strip->SetCurSel(3, 1);
    const int loads = strip->GetImageLoadCount();
    QImage target(1600, 26, QImage::Format_RGB32);
    for (auto _ : state) {
        plat::Dc dc(target);
        strip->PaintTo(dc);
    }
    state.counters["images_loaded_per_paint"] =
        double(strip->GetImageLoadCount() - loads) / double(std::max<std::int64_t>(1, state.iterations()));
    strip.reset();
    parent.destroy();
    plat::setProgramDirForTests("");
}
BENCHMARK(BM_TabStripPaint40);

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
