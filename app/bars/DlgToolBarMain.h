// The left strip holding the main tool bar of eleven chart commands.
#pragma once

#include "frame/bars/DlgToolBarBase.h"

#include <memory>

class COstToolBarBase;

inline constexpr std::uint16_t kBarTypeMainToolBar = 0x1002;
inline constexpr std::uint32_t kMainToolBarId = 28598;

class CDlgToolBarMain : public CDlgToolBarBase {
public:
    CDlgToolBarMain();
    ~CDlgToolBarMain() override;

    COstToolBarBase* GetToolBar() const { return m_pToolBar.get(); }
    plat::Size GetDefaultSize() const override { return plat::Size{30, 30}; }
    void RecalcLayout() override;
    void DestroyChildren() override;

protected:
    int onCreate() override;
    bool onEraseBkgnd(plat::Dc&) override { return true; }

private:
    std::unique_ptr<COstToolBarBase> m_pToolBar;
};
