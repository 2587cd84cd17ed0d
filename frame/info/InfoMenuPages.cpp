#include "frame/info/InfoMenuPages.h"

#include "common/RunLog.h"
#include "common/instruments/StockUserInfo.h"
#include "frame/KtChildFrame.h"
#include "frame/commands/LayoutCommands.h"
#include "frame/requests/FrameRequests.h"
#include "host/CommandIds.h"
#include "view/ViewCutPage.h"

#include <string>
#include <vector>

namespace {

constexpr int kResearchSearchKind = 3;

// A page file that exists but does not open has said so; a missing one is logged.
void openNamedPage(const std::string& name)
{
    if (OpenPageByName(name, 1)) return;
    std::string text = kLayoutMissingFormat;
    text.replace(text.find("%s"), 2, name);
    WriteRunLog(text);
}

} // namespace

bool IsInfoMenuPageCommand(std::uint32_t id)
{
    return id == kCmdFlashNewsPage || id == kCmdFloatQuotePage || id == kCmdStockResearch;
}

bool RunInfoMenuPageCommand(CKtChildFrame& frame, std::uint32_t id)
{
    switch (id) {
    case kCmdFlashNewsPage: openNamedPage(kFlashNewsPageName); return true;
    case kCmdFloatQuotePage: openNamedPage(kFloatQuotePageName); return true;
    case kCmdStockResearch: {
        // The window searches the instrument the page shows (the table's selected row).
        std::vector<StockUserInfo*> stocks;
        if (CViewCutPage* page = frame.GetActivePage())
            if (StockUserInfo* stock = page->GetCurrentStock()) stocks.push_back(stock);
        GetFrameRequestWindows().ShowStockReports(kResearchSearchKind, stocks);
        return true;
    }
    default: return false;
    }
}
