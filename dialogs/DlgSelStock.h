// The instrument picker and the market picker that pages open before they show a code.
#pragma once

#include "platform/controls/Dialog.h"

#include <cstdint>
#include <string>

namespace formula {
struct FormulaParamInfo;
}

inline constexpr std::uint32_t kDlgSelStockId = 10271;
inline constexpr std::uint32_t kDlgSelStockTypeId = 10272;
inline constexpr int kDlgSelStockCodeEdit = 1001;
inline constexpr int kDlgSelStockTypeEdit = 1001;
// Picker modes: one instrument, or a list.
inline constexpr std::uint16_t kSelStockPickOne = 0x800;
inline constexpr std::uint16_t kSelStockPickList = 0x1000;

// The instrument picker: the typed code's instrument fills the caller's code record on OK; an
// unknown code keeps the dialog open.
class CDlgSelStock : public plat::Dialog {
public:
    explicit CDlgSelStock(plat::Window* parent = nullptr);

    std::uint16_t m_wMode = kSelStockPickOne;
    formula::FormulaParamInfo* m_pRecord = nullptr;

protected:
    void onOK() override;
};

// The market picker: the market word typed (decimal or 0x hexadecimal) on OK.
class CDlgSelStockType : public plat::Dialog {
public:
    explicit CDlgSelStockType(plat::Window* parent = nullptr);

    std::uint16_t m_wMarket = 0;

protected:
    void onOK() override;
};
