#include "controls/lists/GfxCustomizeColumnDlg.h"

#include "controls/ControlBinding.h"
#include "controls/lists/GfxColumnDialogTemplates.h"
#include "controls/lists/GfxColumnManager.h"
#include "controls/lists/GfxListDefs.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"

#include <algorithm>

std::string GfxColumnDisplayText(const CGfxColumnManager& manager, int definition)
{
    if (definition < 0 || definition >= int(manager.columns.size()))
        return {};
    const CGfxColumnManager::CGfxColumn& c = manager.columns[std::size_t(definition)];
    if ((c.dwData & GFXC_IMAGE) && !c.descr.empty())
        return c.descr;
    return c.text;
}

CGfxCustomizeColumnDlg::CGfxCustomizeColumnDlg(plat::Window* parent)
    : COstBaseDialog(GfxColumnDialogTemplate(IDD_GFX_CUSTOMIZE_COLUMNS), parent)
{
    DDX_OstControl(*this, IDC_GFX_AVAILABLE, m_available);
    DDX_OstControl(*this, IDC_GFX_SHOWN, m_shown);
}

void CGfxCustomizeColumnDlg::Enable(int id, bool on)
{
    if (plat::Window* w = item(id))
        w->enable(on);
}

bool CGfxCustomizeColumnDlg::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    if (!m_pManager)
        return true;
    const CGfxColumnManager& m = *m_pManager;
    for (std::size_t d = 0; d < m.columns.size(); ++d) {
        const std::string text = GfxColumnDisplayText(m, int(d));
        if (m.IsColumnDisplayed(m.columns[d].id) || text.empty())
            continue;
        const int at = m_available.addString(text);
        m_available.setItemData(at, std::uintptr_t(m.columns[d].id));
    }
    for (int id : m.displayedIds) {
        const std::string text = GfxColumnDisplayText(m, m.FindColumn(id));
        if (text.empty())
            continue;
        const int at = m_shown.addString(text);
        m_shown.setItemData(at, std::uintptr_t(id));
    }
    return true;
}

void CGfxCustomizeColumnDlg::UpdateShownButtons()
{
    const std::vector<int> selected = m_shown.getSelItems();
    Enable(IDC_GFX_REMOVE, !selected.empty());
    const bool one = selected.size() == 1;
    Enable(IDC_GFX_DOWN, one && selected[0] < m_shown.getCount() - 1);
    Enable(IDC_GFX_UP, one && selected[0] > 0);
}

void CGfxCustomizeColumnDlg::MoveSelected(plat::ListBox& from, plat::ListBox& to)
{
    std::vector<int> selected = from.getSelItems();
    // From the last selected to the first: entries chosen together arrive in reverse.
    std::sort(selected.rbegin(), selected.rend());
    for (int index : selected) {
        const std::string text = from.getText(index);
        const std::uintptr_t id = from.getItemData(index);
        from.deleteString(index);
        const int at = to.addString(text);
        to.setItemData(at, id);
    }
    Enable(plat::IDOK, true);
}

void CGfxCustomizeColumnDlg::OnAdd()
{
    MoveSelected(m_available, m_shown);
    Enable(IDC_GFX_ADD, m_available.getSelCount() > 0);
}

void CGfxCustomizeColumnDlg::OnRemove()
{
    MoveSelected(m_shown, m_available);
    UpdateShownButtons();
}

void CGfxCustomizeColumnDlg::OnMove(bool down)
{
    const std::vector<int> selected = m_shown.getSelItems();
    if (selected.size() != 1)
        return;
    Enable(plat::IDOK, true);
    const int index = selected[0];
    const int to = down ? index + 1 : index - 1;
    if (to >= 0 && to < m_shown.getCount()) {
        const std::string text = m_shown.getText(index);
        const std::uintptr_t id = m_shown.getItemData(index);
        m_shown.deleteString(index);
        const int at = m_shown.insertString(to, text);
        m_shown.setItemData(at, id);
        m_shown.setSel(-1, false);
        m_shown.setSel(at, true);
    }
    UpdateShownButtons();
}

void CGfxCustomizeColumnDlg::OnConfirm()
{
    if (m_shown.getCount() == 0) {
        plat::messageBox(this, kGfxNoColumnMessage, {}, plat::MB_OK);
        return;
    }
    if (m_pManager) {
        std::vector<int> ids{0};
        for (int i = 0; i < m_shown.getCount(); ++i)
            ids.push_back(int(m_shown.getItemData(i)));
        m_pManager->SetDisplayedColumns(int(ids.size()), ids.data());
    }
    endDialog(plat::IDOK);
}

void CGfxCustomizeColumnDlg::onOK() { OnConfirm(); }

bool CGfxCustomizeColumnDlg::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    switch (id) {
    case IDC_GFX_AVAILABLE:
        if (code == plat::LBN_SELCHANGE)
            Enable(IDC_GFX_ADD, m_available.getSelCount() > 0);
        else if (code == plat::LBN_DBLCLK)
            OnAdd();
        return true;
    case IDC_GFX_SHOWN:
        if (code == plat::LBN_SELCHANGE)
            UpdateShownButtons();
        else if (code == plat::LBN_DBLCLK)
            OnRemove();
        return true;
    case IDC_GFX_ADD: OnAdd(); return true;
    case IDC_GFX_REMOVE: OnRemove(); return true;
    case IDC_GFX_UP: OnMove(false); return true;
    case IDC_GFX_DOWN: OnMove(true); return true;
    case IDC_GFX_RESTORE:
        m_bRestoreDefaults = 1;
        OnConfirm();
        return true;
    default: return COstBaseDialog::onCommand(id, code, from);
    }
}
