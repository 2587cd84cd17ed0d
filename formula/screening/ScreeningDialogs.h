// The formula browser and the screening dialogs the exports run modally.
#pragma once

#include "formula/manager/FormulaRequestDialog.h"
#include "formula/screening/DlgFormulaBrowser.h"

namespace formula {

inline constexpr uint32_t kDlgConditionId = 175;
inline constexpr uint32_t kDlgIndicatorSelStockId = 176;
inline constexpr uint32_t kDlgIntelligentSelStockId = 177;

// mode 0 condition screening, 1 its second form.
class CDlgCondition : public CFormulaRequestDialog {
public:
    CDlgCondition(plat::Window* parent, const ExpressRequest* request, int mode, void*, uint32_t templateId)
        : CFormulaRequestDialog(templateId, "条件选股", parent, request, mode)
    {
    }
};

class CDlgIndicatorSelStock : public CFormulaRequestDialog {
public:
    CDlgIndicatorSelStock(plat::Window* parent, const ExpressRequest* request, void*)
        : CFormulaRequestDialog(kDlgIndicatorSelStockId, "指标选股", parent, request)
    {
    }
};

class CDlgIntelligentSelStock : public CFormulaRequestDialog {
public:
    CDlgIntelligentSelStock(plat::Window* parent, const ExpressRequest* request, void*)
        : CFormulaRequestDialog(kDlgIntelligentSelStockId, "智能选股", parent, request)
    {
    }
};

} // namespace formula
