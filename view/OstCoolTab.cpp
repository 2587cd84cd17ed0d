#include "view/OstCoolTab.h"

#include "controls/KtListBoxIndex.h"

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
    if (m_bListMode && m_pListBox) m_pListBox->RemoveAll();
}
