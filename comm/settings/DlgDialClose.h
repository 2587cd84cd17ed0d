// The question "拨号网络" whether to hang up the line the library dialled; the caller hangs up.
#pragma once

#include "controls/OstBaseDialog.h"

constexpr std::uint32_t kIddDialClose = 129;

class CDlgDialClose : public COstBaseDialog {
public:
    // DoModal: IDOK for "是", IDCANCEL for "否" (the default button).
    explicit CDlgDialClose(plat::Window* parent = nullptr);

protected:
    bool OnInitDialog() override;
};
