// The block-analysis window (one instance) and the union-analysis window (one per request).
#pragma once

#include "formula/manager/FormulaRequestDialog.h"

namespace formula {

inline constexpr uint32_t kDlgBlockAnalysisId = 180;
inline constexpr uint32_t kDlgUniteAnalysisId = 181;

class CDlgBlockAnalysis : public CFormulaRequestDialog {
public:
    CDlgBlockAnalysis(plat::Window* parent, const ExpressRequest* request)
        : CFormulaRequestDialog(kDlgBlockAnalysisId, "板块分析", parent, request)
    {
    }
};

class CDlgUniteAnalysis : public CFormulaRequestDialog {
public:
    CDlgUniteAnalysis(plat::Window* parent, const ExpressRequest* request)
        : CFormulaRequestDialog(kDlgUniteAnalysisId, "联动分析", parent, request)
    {
    }
};

} // namespace formula
