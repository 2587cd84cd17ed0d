// The trading-system test wizard (its pages come with the trading-test windows).
#pragma once

#include "formula/data/ExchangeRecords.h"
#include "formula/manager/OstNewWizDialog.h"

#include <cstdint>

namespace formula {

struct ExpressRequest;

inline constexpr uint32_t kSheetExchMainId = 392;
inline constexpr int kIdExchPlaceholder = 1000;

class CSheetExchMain : public COstNewWizDialog {
public:
    CSheetExchMain(plat::Window* parent, const ExpressRequest* request);
    const ExpressRequest& Request() const { return m_request; }

private:
    ExpressRequest m_request;
};

} // namespace formula
