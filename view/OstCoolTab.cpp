#include "view/OstCoolTab.h"

#include "controls/KtListBoxIndex.h"
#include "platform/controls/Menu.h"
#include "platform/ui/Input.h"

COstCoolTab::COstCoolTab() = default;

COstCoolTab::~COstCoolTab()
{
    m_pListBox.reset();
    destroy();
}

bool COstCoolTab::SetListMode(bool on)
{
    m_bListMode = on;
    if (!on) {
        if (m_pListBox && m_pListBox->exists()) m_pListBox->show(plat::SW_HIDE);
        return true;
    }
    if (!m_pListBox) {
        auto list = std::make_unique<CKtListBoxIndex>();
        if (!exists() || !list->Create(CKtListBoxIndex::kStyle, plat::Rect{}, *this, CKtListBoxIndex::kControlId))
            return false;
        m_pListBox = std::move(list);
    }
    m_pListBox->show(plat::SW_SHOW);
    return true;
}

int COstCoolTab::AddListItem(const InfoIndex& record)
{
    if (!m_bListMode || !m_pListBox) return -1;
    return m_pListBox->AddItem(record);
}

void COstCoolTab::DeleteAllItems()
{
    if (m_bListMode && m_pListBox) {
        m_pListBox->RemoveAll();
        return;
    }
    m_items.clear();
    m_nCurSel = -1;
}

int COstCoolTab::InsertItem(int index, const TabItem& item)
{
    if (index < 0 || index > GetItemCount()) index = GetItemCount();
    m_items.insert(m_items.begin() + index, item);
    if (m_nCurSel >= index) ++m_nCurSel;
    invalidate(false);
    return index;
}

COstCoolTab::TabItem* COstCoolTab::GetItemPtr(int index)
{
    if (index < 0 || index >= GetItemCount()) return nullptr;
    return &m_items[static_cast<std::size_t>(index)];
}

bool COstCoolTab::DeleteItem(int index)
{
    if (index < 0 || index >= GetItemCount()) return false;
    m_items.erase(m_items.begin() + index);
    if (m_nCurSel == index) m_nCurSel = -1;
    else if (m_nCurSel > index) --m_nCurSel;
    invalidate(false);
    return true;
}

bool COstCoolTab::SetCurSel(int index, bool /*notify*/)
{
    if (index < -1 || index >= GetItemCount()) return false;
    m_nCurSel = index;
    invalidate(false);
    return true;
}

int COstCoolTab::TrackTabMenu(int first, int end)
{
    const int from = first < 0 ? 0 : first;
    const int to = end < 0 || end > GetItemCount() ? GetItemCount() : end;
    if (from >= to) return 0;
    plat::Menu menu;
    for (int i = from; i < to; ++i) {
        const std::uint32_t flags = plat::MF_STRING | (i == m_nCurSel ? plat::MF_CHECKED : 0);
        menu.appendMenu(flags, std::uint32_t(i + 1),
                        std::to_string(i - from + 1) + "、" + m_items[std::size_t(i)].strTitle);
    }
    const plat::Point at = plat::getCursorPos();
    const std::uint32_t chosen =
        menu.trackPopupMenu(plat::TPM_RETURNCMD | plat::TPM_NONOTIFY, at.x, at.y, this);
    if (chosen == 0 || int(chosen) > GetItemCount()) return 0;
    SetCurSel(int(chosen) - 1);
    return int(chosen);
}
