// The break-price dialog "修改绝对预警条件" (dialog 10066): the upper and lower price of one alarm.
#pragma once

#include "controls/OstBaseDialog.h"

#include <cstdint>

struct HqAlarmStockPriData;

class CDlgHQAlarmParam : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10066;
    static constexpr int kLabelId = 10168;
    static constexpr int kUpperId = 10169;
    static constexpr int kLowerId = 10170;

    CDlgHQAlarmParam(plat::Window* parent, HqAlarmStockPriData* record);

    // Reads both prices; a refused text shows its message and keeps the dialog. True when the
    // prices went into the record.
    bool ApplyPrices();

    double m_dUpperPrice = 0.0;
    double m_dLowerPrice = 0.0;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    HqAlarmStockPriData* m_pRecord = nullptr;
};
