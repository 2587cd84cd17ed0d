// The finance panel (40030): the company figures of the panel's stock from the local finance
// file, one field per row.
#pragma once

#include "common/instruments/FinanceData.h"
#include "host/CommandIds.h"
#include "quote/right/DefRightBase.h"

#include <array>
#include <string>

class CGridFinance;

class CDefFinance : public CDefRightBase {
public:
    static constexpr std::uint32_t kPanelId = kRightTabFinance;
    static constexpr std::uint32_t kGridId = 1002;
    // The rows in display order.
    static const std::array<int, 37>& FinanceRowIds();

    CKtGridCtrl* CreateGrid() override;
    // Stores the stock, then rewrites the 37 rows from its finance record (empty values without
    // one).
    void SetStock(StockUserInfo* stock) override;
    // Writes the row at *counter; the new counter, or -1 when nothing was written.
    int AddFinanceRow(CGridFinance* grid, int id, int* counter);
    // The divisor and unit text of a field's value.
    static void ChooseFinanceUnit(int id, double value, std::string* unit, double* divisor);
    const HisFinanceData& GetFinanceCopy() const { return m_finance; }

private:
    HisFinanceData m_finance;
};
