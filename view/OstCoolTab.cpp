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

std::unique_ptr<COstCoolTab> CreateCoolTab(plat::Window& parent, std::uint32_t flags, const std::string& caption)
{
    auto tab = std::make_unique<COstCoolTab>();
    plat::CreateParams p;
    p.parent = &parent;
    p.text = caption;
    p.style = plat::WS_CHILD | plat::WS_VISIBLE;  // the strip's own style flags come with its tabs
    p.className = "COstCoolTab";
    if (!tab->create(p)) return nullptr;
    return tab;
}
