// The name-cell click: the company information of the row's instrument, when the user's
// settings ask for it.
#include "controls/grid/KtGridCtrl.h"

#include "controls/ControlCommandIds.h"
#include "controls/ControlHost.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "platform/paint/Dc.h"
#include "controls/grid/GridFlags.h"
#include "controls/grid/GridShared.h"
#include "controls/grid/TableColume.h"

#include <algorithm>

namespace {

constexpr std::uint16_t kNameColumnIdForClick = 10047;
constexpr const char* kNameClickSection = "选项";
constexpr const char* kNameClickKey = "报价点击名称是否打开F10";

} // namespace

bool CKtGridCtrl::OnClickNameCell(std::uint32_t key, int x, int y)
{
    plat::Window* frame = GetParentChildFrame();
    if (!frame) return true;
    const CCellID cell = geometry.GetCellFromPt(x, y, true);
    if (!GetCell(cell.row, cell.col)) return true;
    auto* column = reinterpret_cast<qzTableColume*>(GetItemData(0, cell.col));
    if (!column) return true;
    int& option = gridshared::NameClickOption();
    if (option == -1) option = IniGetIntDef(kNameClickSection, kNameClickKey, 0, GetControlHost()->FilterMenuCfgPath());
    if (column->columnId != kNameColumnIdForClick || option == 0) return true;
    frame->send(plat::WM_COMMAND, kCmdStockInfo, 0);
    return false;
}

bool IsDoubleByteLead(const std::string& text)
{
    return text.size() >= 2 && (static_cast<unsigned char>(text[0]) & 0x80) &&
           (static_cast<unsigned char>(text[1]) & 0x80);
}
