// A bottom strip holding a page's skinned tab strip.
#pragma once

#include "frame/bars/DlgToolBarBase.h"
#include "frame/bars/DialogBarRegistry.h"

#include <memory>

class COstCoolTab;

inline constexpr std::uint16_t kBarTypePageTabs = kBarTypePageBar;
inline constexpr std::uint32_t kPageTabFlags = 0x20000;

class CDlgToolBarPage : public CDlgToolBarBase {
public:
    CDlgToolBarPage();
    ~CDlgToolBarPage() override;

    // Makes the tab strip once; the strip (null when it can't be made).
    COstCoolTab* CreatePageTabs();
    COstCoolTab* GetTabs() const { return m_pTabs.get(); }
    plat::Size GetDefaultSize() const override { return plat::Size{20, 20}; }
    void RecalcLayout() override;
    void DestroyChildren() override;

protected:
    bool onEraseBkgnd(plat::Dc& dc) override { return plat::DialogBar::onEraseBkgnd(dc); }

private:
    std::unique_ptr<COstCoolTab> m_pTabs;
};
