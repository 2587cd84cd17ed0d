// The XP-style bar of the main frame and of the information-browse dialog: a light face, hot
// and checked buttons as framed tinted rectangles, icons lifted over a shadow when hot, and
// embedded controls that vanish while the bar lies vertically.
#pragma once

#include "controls/KtCJToolBar.h"

// Layout modes of the bar.
inline constexpr int kXPLayoutNone = 0;
inline constexpr int kXPLayoutVertical = 1;
inline constexpr int kXPLayoutOther = 2;
// The bar of the information-browse dialog.
inline constexpr std::uint32_t kInfoBrowseToolBarId = 10125;

class CToolBarXP : public CKtCJToolBar {
public:
    CToolBarXP() = default;

    // LoadToolBar; then no inner borders and exactly the drop-down-arrows extended style.
    // FALSE (and nothing changed) when the load failed.
    bool LoadToolBarXP(std::uint32_t resourceId);
    plat::Size CalcDynamicLayout(int nLength, std::uint32_t dwMode) override;
    int LayoutMode() const { return m_nLayoutMode; }

    // The base procedure, then for TB_GETBUTTON during a layout: placeholders read hidden
    // while the bar is laid out for a vertical dock and shown otherwise.
    plat::LParam DefWindowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) const override;

protected:
    void paintButtons(plat::Dc& dc) override;

private:
    int m_nLayoutMode = kXPLayoutNone;
};
