#include "app/title/SelfDrawMenu.h"

#include "app/title/SelfMenuItemData.h"
#include "controls/SkinPainters.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/paint/Screen.h"

CSelfDrawMenu::CSelfDrawMenu() : m_nBorderWidth(plat::getSystemMetrics(plat::SM_CXBORDER))
{
    setOwnerDraw([this](plat::MeasureItemStruct& item) { MeasureItem(item); },
                 [this](plat::DrawItemStruct& item) { DrawItem(item); });
}

bool CSelfDrawMenu::InsertItem(std::uint32_t position, std::uint32_t flags, std::uint32_t id,
                               const std::string& text)
{
    ++m_nInsertedItems;
    return insertMenu(position, flags, id, text);
}

void CSelfDrawMenu::DrawItem(plat::DrawItemStruct& item)
{
    const auto* data = reinterpret_cast<const CSelfMenuItemData*>(item.itemData);
    if (!data || !data->m_pImage || !data->m_pHoverImage || !item.dc) return;
    const int x = item.rcItem.left;
    const int y = item.rcItem.top;
    const bool selected = (item.itemState & plat::ODS_SELECTED) != 0;
    if (item.itemAction & plat::ODA_DRAWENTIRE) DrawBitmapAt(*item.dc, x, y, *data->m_pImage);
    if (selected && (item.itemAction & (plat::ODA_DRAWENTIRE | plat::ODA_SELECT)))
        DrawBitmapAt(*item.dc, x, y, *data->m_pHoverImage);
    if (!selected && (item.itemAction & plat::ODA_SELECT)) DrawBitmapAt(*item.dc, x, y, *data->m_pImage);
}

void CSelfDrawMenu::MeasureItem(plat::MeasureItemStruct& item)
{
    const auto* data = reinterpret_cast<const CSelfMenuItemData*>(item.itemData);
    if (!data || !data->m_pImage || data->m_pImage->isNull()) return;
    item.itemWidth = data->m_pImage->width() - plat::getSystemMetrics(plat::SM_CXMENUCHECK) + 1;
    item.itemHeight = data->m_pImage->height();
}
