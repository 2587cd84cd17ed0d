// The alarm manager (one instance) and the dialog that adds instruments to it.
#pragma once

#include "formula/manager/FormulaRequestDialog.h"

namespace formula {

inline constexpr uint32_t kDlgAlarmManId = 185;
inline constexpr uint32_t kDlgAddStockToAlarmId = 186;

class CDlgAlarmMan : public CFormulaRequestDialog {
public:
    CDlgAlarmMan(plat::Window* parent, const ExpressRequest* request)
        : CFormulaRequestDialog(kDlgAlarmManId, "预警管理", parent, request)
    {
    }
};

class CDlgAddStockToAlarm : public CFormulaRequestDialog {
public:
    CDlgAddStockToAlarm(CDlgAlarmMan* alarms, plat::Window* main)
        : CFormulaRequestDialog(kDlgAddStockToAlarmId, "加入预警", main, nullptr), m_alarms(alarms)
    {
    }
    CDlgAlarmMan* Alarms() const { return m_alarms; }

private:
    CDlgAlarmMan* m_alarms;
};

} // namespace formula
