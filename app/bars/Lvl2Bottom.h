// The bottom level-2 bar (bar type 4112): an empty bar of the level-2 default size.
#pragma once

#include "frame/bars/DlgToolBarBase.h"
#include "app/bars/Lvl2PanelBase.h"


class CLvl2Bottom : public CDlgToolBarBase {
public:
    CLvl2Bottom()
    {
        m_size = GetDefaultSize();
        m_sizeApplied = m_size;
    }
    ~CLvl2Bottom() override { destroy(); }

    plat::Size GetDefaultSize() const override { return kLvl2DefaultSize; }
    plat::Cursor CalcResizeRect(plat::Rect& rect, int size, int kind) const override
    {
        return CalcSideResizeRect(rect, size, kind);
    }
    void ShowBar(int mode) override {}
    void OnPageTypeChanged(int show, int type, const StockUserInfo* record) override {}

protected:
    bool onEraseBkgnd(plat::Dc& dc) override { return true; }
};
