#include "app/ProgramStateScreening.h"

#include "app/ProgramStateLine.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/screening/DlgIntelligentSelStock.h"
#include "frame/requests/FormulaRequests.h"
#include "quote/pages/GridSelStockResult.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/ListView.h"
#include "platform/controls/TabCtrl.h"

void DescribeIntelligentScreening(std::string& out)
{
    std::string line;
    for (plat::WindowId id : StateTopLevelWindows()) {
        plat::Window* window = plat::Window::fromId(id);
        if (!window || !window->isVisible() || window->text() != "智能选股") continue;
        auto* dialog = dynamic_cast<plat::Dialog*>(window);
        if (!dialog) continue;
        std::string tab, screening;
        if (auto* tabs = dialog->itemAs<plat::TabCtrl>(formula::kIdIntelligentTabs); tabs && tabs->getCurSel() >= 0)
            tab = tabs->getItemText(tabs->getCurSel());
        if (auto* list = dialog->itemAs<plat::ListView>(formula::kIdIntelligentList))
            for (int i = 0; i < list->getItemCount(); ++i)
                if (list->getItemState(i, plat::LVIS_SELECTED) & plat::LVIS_SELECTED) screening = list->getItemText(i, 0);
        line = tab + "|" + screening + "|" + dialog->getDlgItemText(formula::kIdIntelligentCount) + "|";
        // The codes of the result grid's rows, in order.
        if (CGridSelStockResult* grid = GetCompileWindows().resultGrid.get())
            for (int row = grid->GetFixedRowCount(), first = row; row < grid->GetRowCount(); ++row)
                if (const StockUserInfo* stock = grid->GetRowStock(row))
                    line += (row > first ? "," : "") + stock->key.codeText();
        break;
    }
    AddStateLine(out, "intelligent", line);
}
