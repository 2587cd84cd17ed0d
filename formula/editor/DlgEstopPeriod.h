// The dialog of the analysis periods a formula must not be used for, and its default period.
#pragma once

#include "controls/OstBaseDialog.h"

#include <array>
#include <cstdint>
#include <string>

namespace formula {

inline constexpr uint32_t kDlgEstopPeriodId = 338;
inline constexpr int kIdDefaultPeriodList = 1344;
inline constexpr int kIdFirstPeriodBox = 1452;
inline constexpr int kPeriodCount = 10;
inline constexpr const char* kAskDefaultPeriod = "请选择默认周期，谢谢！";

struct DisabledPeriod {
    const char* name;
    int box;
    uint16_t bit;
};
// The periods in table order with their check boxes and bits.
const std::array<DisabledPeriod, kPeriodCount>& DisabledPeriods();
// The bit of a period name (blanks around it ignored), 0 for none.
uint16_t PeriodBit(const std::string& name);

class CDlgEstopPeriod : public COstBaseDialog {
public:
    explicit CDlgEstopPeriod(plat::Window* parent);

    // The OR of the checked periods' bits.
    uint16_t GetDisabledMask() const;
    // The bit of the selected default period, 0 when none.
    uint16_t GetDefaultPeriod() const;
    // Nothing disabled, every period listed and "日线" the default.
    void ResetPeriods();
    // Lists the periods not disabled and keeps the default when it still is one.
    void RefillDefaultList();

protected:
    bool onInitDialog() override;
    void onOK() override;
    void onCancel() override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;

private:
    void ReadBoxes() const;
    void FillList(uint16_t disabled);
    // Flags of the check boxes, read from them whenever the window exists.
    mutable std::array<int, kPeriodCount> m_checked{};
};

} // namespace formula
