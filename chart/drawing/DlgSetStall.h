// The ratio page of a ratio line: its twelve ratio values and the tool's second block.
#pragma once

#include "chart/drawing/DrawLinePage.h"

#include <array>
#include <vector>

class CDlgSetStall : public CDrawLinePage {
public:
    static constexpr std::uint32_t kTemplateId = 10360;
    static constexpr int kRatioCount = 12;
    static constexpr int kFirstRatioEditId = 1001;

    CDlgSetStall(CKtView* view, CDrawLine* line);

    std::array<double, kRatioCount> m_ratios{};
    std::vector<std::uint8_t> m_second;

protected:
    void doDataExchange(plat::DataExchange& dx) override;
};
