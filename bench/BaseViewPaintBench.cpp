// Repaint of a 1920 x 1080 view with 50 chart objects: the full path through the memory bitmap
// against a paint outside the drawing area, which only copies the bitmap back.
#include "bench/QtBenchMain.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <memory>
#include <vector>

#include "chart/objects/KtDrawObj.h"
#include "platform/paint/Dc.h"
#include "view/core/KtBaseView.h"

namespace {

constexpr int kBenchObjects = 50;

class BenchObject : public CKtDrawObj {
public:
    explicit BenchObject(plat::Rect rc)
        : CKtDrawObj(rc)
    {
    }
    void Draw(plat::Dc* dc, const plat::Rect*) override
    {
        dc->fillRect(m_rect, plat::Brush::solid(plat::rgb(200, 30, 40)));
        dc->moveTo(m_rect.left, m_rect.top);
        dc->lineTo(m_rect.right, m_rect.bottom);
    }
};

struct BenchViewSetup {
    CKtBaseView view;
    std::vector<std::unique_ptr<BenchObject>> objects;
    BenchViewSetup()
    {
        plat::CreateParams p;
        p.style = plat::WS_POPUP | plat::WS_VISIBLE;
        p.rect = {0, 0, 1920, 1080};
        view.create(p);
        view.onInitialUpdate();
        for (int i = 0; i < kBenchObjects; ++i) {
            const int x = (i % 10) * 190, y = (i / 10) * 200;
            objects.push_back(std::make_unique<BenchObject>(plat::Rect{x, y, x + 150, y + 150}));
            view.AddDrawObject(objects.back().get());
        }
    }
    ~BenchViewSetup() { view.destroy(); }
};

void BM_BaseViewFullRepaint(benchmark::State& state)
{
    BenchViewSetup s;
    QImage target(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        plat::Dc dc(target);
        s.view.onPrepareDc(dc, nullptr);
        s.view.onDraw(dc);
    }
}
BENCHMARK(BM_BaseViewFullRepaint);

void BM_BaseViewBitmapOnlyRepaint(benchmark::State& state)
{
    BenchViewSetup s;
    QImage target(1920, 1080, QImage::Format_RGB32);
    {
        plat::Dc dc(target);
        s.view.onPrepareDc(dc, nullptr);
        s.view.onDraw(dc);
    }
    for (auto _ : state) {
        plat::Dc dc(target);
        s.view.onPrepareDc(dc, nullptr);
        dc.intersectClipRect(plat::Rect{-200, -200, -100, -100});
        s.view.onDraw(dc);
    }
}
BENCHMARK(BM_BaseViewBitmapOnlyRepaint);

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
