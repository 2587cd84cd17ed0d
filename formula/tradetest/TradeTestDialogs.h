// The trading-system test wizard and its optimisation dialog.
#pragma once

#include "formula/manager/FormulaRequestDialog.h"
#include "formula/tradetest/SheetExchMain.h"

namespace formula {

inline constexpr uint32_t kDlgExchOptimizeId = 393;

class CDlgExchOptimize : public CFormulaRequestDialog {
public:
    CDlgExchOptimize(plat::Window* parent, const ExpressRequest* request)
        : CFormulaRequestDialog(kDlgExchOptimizeId, "交易系统优化", parent, request)
    {
    }
};

} // namespace formula
