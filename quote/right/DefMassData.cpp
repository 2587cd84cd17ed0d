#include "quote/right/DefMassData.h"

#include "dialogs/DlgMassData.h"
#include "platform/controls/ControlConstants.h"
#include "quote/right/GridMassData.h"

#include <memory>

namespace {
constexpr std::uint32_t kMassPanelGridId = 1001;
}

CKtGridCtrl* CDefMassData::CreateGrid()
{
    if (!exists()) return nullptr;
    auto grid = std::make_unique<CGridMassData>();
    if (!grid->Create(plat::Rect{0, 0, 10, 10}, this, kMassPanelGridId)) return nullptr;
    CGridMassData* raw = grid.get();
    AdoptGrid(std::move(grid));
    return raw;
}

CGridMassData* CDefMassData::GetMassGrid() const { return dynamic_cast<CGridMassData*>(GetGrid()); }

bool CDefMassData::EditLevels()
{
    CGridMassData* grid = GetMassGrid();
    if (!grid) return false;
    std::int16_t levels[2] = {grid->GetLowerLevel(), grid->GetUpperLevel()};
    CDlgMassSetting dialog(levels, this);
    if (dialog.DoModal() != plat::IDOK) return false;
    grid->SetLevels(levels[0], levels[1]);
    grid->SaveLevels();
    grid->RequestRowData();
    return true;
}
