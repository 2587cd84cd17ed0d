#include "controls/lists/GfxHeaderCtrl.h"

#include "platform/controls/ListView.h"

int CGfxHeaderCtrl::SetSortColumn(int position, int ascending)
{
    const int previous = m_nSortColumn;
    m_nSortColumn = position;
    m_nSortAscending = ascending;
    SetAscending(position, ascending == 1);
    if (plat::ListView* list = GetList())
        list->invalidate(false);
    return previous;
}

bool CGfxHeaderCtrl::IsAscending(int position) const { return (m_dwAscending & GfxColumnBit(position)) != 0; }

void CGfxHeaderCtrl::SetAscending(int position, bool on)
{
    if (on)
        m_dwAscending |= GfxColumnBit(position);
    else
        m_dwAscending &= ~GfxColumnBit(position);
}

void CGfxHeaderCtrl::OnSchemeChanged()
{
    if (plat::ListView* list = GetList())
        if (list->exists())
            list->invalidate(false);
}
