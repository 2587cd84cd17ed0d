// The intelligent screening's batch: every screening of the dialog's request run in turn through
// the screening calculator, then the stocks of each written to IntelligentSelect.ini and the
// dialog asked to show its first group.
#include "frame/requests/FormulaRequests.h"

#include "chart/SelStockCalculator.h"
#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/blocks/BlockFiles.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/IntelligentSelect.h"
#include "formula/data/SingleSelCondition.h"
#include "formula/data/UnionSelCondition.h"
#include "formula/engine/MapVariabile.h"
#include "host/Messages.h"
#include "platform/base/Text.h"
#include "platform/ui/Messages.h"
#include "quote/reports/GridReportAnalysisBase.h"

#include <algorithm>
#include <memory>

namespace intelligentbatch_local {

// The calculator tells this window each instrument it tested: a screening that ended before its
// last one was stopped, and its stocks are not written.
class BatchProgress : public plat::Window {
public:
    std::int32_t total = 0;
    std::int32_t done = 0;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg != plat::registerMessage(kMsgCompileData)) return plat::Window::onMessage(msg, w, l);
        if (w == reportcode::kResultRow && l) {
            const auto* progress = reinterpret_cast<const formula::SelStockProgress*>(l);
            total = progress->total;
            done = progress->done;
        }
        return 0;
    }
};

struct Batch {
    plat::WindowId dialog = 0;
    std::vector<std::string> screenings;
    std::size_t next = 0;
    std::uint32_t endDate = 0;
    std::vector<StockUserInfo*> stocks;
    std::vector<IntelligentSelection> ran;
    BatchProgress progress;
    bool stopped = false;
};

std::unique_ptr<Batch>& Current()
{
    static std::unique_ptr<Batch> batch;
    return batch;
}

void RunNext();

// The batch is over: the screenings that ran whole are written, and a dialog still open shows
// its first group with them.
void EndBatch()
{
    std::unique_ptr<Batch> batch = std::move(Current());
    if (!batch) return;
    batch->progress.destroy();
    if (!batch->ran.empty()) {
        const std::string file = GetUserDataPath(kFolderSetting) + kIntelligentSelectFile;
        if (!WriteIntelligentSelections(batch->ran, file)) WriteRunLog("intelligent screening not written: " + file);
    }
    if (!batch->stopped && plat::isWindow(batch->dialog)) SendCompileDataTo(batch->dialog, compile::kToSelDialog, 0);
}

void ScreeningEnded(const std::vector<StockUserInfo*>& passed)
{
    Batch* batch = Current().get();
    if (!batch) return;
    const bool whole = batch->progress.done == batch->progress.total;
    if (batch->stopped || !whole || !plat::isWindow(batch->dialog)) {
        batch->stopped = true;
        EndBatch();
        return;
    }
    IntelligentSelection selection{batch->screenings[batch->next], {}};
    for (const StockUserInfo* stock : passed)
        if (stock) selection.stocks.push_back(stock->key);
    batch->ran.push_back(std::move(selection));
    ++batch->next;
    RunNext();
}

// The next screening: a condition formula over the range, at the end date. One that cannot start
// (no stocks, no window for its run) selects nothing.
void RunNext()
{
    Batch* batch = Current().get();
    if (!batch) return;
    while (batch->next < batch->screenings.size()) {
        formula::SingleSelCondition condition;
        condition.info.kind = formula::kKindExplorer;
        condition.info.name = batch->screenings[batch->next];
        condition.info.compare.op = formula::kOperatorOfExplorer;
        SelStockRequest request;
        request.options = formula::kSelSingleCondition;
        request.single = &condition;
        request.endDate = std::int32_t(batch->endDate);
        batch->progress.total = batch->progress.done = 0;
        if (!batch->stocks.empty() &&
            SelStockCalculator::StartScreening(batch->progress.id(), request, batch->stocks, ScreeningEnded))
            return;
        batch->ran.push_back({batch->screenings[batch->next], {}});
        ++batch->next;
    }
    EndBatch();
}

} // namespace intelligentbatch_local

bool StartIntelligentBatch(const SelStockRequest* request)
{
    using namespace intelligentbatch_local;
    StopIntelligentBatch();
    if (!request || !request->combined) return false;
    auto batch = std::make_unique<Batch>();
    batch->dialog = GetCompileWindows().selDialog;
    batch->endDate = std::uint32_t(request->endDate);
    for (const auto& group : request->combined->groups)
        if (group)
            for (const auto& condition : group->conditions) {
                if (!condition || condition->info.kind != formula::kKindExplorer) continue;
                const std::string name(plat::trimWhite(condition->info.name));
                const bool listed = std::any_of(batch->screenings.begin(), batch->screenings.end(),
                                                [&name](const std::string& seen) { return plat::equalsNoCase(seen, name); });
                if (!name.empty() && !listed) batch->screenings.push_back(name);
            }
    if (batch->screenings.empty()) return false;
    // The range a condition screening opens with.
    std::vector<formula::StockArea> areas = ScreeningSettingsRange();
    std::vector<StockArea*> range;
    for (formula::StockArea& area : areas) range.push_back(&area);
    BuildStockRange(&range);
    batch->stocks = GetFormulaCalcContext().stocks;
    RefreshCalcPointers();
    if (!batch->progress.createPopup(0, plat::Rect{0, 0, 0, 0})) return false;
    Current() = std::move(batch);
    RunNext();
    return true;
}

void StopIntelligentBatch()
{
    using namespace intelligentbatch_local;
    Batch* batch = Current().get();
    if (!batch) return;
    batch->stopped = true;
    // The run's end finishes the batch; without a run going on it is finished here.
    if (!SelStockCalculator::Stop() && Current()) EndBatch();
}

bool IntelligentBatchRunning() { return intelligentbatch_local::Current() != nullptr; }
