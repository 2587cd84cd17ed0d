#include "controls/SkinnedDialog.h"

#include "common/DibFile.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Messages.h"

CSkinnedDialog::CSkinnedDialog(plat::DialogTemplate tpl, plat::Window* parent)
    : COstBaseDialog(std::move(tpl), parent)
{
}

CSkinnedDialog::~CSkinnedDialog() = default;

bool CSkinnedDialog::LoadBackground(const std::string& path)
{
    plat::Bitmap back;
    if (!LoadDibFile(back, path) || back.isNull())
        return false;
    m_bmpBack = std::move(back);
    const int cx = m_bmpBack.width(), cy = m_bmpBack.height();
    moveWindow(0, 0, cx, cy);
    const plat::Rect area = plat::workArea();
    moveWindow(area.left + (area.width() - cx) / 2, area.top + (area.height() - cy) / 2, cx, cy);
    return true;
}

bool CSkinnedDialog::AddItem(int id, const std::string& key, ControlPosFlag flagUse)
{
    return AddControlItem(this, id, PosSection(), key, m_items, flagUse);
}

void CSkinnedDialog::TrackHover(plat::Point p)
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const ControlItem& item = m_items[i];
        if (!item.rect.contains(p) || !IsHotItem(item))
            continue;
        if (m_nHover == int(i))
            return;
        // The item leaving hover goes back to its plain picture.
        if (m_nHover > 0 && m_nHover < int(m_items.size()))
            invalidateRect(m_items[std::size_t(m_nHover)].rect);
        m_nHover = int(i);
        invalidateRect(item.rect);
        return;
    }
    ResetHover();
}

void CSkinnedDialog::ResetHover()
{
    if (m_nHover == 0)
        return;
    if (m_nHover < int(m_items.size()))
        invalidateRect(m_items[std::size_t(m_nHover)].rect);
    m_nHover = 0;
}

bool CSkinnedDialog::DispatchClick(plat::Point p)
{
    // An action may end or destroy the window: the items are walked on a copy of the ids.
    std::vector<int> hit;
    for (const ControlItem& item : m_items)
        if (item.rect.contains(p))
            hit.push_back(item.id);
    const plat::WindowId self = id();
    for (int itemId : hit) {
        OnItemClick(itemId);
        if (!plat::Window::fromId(self))
            return false;
    }
    if (DragsFrom(p))
        post(plat::WM_NCLBUTTONDOWN, plat::WParam(plat::HTCAPTION), plat::makeLParam(p.x, p.y));
    return true;
}

void CSkinnedDialog::PaintSkin(plat::Dc& dc, const std::string& hotPath)
{
    if (m_bmpBack.isNull())
        return;
    dc.drawBitmap(0, 0, m_bmpBack);
    if (m_nHover <= 0 || m_nHover >= int(m_items.size()))
        return;
    plat::Bitmap hot;
    if (!LoadDibFile(hot, hotPath) || hot.isNull())
        return;
    const plat::Rect r = m_items[std::size_t(m_nHover)].rect;
    dc.drawBitmap(r, hot, r);
}

void CSkinnedDialog::onMouseMove(std::uint32_t flags, plat::Point p)
{
    TrackHover(p);
    COstBaseDialog::onMouseMove(flags, p);
}

void CSkinnedDialog::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    if (DispatchClick(p))
        COstBaseDialog::onLButtonDown(flags, p);
}
