#include "controls/lists/GfxFormatColumnDlg.h"

#include "controls/ControlBinding.h"
#include "controls/lists/GfxColumnManager.h"
#include "controls/lists/GfxColumnDialogTemplates.h"
#include "controls/lists/GfxCustomizeColumnDlg.h"
#include "controls/lists/GfxListDefs.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DataExchange.h"
#include "platform/paint/Dc.h"

#include <algorithm>

namespace {

constexpr const char* kGfxAverageSample = "AbCdEfGhIj MnOpQrStUvWxYz";
constexpr int kGfxAverageDivisor = 26;
constexpr int kGfxMaxWidthChars = 1024;

} // namespace

CGfxFormatColumnDlg::CGfxFormatColumnDlg(plat::Window* parent)
    : COstBaseDialog(GfxColumnDialogTemplate(IDD_GFX_FORMAT_COLUMN), parent)
{
    DDX_OstControl(*this, IDC_GFX_FORMAT_KIND, m_formats);
    DDX_OstControl(*this, IDC_GFX_FORMAT_COLUMNS, m_columns);
}

CGfxFormatColumnDlg::~CGfxFormatColumnDlg() = default;

int CGfxFormatColumnDlg::MeasureAverageCharWidth()
{
    plat::Dc dc;
    return dc.getTextExtent(kGfxAverageSample).cx / kGfxAverageDivisor;
}

void CGfxFormatColumnDlg::doDataExchange(plat::DataExchange& dx)
{
    plat::ddxText(dx, IDC_GFX_FORMAT_LABEL1, m_strLabel1);
    plat::ddxText(dx, IDC_GFX_FORMAT_LABEL2, m_strLabel2);
    plat::ddxText(dx, IDC_GFX_FORMAT_WIDTH, m_nWidthChars);
    plat::ddvMinMax(dx, IDC_GFX_FORMAT_WIDTH, m_nWidthChars, 0, kGfxMaxWidthChars);
    plat::ddxText(dx, IDC_GFX_FORMAT_EDITOR, m_strEditorKind);
}

bool CGfxFormatColumnDlg::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    // A width below 1 would divide by nothing.
    m_nAvgCharWidth = std::max(1, MeasureAverageCharWidth());
    if (!m_pManager)
        return true;
    m_pWork = std::make_unique<CGfxColumnManager>(*m_pManager);
    for (int id : m_pWork->displayedIds) {
        const int definition = m_pWork->FindColumn(id);
        if (definition < 0 || GfxColumnDisplayText(*m_pWork, definition).empty())
            continue;
        const int at = m_columns.addString(GfxColumnDisplayText(*m_pWork, definition));
        m_columns.setItemData(at, std::uintptr_t(definition));
    }
    if (m_columns.getCount() > 0) {
        ShowColumnFormat(int(m_columns.getItemData(0)));
        m_columns.setCurSel(0);
    }
    return true;
}

bool CGfxFormatColumnDlg::IsImageColumn() const
{
    return m_pWork && m_nShown >= 0 && (m_pWork->columns[std::size_t(m_nShown)].dwData & GFXC_IMAGE);
}

bool CGfxFormatColumnDlg::IsEnabledItem(int id) const
{
    const plat::Window* w = item(id);
    return w && w->isEnabled();
}

void CGfxFormatColumnDlg::ShowColumnFormat(int definition)
{
    if (!m_pWork || definition < 0 || definition >= int(m_pWork->columns.size()))
        return;
    m_nShown = definition;
    const CGfxColumnManager::CGfxColumn& c = m_pWork->columns[std::size_t(definition)];
    m_strEditorKind.clear();
    checkDlgButton(IDC_GFX_FORMAT_LEFT, 0);
    checkDlgButton(IDC_GFX_FORMAT_CENTER, 0);
    checkDlgButton(IDC_GFX_FORMAT_RIGHT, 0);
    m_nWidthChars = c.width / m_nAvgCharWidth;
    m_formats.resetContent();
    const auto enable = [this](int id, bool on) {
        if (plat::Window* w = item(id))
            w->enable(on);
    };
    if (c.dwData & GFXC_IMAGE) {
        m_strLabel1 = GfxColumnDisplayText(*m_pWork, definition);
        m_strLabel2.clear();
        enable(IDC_GFX_FORMAT_LABEL2, false);
        m_formats.setItemData(m_formats.addString("Image"), 0);
        m_formats.setCurSel(0);
        checkDlgButton(IDC_GFX_FORMAT_CENTER, 1);
        for (int id : {IDC_GFX_FORMAT_RIGHT, IDC_GFX_FORMAT_LEFT, IDC_GFX_FORMAT_CENTER, IDC_GFX_FORMAT_WIDTH})
            enable(id, false);
    } else {
        m_strLabel1 = c.text;
        m_strLabel2 = c.textDt;
        enable(IDC_GFX_FORMAT_LABEL2, true);
        m_formats.setItemData(m_formats.addString("Text"), 0);
        m_formats.setItemData(m_formats.addString("Numeric"), std::uintptr_t(GFXC_NUMERIC));
        m_formats.setItemData(m_formats.addString("Valute"), std::uintptr_t(GFXC_CURRENCY));
        m_formats.setCurSel((c.dwData & GFXC_NUMERIC) ? 1 : (c.dwData & GFXC_CURRENCY) ? 2 : 0);
        if (c.dwData & GFXC_DROPLIST)
            m_strEditorKind = "Drop list";
        else if (c.dwData & GFXC_DROPDOWN)
            m_strEditorKind = "Drop down list";
        else if (c.dwData & GFXC_EDIT)
            m_strEditorKind = "Edit";
        for (int id : {IDC_GFX_FORMAT_RIGHT, IDC_GFX_FORMAT_LEFT, IDC_GFX_FORMAT_CENTER, IDC_GFX_FORMAT_WIDTH})
            enable(id, true);
        checkDlgButton(c.align == 1 ? IDC_GFX_FORMAT_RIGHT : c.align == 2 ? IDC_GFX_FORMAT_CENTER : IDC_GFX_FORMAT_LEFT, 1);
    }
    updateData(false);
}

void CGfxFormatColumnDlg::OnWidthLeft()
{
    if (!IsEnabledItem(IDC_GFX_FORMAT_WIDTH) || m_nShown < 0 || !updateData(true))
        return;
    m_pWork->columns[std::size_t(m_nShown)].width = m_nAvgCharWidth * m_nWidthChars;
}

void CGfxFormatColumnDlg::OnLabel2Left()
{
    if (!IsEnabledItem(IDC_GFX_FORMAT_LABEL2) || m_nShown < 0 || !updateData(true))
        return;
    if (!m_strLabel2.empty())
        m_pWork->columns[std::size_t(m_nShown)].textDt = m_strLabel2;
}

void CGfxFormatColumnDlg::OnLabel1Left()
{
    if (!IsEnabledItem(IDC_GFX_FORMAT_LABEL1) || m_nShown < 0 || !updateData(true))
        return;
    // An emptied label keeps the heading it had.
    if (m_strLabel1.empty())
        return;
    CGfxColumnManager::CGfxColumn& c = m_pWork->columns[std::size_t(m_nShown)];
    if (c.dwData & GFXC_IMAGE)
        c.descr = m_strLabel1;
    else
        c.text = m_strLabel1;
    const int at = m_columns.getCurSel();
    if (at < 0)
        return;
    const std::uintptr_t data = m_columns.getItemData(at);
    m_columns.deleteString(at);
    const int again = m_columns.insertString(at, m_strLabel1);
    m_columns.setItemData(again, data);
    m_columns.setCurSel(again);
}

void CGfxFormatColumnDlg::OnFormatLeft()
{
    if (!IsEnabledItem(IDC_GFX_FORMAT_KIND) || m_nShown < 0 || IsImageColumn() || !updateData(true))
        return;
    const int at = m_formats.getCurSel();
    if (at < 0)
        return;
    int& flags = m_pWork->columns[std::size_t(m_nShown)].dwData;
    flags = (flags & ~(GFXC_NUMERIC | GFXC_CURRENCY)) | int(m_formats.getItemData(at));
}

bool CGfxFormatColumnDlg::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    switch (id) {
    case IDC_GFX_FORMAT_COLUMNS:
        if (code == plat::LBN_SELCHANGE && m_columns.getCurSel() >= 0)
            ShowColumnFormat(int(m_columns.getItemData(m_columns.getCurSel())));
        return true;
    case IDC_GFX_FORMAT_LEFT:
    case IDC_GFX_FORMAT_CENTER:
    case IDC_GFX_FORMAT_RIGHT:
        if (code == plat::BN_CLICKED && m_pWork && m_nShown >= 0)
            m_pWork->columns[std::size_t(m_nShown)].align =
                id == IDC_GFX_FORMAT_LEFT ? 0 : id == IDC_GFX_FORMAT_CENTER ? 2 : 1;
        return true;
    case IDC_GFX_FORMAT_WIDTH:
        if (code == plat::EN_KILLFOCUS)
            OnWidthLeft();
        return true;
    case IDC_GFX_FORMAT_LABEL2:
        if (code == plat::EN_KILLFOCUS)
            OnLabel2Left();
        return true;
    case IDC_GFX_FORMAT_LABEL1:
        if (code == plat::EN_KILLFOCUS)
            OnLabel1Left();
        return true;
    case IDC_GFX_FORMAT_KIND:
        if (code == plat::CBN_KILLFOCUS)
            OnFormatLeft();
        return true;
    default: return COstBaseDialog::onCommand(id, code, from);
    }
}

void CGfxFormatColumnDlg::onOK()
{
    // The definitions change places: the list's manager takes the edited ones.
    if (m_pManager && m_pWork) {
        std::swap(m_pManager->columnCount, m_pWork->columnCount);
        std::swap(m_pManager->columns, m_pWork->columns);
    }
    endDialog(plat::IDOK);
}

void CGfxFormatColumnDlg::onDestroy()
{
    m_pWork.reset();
    COstBaseDialog::onDestroy();
}
