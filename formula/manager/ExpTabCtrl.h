// The formula view tab control: a tab strip with an embedded formula tree that shows the
// manager's formulas by group, all of them, the common ones or the self-written ones.
#pragma once

#include "controls/OstTabCtrl.h"

#include <array>
#include <cstdint>
#include <memory>

namespace formula {

class CTreeCtrlFormula;

inline constexpr uint32_t kIdExpTabTree = 1001;

// The tabs and the fill flags of the tree's Refresh for each.
struct ExpTab {
    const char* text;
    int32_t fillFlags;
};
inline constexpr std::array<ExpTab, 4> kExpTabs = {
    {{"公式组", 0}, {"所有", 0x80000}, {"常用", 0x80001}, {"自编", 0x80020}}};

class CExpTabCtrl : public COstTabCtrl {
public:
    CExpTabCtrl();
    ~CExpTabCtrl() override;

    // The embedded tree while the tab control's window exists, else null.
    CTreeCtrlFormula* GetTree() const;
    // For a control made from a dialog template: the tabs and the tree, placed below tab 0.
    void PreSubclassWindow();
    // Refills the tree for the selected tab (what a click on a tab does).
    void OnSelChange();

    int OnCreate() override;
    void OnSize(uint32_t type, int cx, int cy) override;

protected:
    void onDestroy() override;
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;

private:
    bool SetUp();
    std::unique_ptr<CTreeCtrlFormula> m_tree;
};

} // namespace formula
