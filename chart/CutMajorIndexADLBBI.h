// The advance/decline pane of a market index; the record kind it was made for selects the index.
#pragma once

#include "chart/CutPane.h"

class CCutMajorIndexADLBBI : public CCutPane {
public:
    CCutMajorIndexADLBBI(const plat::Rect& rect, CKtView* view, const StockUserInfo* stock, int kind)
        : CCutPane(rect, view, stock), m_nKind(kind)
    {
    }
    const char* GetRuntimeClass() const override { return "CCutMajorIndexADLBBI"; }
    // The low 16 bits of the record kind it was made for.
    int GetKind() const { return m_nKind; }

private:
    int m_nKind = 0;
};
