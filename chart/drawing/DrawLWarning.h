// The alert line tool: a horizontal price line that registers a break-price alert; it is never
// erased or copied, and goes when its alert has fired.
#pragma once

#include "chart/drawing/DrawLine.h"

class PriceAlertList;

class CDrawLWarning : public CDrawLine {
public:
    CDrawLWarning(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
    {
        LoadPenSettings("dwrect");
    }
    const char* GetRuntimeClass() const override { return "CDrawLWarning"; }
};

// TRUE when the list is empty or holds an entry with the line's alert id and status 0.
bool HasOpenAlertEntry(const CDrawLine& line, const PriceAlertList& list);
