// The trading-system test wizard and its optimisation dialog.
#pragma once

#include "formula/manager/FormulaRequestDialog.h"

namespace formula {

inline constexpr uint32_t kSheetExchMainId = 392;
inline constexpr uint32_t kDlgExchOptimizeId = 393;

class CSheetExchMain : public CFormulaRequestDialog {
public:
    CSheetExchMain(plat::Window* parent, const ExpressRequest* request)
        : CFormulaRequestDialog(kSheetExchMainId, "交易系统测试", parent, request)
    {
    }
};

class CDlgExchOptimize : public CFormulaRequestDialog {
public:
    CDlgExchOptimize(plat::Window* parent, const ExpressRequest* request)
        : CFormulaRequestDialog(kDlgExchOptimizeId, "交易系统优化", parent, request)
    {
    }
};

} // namespace formula
