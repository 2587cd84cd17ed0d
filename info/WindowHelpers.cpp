#include "info/WindowHelpers.h"

#include "app/ChildFrames.h"
#include "common/instruments/MarketWord.h"
#include "formula/data/DragDataInfo.h"
#include "frame/KtChildFrame.h"
#include "view/ViewCutPage.h"

#include <cstring>

namespace {

// The market word of a view's instrument; 0 when it shows none.
int viewMarket(CKtView* view)
{
    const formula::FormulaParamInfo* code = view ? view->GetCurrentCode() : nullptr;
    if (!code || code->code[0] == 0) return 0;
    return code->market;
}

}  // namespace

bool IsSameMarketKindAsView(CKtView* view, int code, const formula::DragDataInfo* record)
{
    if (!view || !record || code != kDragShowInstrument) return true;
    const int market = viewMarket(view);
    if (!market) return false;
    std::uint16_t recordMarket = 0;
    std::memcpy(&recordMarket, record->code, sizeof recordMarket);
    return GetMarketKind(market) == GetMarketKind(recordMarket);
}

int GetCurrentMarketCategory(int marketKind)
{
    if (marketKind != -1) return marketKind;
    CKtChildFrame* frame = GetCurrentChildFrame();
    if (!frame) return 0;
    CViewCutPage* page = frame->GetActivePage();
    const int market = viewMarket(page);
    return market ? GetMarketKind(market) : kNoMarketCategory;
}

int ThemeHookNoOp(int, int) { return 1; }
