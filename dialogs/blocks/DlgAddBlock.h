// The add-to-block dialog: the user picks one user block; the dialog appends the active
// view's selection to it, or tells its parent the name, by its mode.
#pragma once

#include "controls/OstBaseDialog.h"
#include "controls/OstListCtrlBase.h"

#include <cstdint>
#include <string>

class CDlgAddBlock : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 1101;
    static constexpr int kSummaryId = 1309;
    static constexpr int kBlockListId = 1038;
    static constexpr int kStockListId = 1037;
    static constexpr int kSettingsButtonId = 1520;

    CDlgAddBlock(int mode, plat::Window* parent = nullptr);

    // The block chosen on OK (empty when no row was selected).
    const std::string& GetChosenBlock() const { return m_strChosen; }

    int m_nMode = 0;
    // Its low 16 bits are compared with 241 and 242.
    int m_nKind = 0;
    plat::Window* m_pParent = nullptr;
    std::string m_strChosen;
    // Set in the mode with bit 64.
    std::string m_strResult;
    std::string m_strCategory;
    COstListCtrlBase m_blockList;
    COstListCtrlBase m_stockList;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void FillBlockList(const std::string& category);
    void FillStockList(const std::string& block);
};
