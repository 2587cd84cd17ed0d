// The column settings dialog of the quote tables ("设置显示字段", template 10002): the least the
// grids' command needs so far; OK means the column groups may have changed.
#pragma once

#include "controls/OstBaseDialog.h"

#include <cstdint>

class CDlgTableSetting : public COstBaseDialog {
public:
    static constexpr std::uint32_t kTemplateId = 10002;

    explicit CDlgTableSetting(plat::Window* parent = nullptr, std::uint32_t templateId = kTemplateId);
};
