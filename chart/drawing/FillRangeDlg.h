// The application-range page of a drawn line ("应用范围"): which charts show the line.
#pragma once

#include "chart/drawing/DrawLinePage.h"

#include <vector>

class CFillRangeDlg : public CDrawLinePage {
public:
    static constexpr std::uint32_t kTemplateId = 10356;
    static constexpr int kAllPeriodsId = 1001;

    CFillRangeDlg(CKtView* view, CDrawLine* line);

    // The range block as the tool keeps it.
    std::vector<std::uint8_t> m_range;
};
