// The base of the main frame's two title strips: title-button panels made by kind, painted
// by themselves, with the dialog bar's own mouse handling and no drag of the edge.
#pragma once

#include "frame/bars/DlgToolBarBase.h"
#include "app/bars/TitlePanelMaker.h"

#include <vector>

class CDlgToolBarTitleStrip : public CDlgToolBarBase {
public:
    CDlgToolBarTitleStrip();
    ~CDlgToolBarTitleStrip() override;

    // Makes the panels once; 0.
    int CreateTitleBars();
    const std::vector<TitlePanel>& GetPanels() const { return m_panels; }
    plat::Size GetDefaultSize() const override { return plat::Size{20, 20}; }
    void DestroyChildren() override { m_panels.clear(); }

protected:
    // The panel kinds in layout order and the panels' creation values.
    virtual std::vector<int> PanelKinds() const = 0;
    virtual std::uint32_t PanelDialog() const = 0;
    virtual std::uint32_t PanelStyle() const = 0;

    void onPaint(plat::Dc& dc) override;
    bool onEraseBkgnd(plat::Dc& dc) override { return plat::DialogBar::onEraseBkgnd(dc); }
    void onLButtonDown(std::uint32_t flags, plat::Point p) override { CDialogBarBase::onLButtonDown(flags, p); }
    void onMouseMove(std::uint32_t flags, plat::Point p) override { plat::Window::onMouseMove(flags, p); }

    std::vector<TitlePanel> m_panels;
};
