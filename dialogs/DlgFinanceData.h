// The finance and ex-rights dialog (229): the finance figures and ex-rights records of one
// instrument. The tables come with the finance data; the dialog keeps the instrument shown.
#pragma once

#include "platform/controls/Dialog.h"

#include <cstdint>

struct StockUserInfo;

class CDlgFinanceData : public plat::Dialog {
public:
    static constexpr std::uint32_t kDialogId = 229;
    explicit CDlgFinanceData(plat::Window* parent = nullptr);
    void SetStock(const StockUserInfo* stock) { m_pStock = stock; }
    const StockUserInfo* GetStock() const { return m_pStock; }

private:
    const StockUserInfo* m_pStock = nullptr;
};
