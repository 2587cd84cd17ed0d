// The composite page's left quote list.
#include "host/PageAccess.h"
#include "quote/pages/GridTableSpecialFenShiReport.h"

#include "common/FolderBuilder.h"
#include "common/settings/PublicData.h"
#include "platform/frame/View.h"
#include "platform/ui/Messages.h"
#include "quote/GridHost.h"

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
    // The narrow list only pages and steps its rows; Home, End, Left, Right and the rest do nothing.
    const KeyCommand command = KeyCommandFor(KeyContextOfGrid(*this), key);
    if (command == KeyCommand::PagePrev || command == KeyCommand::PageNext || command == KeyCommand::LinePrev ||
        command == KeyCommand::LineNext)
        CKtGridTable::OnKeyDown(key, repeat, flags);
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
    if (!exists() || GetFocusCell().row <= 0) return;
    GridHost* host = GetGridHost();
    StockUserInfo* stock = GetFocusRowData();
    if (host && stock) host->ShowInCompositeCentre(PageAccessOf(ancestors.View()), stock, rowStocks);
}

bool CGridTableSpecialFenShiReport::HideCompositeColumns()
{
    plat::View* view = ancestors.View();
    plat::Window* up = view ? view->parent() : nullptr;
    GridHost* host = GetGridHost();
    return host && up && host->HideCompositeColumns(PageAccessOf(up->parent()), host->FrameOf(GetParentChildFrame()));
}
