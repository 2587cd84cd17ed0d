// The composite page's left quote list.
#include "quote/pages/GridTableSpecialFenShiReport.h"

#include "chart/intraday/CutStockTrend.h"
#include "chart/objects/KtDrawObj.h"
#include "common/FolderBuilder.h"
#include "common/settings/PublicData.h"
#include "frame/KtChildFrame.h"
#include "platform/ui/Messages.h"
#include "view/ViewCutPage.h"

CGridTableSpecialFenShiReport::CGridTableSpecialFenShiReport()
{
    // Unlike the report grid, no layout name is asked for at construction.
    layoutName.clear();
}

const std::vector<std::uint16_t>& CGridTableSpecialFenShiReport::DefaultColumns() const
{
    static const std::vector<std::uint16_t> ids = {10058, 10047, 10049, 10057, 10070};
    return ids;
}

void CGridTableSpecialFenShiReport::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    if (HandleRankKey(key)) return;
    switch (key) {
    case plat::VK_PRIOR:
    case plat::VK_NEXT:
    case plat::VK_UP:
    case plat::VK_DOWN:
        CKtGridTable::OnKeyDown(key, repeat, flags);
        return;
    default:
        // Home, End, Left, Right and the rest do nothing in the narrow list.
        return;
    }
}

bool CGridTableSpecialFenShiReport::GetTabLayoutName(std::string& name, const std::string&)
{
    if (tabKey.empty() && (RequestClassBits(requestInfo) & 0x1) != 0) return false;
    if (!fixedLayoutName.empty()) name = fixedLayoutName;
    return true;
}

void CGridTableSpecialFenShiReport::OnLButtonDblClk(std::uint32_t flags, int x, int y)
{
    OnLButtonDown(flags, x, y);
    if (GetFocusCell().row <= 0) return;
    if (!HideCompositeColumns()) return;
    CPublicData* data = GetPublicData();
    if (!data) return;
    const std::string file = GetUserSettingIniPath();
    data->WriteIniString(fenshilist::kCompositeSection, fenshilist::kLeftListKey, "0", file);
    data->WriteIniString(fenshilist::kCompositeSection, fenshilist::kRightChartKey, "0", file);
}

void CGridTableSpecialFenShiReport::OnLButtonDown(std::uint32_t flags, int x, int y)
{
    // The list's own selection only: the row goes to the centre page, not through code linking.
    CKtGridCtrl::OnLButtonDown(flags, x, y);
    if (!exists()) return;
    auto* host = dynamic_cast<CViewCutPage*>(FindAncestorView());
    CViewCutPage* center = host ? host->GetLinkedCenterPage() : nullptr;
    if (!center || GetFocusCell().row <= 0) return;
    StockUserInfo* stock = GetFocusRowData();
    if (!stock) return;
    std::vector<StockUserInfo*> codes;
    if (const std::vector<StockUserInfo*>* list = host->GetCodeList(); list && !list->empty()) codes = *list;
    // A list page's code list is the list's stocks.
    if (codes.empty())
        for (StockUserInfo* listed : rowStocks)
            if (listed) codes.push_back(listed);
    if (CKtDrawObj* pane = center->GetSubFigure()) pane->SetStockInfo(stock);
    if (CViewCutPage* smallChart = center->GetRightChartPage()) smallChart->ShowStock(stock, 1, 0, 0);
    center->SetCodeList(center->GetCurrentCode(), &codes, -1);
    if (center->IsViewKind(fenshilist::kIntradayViewKind))
        if (CCutStockTrend* trend = center->GetStockTrend()) trend->SetReloadAllDays(true);
    center->OnCodeSelected(fenshilist::kTypedCodeSource, stock, 1, 0);
}

bool CGridTableSpecialFenShiReport::HideCompositeColumns()
{
    plat::View* view = FindAncestorView();
    plat::Window* up = view ? view->parent() : nullptr;
    auto* composite = dynamic_cast<CViewCutPage*>(up ? up->parent() : nullptr);
    if (!composite) return false;
    CViewCutPage* center = composite->GetLinkedCenterPage();
    if (!center || !composite->GetRightChartPage() || !composite->GetLeftListPage()) return false;
    composite->ShowRightSmallChart(0);
    composite->ShowLeftQuoteList(0);
    if (auto* frame = dynamic_cast<CKtChildFrame*>(GetParentChildFrame())) frame->RecreatePageView(center, 0);
    return true;
}
