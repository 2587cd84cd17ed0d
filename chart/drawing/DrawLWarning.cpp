#include "chart/drawing/DrawLWarning.h"

#include "dialogs/PriceAlertList.h"

bool HasOpenAlertEntry(const CDrawLine& line, const PriceAlertList& list)
{
    if (list.IsEmpty())
        return true;
    for (const PriceAlertEntry& entry : list.Entries())
        if (entry.alertId == line.m_nAlertId && entry.status == 0)
            return true;
    return false;
}
