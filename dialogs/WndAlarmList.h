// The alert, screening and abnormal-move list of the right-hand panel (panels 40036-40038):
// a panel host that knows its panel id; the lists themselves are not shown yet.
#pragma once

#include "quote/right/DefRightBase.h"

#include <cstdint>

class CWndAlarmList : public CDefRightBase {
public:
    explicit CWndAlarmList(std::uint32_t panelId = 40036) : m_nPanelId(panelId) {}
    std::uint32_t GetPanelId() const { return m_nPanelId; }

private:
    std::uint32_t m_nPanelId;
};
