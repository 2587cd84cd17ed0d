// The grid's look tied to the user's settings: grid-line options, column widths in characters,
// big-font mode and the name-cell click.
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

constexpr int kDisplayOptionFileKind = 1;
constexpr int kSystemLineKind = 8;
constexpr int kHeadingMargin = 1;
constexpr int kSemiboldWeight = 600;
constexpr std::uint16_t kNameColumnIdForClick = 10047;
constexpr const char* kNameClickSection = "选项";
constexpr const char* kNameClickKey = "报价点击名称是否打开F10";

} // namespace

void CKtGridCtrl::SaveDisplayOption(const std::string& value)
{
    const int optionId = GetOptionId();
    if (optionId == 0) return;
    CPublicData* pd = GetPublicData();
    OstSettingProperty* entry = pd ? pd->LookupSetting(optionId) : nullptr;
    if (!entry) return;
    const std::string key = entry->strName + "-" + std::to_string(entry->nId);
    std::string line = std::to_string(kSystemLineKind) + ";" + std::to_string(entry->nId) + ";" +
                       std::to_string(entry->nKind) + ";";
    if (entry->nKind == OstSettingProperty::kFlag)
        line += pd->HasOptions(static_cast<std::uint32_t>(entry->nKey), 0) ? "1" : "0";
    else
        line += value;
    if (ControlHost* host = GetControlHost()) host->WriteSettingValue(key, line, kDisplayOptionFileKind);
}

void CKtGridCtrl::SetColumnSets(int n)
{
    m_nColSets = static_cast<std::int16_t>(n);
    m_nWantedColSets = m_nColSets;
    ClearFlags(kGridLineStyleMask);
    SetFlags(kGridPlainFixed | kGridLineNone, false);
}

void CKtGridCtrl::ToggleBigFont()
{
    if (TestFlags(kGridBigFont))
        ClearFlags(kGridBigFont);
    else
        SetFlags(kGridBigFont, false);
    gridshared::GetBigFontOption(static_cast<int>(m_dwGridFlags));
    if (auto dc = GetGridDC()) {
        m_nStdRowHeight = columnChars.BodyTextHeight(dc->dc()) + 4;
        SetRowHeights(m_nStdRowHeight, 0, m_nRowCount);
    }
    columnChars.SizeAll();
    if (m_bPaged && UpdateGridRect()) {
        LayoutPages(m_nDataRowCount, GetCurrentTopDataRow(), 0);
        OnRefreshDisplay(0, 0);
    }
    ResetScrollBars();
}

plat::Size CKtGridCtrl::GetHeadingExtent(const std::string& text, bool semibold)
{
    auto client = GetGridDC();
    if (!client) return {0, 0};
    plat::Dc& dc = client->dc();
    plat::Font old;
    plat::Font bold;
    if (semibold) {
        plat::LogFont lf = plat::Font::defaultGui().logFont();
        lf.weight = kSemiboldWeight;
        bold = plat::Font(lf);
        old = dc.selectFont(bold);
    }
    plat::Size size = dc.getTextExtent(text);
    size.cx += 2 * kHeadingMargin;
    size.cy += 2 * kHeadingMargin;
    if (semibold) dc.selectFont(old);
    return size;
}

bool CKtGridCtrl::OnClickNameCell(std::uint32_t key, int x, int y)
{
    plat::Window* frame = GetParentChildFrame();
    if (!frame) return true;
    const CCellID cell = GetCellFromPt(x, y, true);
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
