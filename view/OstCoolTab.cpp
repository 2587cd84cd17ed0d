#include "view/OstCoolTab.h"

#include "view/KtListBoxIndex.h"
#include "platform/controls/Menu.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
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
    m_tabs.clear();
    m_nCurSel = -1;
    if (exists()) invalidate();
}

// --- tabs ---

int COstCoolTab::InsertItem(int index, const std::string& text, int image, std::uintptr_t data,
                            std::uint16_t kind)
{
    TabItem item;
    item.text = text;
    item.image = image;
    item.data = data;
    item.kind = kind;
    if (auto* w = reinterpret_cast<plat::Window*>(data); w && plat::isWindow(w->id())) item.window = w->id();
    return InsertItem(index, std::move(item));
}

int COstCoolTab::InsertItem(int index, TabItem item)
{
    if (index < 0 || index > GetItemCount()) index = GetItemCount();
    m_tabs.insert(m_tabs.begin() + index, std::move(item));
    if (m_nCurSel >= index) ++m_nCurSel;
    if (exists()) invalidate();
    return index;
}

COstCoolTab::TabItem* COstCoolTab::GetItemPtr(int index)
{
    if (index < 0 || index >= GetItemCount()) return nullptr;
    return &m_tabs[static_cast<std::size_t>(index)];
}

bool COstCoolTab::DeleteItem(int index)
{
    if (index < 0 || index >= GetItemCount()) return false;
    m_tabs.erase(m_tabs.begin() + index);
    if (m_nCurSel == index) m_nCurSel = -1;
    else if (m_nCurSel > index) --m_nCurSel;
    if (exists()) invalidate();
    return true;
}

bool COstCoolTab::SetCurSel(int index, bool notify)
{
    if (index < -1 || index >= GetItemCount()) return false;
    m_nCurSel = index;
    if (exists()) invalidate();
    if (notify) NotifyParent(kTabChangeMessage, static_cast<plat::WParam>(index));
    return true;
}

plat::Rect COstCoolTab::GetStripRect() const
{
    if (m_tabs.empty()) return plat::Rect{};
    const int width = exists() ? clientRect().width() : GetItemCount() * kTabWidth;
    return plat::Rect{0, 0, width, kStripHeight};
}

int COstCoolTab::HitTestTab(plat::Point p) const
{
    if (p.y < 0 || p.y >= kStripHeight || p.x < 0) return -1;
    const int index = p.x / kTabWidth;
    return index < GetItemCount() ? index : -1;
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
                        std::to_string(i - from + 1) + "、" + m_tabs[std::size_t(i)].text);
    }
    const plat::Point at = plat::getCursorPos();
    const std::uint32_t chosen =
        menu.trackPopupMenu(plat::TPM_RETURNCMD | plat::TPM_NONOTIFY, at.x, at.y, this);
    if (chosen == 0 || int(chosen) > GetItemCount()) return 0;
    SetCurSel(int(chosen) - 1);
    return int(chosen);
}

void COstCoolTab::NotifyParent(const char* message, plat::WParam w)
{
    plat::Window* owner = parent();
    if (!owner) return;
    TabStripNotification note;
    note.pStrip = this;
    owner->send(plat::registerMessage(message), w, reinterpret_cast<plat::LParam>(&note));
}

void COstCoolTab::onPaint(plat::Dc& dc)
{
    const plat::Rect client = clientRect();
    dc.fillSolidRect(client, plat::rgb(0xEC, 0xEC, 0xEC));
    dc.setBkMode(plat::TRANSPARENT);
    for (int i = 0; i < GetItemCount(); ++i) {
        plat::Rect r{i * kTabWidth, 0, (i + 1) * kTabWidth, kStripHeight};
        if (i == m_nCurSel) dc.fillSolidRect(r, plat::rgb(0xFF, 0xFF, 0xFF));
        dc.setTextColor(plat::rgb(0, 0, 0));
        dc.drawText(m_tabs[static_cast<std::size_t>(i)].text, r,
                    plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
    }
}

void COstCoolTab::onLButtonDown(std::uint32_t, plat::Point p)
{
    const int index = HitTestTab(p);
    if (index >= 0) SetCurSel(index, true);
}

void COstCoolTab::onRButtonUp(std::uint32_t, plat::Point p)
{
    const int index = HitTestTab(p);
    if (index >= 0) NotifyParent(kTabRButtonUpMessage, static_cast<plat::WParam>(index));
}

std::unique_ptr<COstCoolTab> CreateCoolTab(plat::Window* parent, std::uint32_t flags,
                                           const std::string& caption)
{
    if (!parent || !parent->exists()) return nullptr;
    auto strip = std::make_unique<COstCoolTab>();
    if (!strip->createChild(*parent, plat::Rect{0, 0, 0, 0}, 0)) return nullptr;
    strip->setText(caption);
    strip->AddStyle(flags);
    return strip;
}

// ---- mode buttons of the formula tab groups ----

int COstCoolTab::AddModeButton(std::uint32_t flags, const std::string& text)
{
    m_modeButtons.push_back({flags, text});
    if (m_nActiveMode < 0) m_nActiveMode = 0;
    return GetModeButtonCount() - 1;
}

COstCoolTab::ModeButton* COstCoolTab::GetModeButton(int index)
{
    if (index < 0 || index >= GetModeButtonCount()) return nullptr;
    return &m_modeButtons[std::size_t(index)];
}
