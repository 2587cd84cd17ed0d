// The strip across the top of the main frame with eight title-button panels.
#pragma once

#include "app/bars/DlgToolBarBase.h"
#include "app/bars/TitlePanelMaker.h"

#include <vector>

// The top strip: panels of kinds 11, 12, 13, 14, 15, 16 and 18 side by side, kind 20 taking the rest.
class CDlgToolBarMainEx : public CDlgToolBarBase {
public:
    CDlgToolBarMainEx();
    ~CDlgToolBarMainEx() override;

    // Makes the panels once; 0.
    int CreateTitleBars();
    const std::vector<TitlePanel>& GetPanels() const { return m_panels; }
    plat::Size GetDefaultSize() const override { return plat::Size{20, 20}; }
    void RecalcLayout() override;
    void DestroyChildren() override { m_panels.clear(); }

protected:
    void onPaint(plat::Dc& dc) override;
    bool onEraseBkgnd(plat::Dc& dc) override { return plat::DialogBar::onEraseBkgnd(dc); }
    void onLButtonDown(std::uint32_t flags, plat::Point p) override { CDialogBarBase::onLButtonDown(flags, p); }
    void onMouseMove(std::uint32_t flags, plat::Point p) override { plat::Window::onMouseMove(flags, p); }

private:
    std::vector<TitlePanel> m_panels;
};
