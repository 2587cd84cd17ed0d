// The tab definition dialog (30863 "定义常用TAB页"): a table host's tab lines, or a category.
#pragma once

#include "platform/controls/Dialog.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::uint32_t kDlgNalTabManageSetId = 30863;
inline constexpr int kNalTabLinesEdit = 1001;

class CNalTabManageSet : public plat::Dialog {
public:
    CNalTabManageSet();

    // In and out: the host's tab lines (key=value), edited one per line while the host-edit flag
    // is set; otherwise the current category.
    std::vector<std::string> m_tabLines;
    bool m_bHostEdit = false;
    std::string m_strCategory;

protected:
    bool onInitDialog() override;
    void onOK() override;
};
