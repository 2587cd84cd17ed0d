// The narrow strip down the left of the main frame with two title-button panels.
#pragma once

#include "app/bars/DlgToolBarBase.h"
#include "app/bars/TitlePanelMaker.h"

#include <vector>

// The left strip: panel 100 at the top as high as its buttons, panel 101 below to the bottom.
class CDlgToolBarMainLeft : public CDlgToolBarBase {
public:
    CDlgToolBarMainLeft();
    ~CDlgToolBarMainLeft() override;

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
