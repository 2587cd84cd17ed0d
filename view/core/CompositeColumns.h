// The three columns of a composite page as its quote list links them: the centre chart, the
// right small chart and the left quote list (kept by window id, so a column that is gone gives
// null), and whether the left list and the right chart are shown.
#pragma once

#include "platform/ui/Window.h"

class CViewCutPage;

class CompositeColumns {
public:
    CViewCutPage* GetLinkedCenterPage() const;
    void SetLinkedCenterPage(CViewCutPage* page);
    CViewCutPage* GetRightChartPage() const;
    void SetRightChartPage(CViewCutPage* page);
    CViewCutPage* GetLeftListPage() const;
    void SetLeftListPage(CViewCutPage* page);
    bool IsLeftQuoteListShown() const { return m_leftListShown; }
    bool IsRightSmallChartShown() const { return m_rightChartShown; }
    void SetLeftQuoteListShown(bool shown) { m_leftListShown = shown; }
    void SetRightSmallChartShown(bool shown) { m_rightChartShown = shown; }

private:
    plat::WindowId m_center = 0;
    plat::WindowId m_rightChart = 0;
    plat::WindowId m_leftList = 0;
    bool m_leftListShown = true;
    bool m_rightChartShown = true;
};
