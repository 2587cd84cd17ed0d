#include "frame/commands/MultiChartCommands.h"

#include "frame/ChildFrames.h"
#include "host/FrameAppHost.h"
#include "common/instruments/StockUserInfo.h"
#include "frame/KtChildFrame.h"
#include "host/CommandIds.h"
#include "info/ViewInfo.h"
#include "view/ViewCutPage.h"
#include "view/views/ViewMulti.h"

#include <cstring>
#include <vector>

namespace {

} // namespace

bool OpenMultiChartOfPage(std::uint32_t id, CViewCutPage* page)
{
    if (id != kCmdMultiStock && id != kCmdMultiPeriod) return false;
    if (!page || dynamic_cast<CViewInfo*>(page)) return true;
    // A multi-chart page already showing several instruments keeps its layout.
    if (id == kCmdMultiStock && page->TestMultiMode(CViewMulti::kModeMultiStock)) return true;
    std::vector<StockUserInfo*> list;
    if (std::vector<StockUserInfo*>* codes = page->GetCodeList()) list = *codes;
    formula::FormulaParamInfo record;
    if (formula::FormulaParamInfo* current = page->GetCurrentCodeInfo()) record = *current;
    if (const StockUserInfo* stock = page->GetCurrentStock()) {
        record.market = stock->key.market;
        std::memcpy(record.code, stock->key.code, sizeof record.code);
    }
    CKtChildFrame* frame = OpenChildFrame(kCmdMultiStock, nullptr, 1);
    CViewCutPage* opened = frame ? frame->GetActivePage() : nullptr;
    if (!opened) return true;
    auto* layout = dynamic_cast<CViewMulti*>(opened->GetActiveSubPage());
    if (!layout) layout = dynamic_cast<CViewMulti*>(opened);
    if (!layout) return true;
    layout->SetLayout("CViewMulti", id, &record, list.empty() ? nullptr : &list);
    frame->activate();
    return true;
}
