// The block wizard (dialog 10263 "板块向导"), as far as its callers ask of it so far: the block
// it edits and whether the user confirmed a change.
#pragma once

#include "controls/OstBaseDialog.h"

#include <cstdint>
#include <string>

class NALBlockWIZDlg : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10263;
    static constexpr int kBlockNameId = 1001;

    explicit NALBlockWIZDlg(plat::Window* parent = nullptr);

    // The block to edit, in its group and block-name fields.
    std::string m_strGroupName;
    std::string m_strBlockName;

protected:
    bool OnInitDialog() override;
};
