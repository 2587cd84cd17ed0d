// The alarm settings: the sound of one condition or of all, the library-wide period and the
// manager's two options.
#pragma once

#include "controls/OstBaseDialog.h"
#include "formula/alarms/AdvancedAlarmData.h"

#include <cstdint>
#include <string>

namespace formula {

inline constexpr uint32_t kDlgAlarmParamSetId = 7092;
inline constexpr int kIdAlarmParamSound = 7076;
inline constexpr int kIdAlarmParamBrowse = 7055;
inline constexpr int kIdAlarmParamPeriod = 7077;
inline constexpr int kIdAlarmParamSpin = 7081;
inline constexpr int kIdAlarmParamShared = 7082;
inline constexpr int kIdAlarmParamSave = 7083;

// The period typed: its leading decimal digits kept within 1 to 86400 (no digits give 1).
int32_t ParseAlarmPeriod(const std::string& text);

class CDlgAlarmParamSet : public COstBaseDialog {
public:
    // Index -1: single mode on the condition; otherwise array mode on the array.
    CDlgAlarmParamSet(CAdvancedAlarmData* single, AlarmConditionList* array, int index, uint16_t options,
                      plat::Window* parent);

    int32_t m_nPeriod = 0;
    std::string m_strSound;
    bool m_bShared = false;
    bool m_bSave = false;

protected:
    bool onInitDialog() override;
    void onOK() override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;

private:
    CAdvancedAlarmData* Shown() const;
    void Browse();

    CAdvancedAlarmData* m_pSingle;
    AlarmConditionList* m_pArray;
    int m_nIndex;
    bool m_bChecksEnabled;
};

} // namespace formula
