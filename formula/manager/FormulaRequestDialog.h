// The base of the formula-driven windows the exports open by request kind: each keeps the
// request it was opened with, its mode and the value handed to it.
#pragma once

#include "controls/OstBaseDialog.h"
#include "formula/data/ExchangeRecords.h"

#include <cstdint>
#include <string>

namespace formula {

class CFormulaRequestDialog : public COstBaseDialog {
public:
    CFormulaRequestDialog(uint32_t templateId, const std::string& caption, plat::Window* parent,
                          const ExpressRequest* request, int mode = 0);

    const ExpressRequest& Request() const { return m_request; }
    int Mode() const { return m_mode; }
    // The value the caller hands over (the request's second extra word for the browser).
    void SetExtra(int32_t value) { m_extra = value; }
    int32_t Extra() const { return m_extra; }

private:
    ExpressRequest m_request;
    int m_mode = 0;
    int32_t m_extra = 0;
};

// The request's two extra words.
int32_t RequestExtra1(const ExpressRequest& request);
int32_t RequestExtra2(const ExpressRequest& request);

} // namespace formula
