#include "controls/AdvTabCtrl.h"

int CAdvTabCtrl::AddTab(std::uint32_t mask, int index, const std::string& text, int image, std::uintptr_t param)
{
    PreInsertTab(index);
    if (!exists() || index < 0)
        return -1;
    return insertItemWithImage(index, (mask & plat::TCIF_TEXT) ? text : std::string(),
                               (mask & plat::TCIF_IMAGE) ? image : -1, (mask & plat::TCIF_PARAM) ? param : 0);
}

int CAdvTabCtrl::FindTab(const std::string& text) const
{
    const int count = getItemCount();
    for (int i = 0; i < count; ++i)
        if (getItemText(i) == text)
            return i;
    return -1;
}
