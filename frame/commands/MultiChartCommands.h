// The main menu's multi-chart pages of the current instrument: several instruments of the
// page's list, or one instrument over several periods.
#pragma once

#include <cstdint>

class CKtChildFrame;
class CViewCutPage;

// 29856 "多股票组合" and 29857 "多周期组合": opens the multi-chart frame laid out for the page's
// instrument and code list. False for other ids; true (taken) otherwise, also when the page
// can't have one.
bool OpenMultiChartOfPage(std::uint32_t id, CViewCutPage* page);
