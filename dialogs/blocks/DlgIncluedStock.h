// The calculation range picker "选择范围": a check list of market types and blocks that tells the
// window that opened it which ones make up a range and keeps the range's instruments (mode 0), or
// edits the common blocks of UsrDefblock.def (mode 2).
#pragma once

#include "controls/OstBaseDialog.h"
#include "controls/OstListCtrlBase.h"

#include <cstdint>
#include <string>
#include <vector>

class CDlgIncluedStock : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 342;
    static constexpr int kListId = 1038;
    static constexpr int kSearchId = 10036;
    static constexpr int kNamesId = 10037;
    static constexpr int kRangeMode = 0;
    static constexpr int kCommonBlocksMode = 2;
    // The row data of a block.
    static constexpr std::intptr_t kBlockRow = -1;

    explicit CDlgIncluedStock(plat::Window* parent = nullptr);

    int m_nMode = kRangeMode;  // set before the run
    COstListCtrlBase m_list;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    int AddRow(const std::string& text, std::intptr_t data, bool ticked);
    void FillRanges();
    void FillCommonBlocks();
    void OnSearch();
    void ShowTickedNames();
    bool SaveCommonBlocks();

    plat::Window* m_pParent = nullptr;  // asked for its range and told the new one
};

// The section of UsrDefblock.def that holds the common blocks.
inline constexpr const char* kCommonBlocksSection = "常用板块";
