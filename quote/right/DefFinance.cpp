#include "quote/right/DefFinance.h"

#include "common/instruments/StockUserInfo.h"
#include "platform/controls/Resources.h"
#include "quote/right/GridFinance.h"

#include <climits>
#include <memory>

namespace {
// The panel names three fields without the unit their column titles carry.
const char* ShortName(int id)
{
    switch (id) {
    case 11151: return "总股本";
    case 11172: return "总资产";
    case 11180: return "每股公积金";
    default: return nullptr;
    }
}
} // namespace

const std::array<int, 37>& CDefFinance::FinanceRowIds()
{
    static const std::array<int, 37> ids = {11151, 11157, 11199, 11182, 11183, 11190, 11194, 11152, 11153, 11154,
                                            11155, 11156, 11158, 11159, 11172, 11173, 11174, 11175, 11176, 11177,
                                            11178, 11179, 11180, 11181, 11184, 11185, 11186, 11187, 11188, 11189,
                                            11191, 11192, 11193, 11195, 11196, 11197, 11198};
    return ids;
}

CKtGridCtrl* CDefFinance::CreateGrid()
{
    if (!exists()) return nullptr;
    std::unique_ptr<CGridFinance> grid = CGridFinance::MakePanelGrid(*this, kGridId, CGridFinance::kHelpId);
    CGridFinance* raw = grid.get();
    if (raw) AdoptGrid(std::move(grid));
    return raw;
}

void CDefFinance::ChooseFinanceUnit(int id, double value, std::string* unit, double* divisor)
{
    std::string text = "元";
    double by = 1;
    const bool shares = id >= 11151 && id <= 11159;
    const bool amount = (id >= 11172 && id <= 11179) || (id >= 11181 && id <= 11193);
    if (shares) {
        const bool large = value >= 10000 || value <= -10000;
        by = large ? 10000 : 1;
        text = large ? "亿" : "万";
    } else if (amount) {
        const bool large = value >= 100000 || value <= -100000;
        by = large ? 100000 : 10;
        text = large ? "亿" : "万";
    } else if (id == 11198 || id == 11199) {
        text = "％";
    }
    if (unit) *unit = text;
    if (divisor) *divisor = by;
}

void CDefFinance::SetStock(StockUserInfo* stock)
{
    CDefRightBase::SetStock(stock);
    if (!GetGrid()) CreateGrid();
    auto* grid = dynamic_cast<CGridFinance*>(GetGrid());
    if (!stock || !grid) return;
    const HisFinanceData* found = FindFinanceData(&stock->key);
    m_finance = found ? *found : HisFinanceData{};
    int counter = 0;
    for (int id : FinanceRowIds()) {
        const int next = AddFinanceRow(grid, id, &counter);
        if (next >= 0) counter = next;
    }
    grid->ResetScrollBars();
    grid->RedrawVisibleCells();
}

int CDefFinance::AddFinanceRow(CGridFinance* grid, int id, int* counter)
{
    if (!grid || !counter || *counter < 0) return -1;
    std::string name = plat::resources::string(std::uint32_t(id)).value_or(std::string());
    if (name.empty()) return -1;
    if (const char* shortName = ShortName(id)) name = shortName;
    double value = m_finance.flag == 0 ? 0 : GetFinanceFieldValue(&m_finance, id);
    // The invalid marker, as a 32-bit conversion sees it.
    if (!(value > double(INT_MIN) && value < 2147483648.0)) value = 0;
    std::string unit;
    double divisor = 1;
    ChooseFinanceUnit(id, value, &unit, &divisor);
    grid->SetNameValueRow(*counter, name, FormatFinanceValue(value, divisor, unit));
    return *counter + 1;
}
