#include "formula/manager/OstNewWizDialog.h"

#include "platform/controls/ControlConstants.h"

namespace formula {

namespace {

constexpr uint32_t kWsExControlParent = 0x00010000;

} // namespace

COstNewWizDialog::COstNewWizDialog(plat::DialogTemplate tpl, plat::Window* parent)
    : COstBaseDialog(std::move(tpl), parent)
{
}

COstNewWizDialog::~COstNewWizDialog()
{
    // The pages are told while the window goes; they are freed after it.
    destroy();
}

void COstNewWizDialog::AddPage(std::unique_ptr<COstNewWizPage> page, int32_t id)
{
    if (!page)
        return;
    page->m_pageId = id;
    m_pages.push_back(std::move(page));
}

std::unique_ptr<COstNewWizPage> COstNewWizDialog::UnlinkPage(int32_t id)
{
    for (auto it = m_pages.begin(); it != m_pages.end(); ++it)
        if ((*it)->m_pageId == id) {
            std::unique_ptr<COstNewWizPage> page = std::move(*it);
            m_pages.erase(it);
            return page;
        }
    return nullptr;
}

int COstNewWizDialog::IndexOf(const COstNewWizPage* page) const
{
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i].get() == page)
            return static_cast<int>(i);
    return -1;
}

COstNewWizPage* COstNewWizDialog::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[size_t(index)].get() : nullptr;
}

COstNewWizPage* COstNewWizDialog::FindPage(int32_t id) const
{
    for (const auto& page : m_pages)
        if (page->m_pageId == id)
            return page.get();
    return nullptr;
}

COstNewWizPage* COstNewWizDialog::GetActivePage() const
{
    for (const auto& page : m_pages)
        if (page->m_active)
            return page.get();
    return nullptr;
}

int COstNewWizDialog::GetActiveIndex() const { return IndexOf(GetActivePage()); }

void COstNewWizDialog::EnableButton(int id, bool on)
{
    if (plat::Window* button = item(id))
        button->enable(on);
}

bool COstNewWizDialog::Activate(COstNewWizPage* page, int direction)
{
    if (!page || !exists())
        return false;
    if (!page->exists()) {
        const plat::Rect area = clientRect();
        if (!page->createAsChild(*this, area))
            return false;
        page->show(plat::SW_HIDE);
        page->m_created = 1;
        page->m_wizard = this;
        if (!page->OnInitPage())
            return false;
    }
    COstNewWizPage* previous = GetActivePage();
    if (previous == page)
        return true;
    if (previous) {
        if (!previous->OnKillActive(direction))
            return false;
        previous->show(plat::SW_HIDE);
        previous->m_active = 0;
    }
    plat::Rect place = clientRect();
    if (plat::Window* holder = m_placeholder ? item(m_placeholder) : nullptr)
        place = screenToClient(holder->windowRect());
    page->moveWindow(place);
    page->enable(true);
    page->show(plat::SW_SHOW);
    page->invalidate();
    page->updateWindow();
    page->OnSetActive();
    page->OnActivateFrom(previous, direction);
    page->m_active = 1;
    return true;
}

bool COstNewWizDialog::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    modifyExStyle(0, kWsExControlParent);
    Activate(GetFirstPage(), kWizardLeave);
    EnableButton(kIdWizardBack, false);
    const bool single = GetPageCount() < 2;
    EnableButton(kIdWizardFinish, single);
    EnableButton(kIdWizardNext, !single);
    return true;
}

bool COstNewWizDialog::SetActivePage(int32_t id)
{
    COstNewWizPage* page = FindPage(id);
    return page && Activate(page, kWizardLeave);
}

void COstNewWizDialog::ShowLastPage()
{
    if (!Activate(GetLastPage(), kWizardLeave))
        return;
    EnableButton(kIdWizardFinish, true);
    EnableButton(kIdWizardNext, false);
    EnableButton(kIdWizardBack, GetPageCount() > 1);
}

void COstNewWizDialog::OnWizardBack()
{
    COstNewWizPage* active = GetActivePage();
    if (!active)
        return;
    const int answer = active->OnWizardBack();
    if (answer == kWizardStay)
        return;
    COstNewWizPage* target = answer == 0 ? GetPage(IndexOf(active) - 1) : FindPage(answer);
    if (!Activate(target, kWizardBack))
        return;
    if (target == GetFirstPage()) {
        EnableButton(kIdWizardBack, false);
        EnableButton(kIdWizardFinish, false);
    }
    EnableButton(kIdWizardNext, true);
}

void COstNewWizDialog::OnWizardNext()
{
    COstNewWizPage* active = GetActivePage();
    if (!active)
        return;
    const int answer = active->OnWizardNext();
    if (answer == kWizardStay)
        return;
    COstNewWizPage* target = answer == 0 ? GetPage(IndexOf(active) + 1) : FindPage(answer);
    if (!Activate(target, kWizardNext))
        return;
    if (target == GetLastPage()) {
        EnableButton(kIdWizardNext, false);
        EnableButton(kIdWizardFinish, true);
    }
    EnableButton(kIdWizardBack, true);
}

void COstNewWizDialog::OnWizardFinish()
{
    if (COstNewWizPage* active = GetActivePage(); active && !active->OnKillActive(kWizardLeave))
        return;
    for (const auto& page : m_pages)
        if (page->m_created && !page->OnWizardFinish())
            return;
    updateData(true);
    endDialog(kIdWizardFinish);
}

void COstNewWizDialog::onCancel()
{
    for (const auto& page : m_pages)
        if (page->m_created && !page->OnQueryCancel())
            return;
    COstBaseDialog::onCancel();
}

void COstNewWizDialog::onDestroy()
{
    for (const auto& page : m_pages) {
        if (!page->m_created || !page->OnKillActive(kWizardLeave))
            continue; // a page that refuses stays as it is
        page->OnDestroyPage();
        page->destroy();
        page->m_created = 0;
    }
    COstBaseDialog::onDestroy();
}

bool COstNewWizDialog::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kIdWizardFinish: OnWizardFinish(); return true;
    case kIdWizardBack: OnWizardBack(); return true;
    case kIdWizardNext: OnWizardNext(); return true;
    default: return COstBaseDialog::onCommand(id, code, from);
    }
}

} // namespace formula
