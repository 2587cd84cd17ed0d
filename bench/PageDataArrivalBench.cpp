// One answer of a child frame published on the answer bus to its 8 split units with 3 pages
// each and 20 chart objects per page: the cost per record of the data arrival of a page.
#include "bench/QtBenchMain.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/mainframe/ControlHostImpl.h"
#include "app/mainframe/ProgramHostImpl.h"
#include "chart/CutPane.h"
#include "common/comm/CommLibraryAbi.h"
#include "host/AnswerBus.h"
#include "platform/base/ClassRegistry.h"
#include "platform/frame/MdiChild.h"
#include "platform/frame/MdiFrame.h"
#include "view/KtSplitViewBase.h"
#include "view/PageFrame.h"
#include "view/ViewCutPage.h"

namespace {

constexpr int kBenchUnits = 8;
constexpr int kBenchPagesPerUnit = 3;
constexpr int kBenchObjectsPerPage = 20;

// An object that rejects the record after a look at it, as objects of other requests do.
class BenchReceiver : public CKtDrawObj {
public:
    void OnReceiveData(const CommEventRecord* record, PaneHost*) override
    {
        if (record && record->handle == -1) ++taken;
    }
    int taken = 0;
};

class BenchPage : public CViewCutPage {
public:
    ~BenchPage() override { destroy(); }
};

struct BenchFrameSetup {
    plat::MdiFrame main;
    // The program's child frame, made by its class name.
    std::unique_ptr<plat::MdiChild> frame = plat::ClassRegistry::create<plat::MdiChild>("CKtChildFrame");
    std::vector<std::unique_ptr<CKtSplitViewBase>> units;
    std::vector<std::unique_ptr<BenchPage>> pages;
    std::vector<std::unique_ptr<BenchReceiver>> objects;
    BenchFrameSetup()
    {
        main.createMain("bench", plat::Rect{0, 0, 1600, 1000});
        if (!frame) return;
        frame->createChild(main, "pages", plat::Rect{0, 0, 1500, 900});
        for (int u = 0; u < kBenchUnits; ++u) {
            auto unit = std::make_unique<CKtSplitViewBase>();
            unit->createView(*frame, plat::Rect{0, 0, 400, 300}, plat::AFX_IDW_PANE_FIRST + u, nullptr);
            for (int p = 0; p < kBenchPagesPerUnit; ++p) {
                auto page = std::make_unique<BenchPage>();
                page->createView(*unit, plat::Rect{0, 0, 300, 200}, 1 + p, nullptr);
                page->Panes().SetOwn(ViewPane::ShSzIndex, std::make_unique<CCutPane>());
                page->SetCurrentPane(page->Panes().Own(ViewPane::ShSzIndex));
                for (int o = 0; o < kBenchObjectsPerPage; ++o) {
                    objects.push_back(std::make_unique<BenchReceiver>());
                    page->AddDrawObject(objects.back().get());
                }
                pages.push_back(std::move(page));
            }
            units.push_back(std::move(unit));
        }
    }
    ~BenchFrameSetup()
    {
        pages.clear();
        units.clear();
        frame.reset();
        main.destroy();
    }
};

void BM_PageDataArrivalPerRecord(benchmark::State& state)
{
    BenchFrameSetup s;
    auto* pages = dynamic_cast<PageFrame*>(s.frame.get());
    if (!pages) {
        state.SkipWithError("no child frame class registered");
        return;
    }
    CommEventRecord record;
    record.handle = 5;
    const host::Answer answer = host::ReadAnswer(record, s.frame->id(), false);
    for (auto _ : state) host::Answers().Publish(answer);
    benchmark::DoNotOptimize(s.objects.front()->taken);
    state.counters["pages"] = double(pages->GetSplitViews()->size());
    state.counters["subscribers"] = double(host::Answers().SubscriberCount());
}
BENCHMARK(BM_PageDataArrivalPerRecord);

}  // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv, [] {
        InstallControlHost();
        InstallProgramHost();
    });
}
