// The application-range page of a drawn line ("应用范围"): in which chart periods it is shown.
#pragma once

#include "chart/drawing/DrawLinePage.h"

#include <array>
#include <cstdint>
#include <vector>

class CFillRangeDlg : public CDrawLinePage {
public:
    static constexpr std::uint32_t kTemplateId = 10356;
    static constexpr int kFlagCount = 11;
    static constexpr int kAllPeriodsId = 10492;
    // The box of each flag: all periods, 1, 5, 15, 30, 60 minutes, 2 and 4 hours, day, week, month.
    static constexpr int kBoxIds[kFlagCount] = {10492, 10493, 10494, 10495, 10496, 10497,
                                                10498, 10499, 10500, 10501, 10137};

    CFillRangeDlg(PaneHost* view, CDrawLine* line);

    // Preset by the opener from the tool's period flags.
    std::array<std::int32_t, kFlagCount> m_flags{};
    // The flags as the sheet passes them (eleven int32); read at start, written on apply.
    std::vector<std::uint8_t> m_range;

    // A click on "应用所有周期".
    void OnAllPeriods();
    bool onApply() override;

protected:
    bool onInitDialog() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
};
