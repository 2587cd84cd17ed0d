// A grid's display options tied to the user's settings: the grid-line style, column sets and
// big-font mode.
#include "controls/grid/GridDisplayOptions.h"

#include "common/settings/PublicData.h"
#include "controls/ControlHost.h"
#include "controls/grid/GridFlags.h"
#include "controls/grid/GridShared.h"
#include "controls/grid/KtGridCtrl.h"
#include "platform/paint/Dc.h"

namespace {

constexpr int kDisplayOptionFileKind = 1;
constexpr int kSystemLineKind = 8;

} // namespace

void GridDisplayOptions::SaveLineStyle(const std::string& value)
{
    const int optionId = m_grid.GetOptionId();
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

void GridDisplayOptions::SetColumnSets(int n)
{
    columnSets = static_cast<std::int16_t>(n);
    wantedColumnSets = columnSets;
    m_grid.ClearFlags(kGridLineStyleMask);
    m_grid.SetFlags(kGridPlainFixed | kGridLineNone, false);
}

void GridDisplayOptions::ToggleBigFont()
{
    if (m_grid.TestFlags(kGridBigFont))
        m_grid.ClearFlags(kGridBigFont);
    else
        m_grid.SetFlags(kGridBigFont, false);
    gridshared::GetBigFontOption(static_cast<int>(m_grid.m_dwGridFlags));
    if (auto dc = m_grid.GetGridDC()) {
        m_grid.sizes.stdRowHeight = m_grid.columnChars.BodyTextHeight(dc->dc()) + 4;
        m_grid.sizes.SetRowHeights(m_grid.sizes.stdRowHeight, 0, m_grid.m_nRowCount);
    }
    m_grid.columnChars.SizeAll();
    if (m_grid.pageTable.paged && m_grid.UpdateGridRect()) {
        m_grid.pageTable.Layout(m_grid.pageTable.dataRows, m_grid.pageTable.TopDataRow(), 0);
        m_grid.OnRefreshDisplay(0, 0);
    }
    m_grid.ResetScrollBars();
}
