// The instrument or block picker ("选择合约") and the market picker that pages open before they
// show a code: the caller sets the option word and the page record to fill and runs it
// modally; OK writes the choice into the record.
#pragma once

#include "controls/OstBaseDialog.h"
#include "formula/data/FormulaParamInfo.h"

#include <cstdint>
#include <string>

class CDlgSelStock : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 1099;
    static constexpr int kChoiceEditId = 1001;
    // Option bits: one instrument (its code goes into the record), or a list, a block (its name).
    static constexpr std::uint32_t kSingleStock = 0x800;
    static constexpr std::uint32_t kBlockMode = 0x1000;

    explicit CDlgSelStock(plat::Window* parent = nullptr);

    std::uint32_t m_nOption = 0;
    formula::FormulaParamInfo* m_pRecord = nullptr;
    // The instrument code or block name chosen (the edit's text at OK).
    std::string m_strChoice;

    // IDOK once the choice was written into the record; an unknown instrument or an empty
    // choice counts as cancelled.
    int DoModal() override;
    // Writes a choice into the record as OK does; false when it names nothing.
    bool ApplyChoice(const std::string& choice);

protected:
    void onOK() override;
};

// The market picker: the market word typed (decimal or 0x hexadecimal) on OK; another text
// keeps the dialog open.
class CDlgSelStockType : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10272;
    static constexpr int kMarketEditId = 1001;

    explicit CDlgSelStockType(plat::Window* parent = nullptr);

    std::uint16_t m_wMarket = 0;
    // The chosen market's name (its type's name in the market tables; empty when unknown).
    std::string m_strName;

protected:
    void onOK() override;
};
