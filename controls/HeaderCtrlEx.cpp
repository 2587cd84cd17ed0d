#include "controls/HeaderCtrlEx.h"

bool CHeaderCtrlEx::SubclassWindow(plat::ListView& list)
{
    if (!list.exists()) return false;
    m_pList = &list;
    return true;
}
