#include "formula/editor/DlgNotesAndEidolon.h"

#include "formula/engine/Expression.h"
#include "formula/manager/DlgFormulaMan.h"
#include "formula/manager/LibraryState.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Screen.h"

namespace formula {

namespace {

plat::DialogTemplate NotesTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgNotesId;
    t.caption = "指标说明";
    t.rect = {0, 0, 200, 99};
    t.style |= plat::WS_THICKFRAME;
    t.editText(kIdNotesEdit, {4, 4, 192, 72},
               plat::ES_MULTILINE | plat::ES_WANTRETURN | plat::ES_AUTOVSCROLL | plat::WS_VSCROLL);
    t.defPushButton("保存", 1, {96, 80, 48, 14});
    t.pushButton("关闭", 2, {148, 80, 48, 14});
    return t;
}

} // namespace

CDlgNotesAndEidolon::CDlgNotesAndEidolon(plat::Window* parent, int mode)
    : COstBaseDialog(NotesTemplate(), parent), m_mode(mode)
{
}

CDlgNotesAndEidolon::~CDlgNotesAndEidolon() = default;

bool CDlgNotesAndEidolon::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    const uint32_t multi = plat::WS_CHILD | plat::ES_MULTILINE | plat::ES_WANTRETURN | plat::ES_AUTOVSCROLL;
    if (!m_wizardText.exists())
        m_wizardText.create(multi, plat::Rect{0, 0, 10, 10}, *this, kIdWizardTextEdit);
    if (!m_wizard.exists()) {
        m_wizard.Create(*this, plat::Rect{0, 0, 10, 10}, kIdWizardWindow, plat::WS_BORDER | plat::WS_TABSTOP,
                        plat::WS_EX_CLIENTEDGE);
        m_wizard.SetFont(dialogFont());
    }
    if (plat::Window* notes = item(kIdNotesEdit))
        notes->show(m_mode == kNotesMode ? plat::SW_SHOW : plat::SW_HIDE);
    m_wizardText.show(m_mode == kWizardTextMode ? plat::SW_SHOW : plat::SW_HIDE);
    m_wizard.show(m_mode == kWizardMode ? plat::SW_SHOW : plat::SW_HIDE);
    Centre();
    Layout();
    return true;
}

void CDlgNotesAndEidolon::Centre()
{
    // A hidden formula manager owns it too: the work area takes its place then.
    centreOnOwner();
}

plat::Window* CDlgNotesAndEidolon::Content() const
{
    switch (m_mode) {
    case kNotesMode: return item(kIdNotesEdit);
    case kWizardTextMode: return const_cast<plat::Edit*>(&m_wizardText);
    default: return const_cast<CEditEidolon*>(&m_wizard);
    }
}

void CDlgNotesAndEidolon::Layout()
{
    plat::Window* save = item(1);
    plat::Window* close = item(2);
    if (!exists() || !save || !close)
        return;
    const plat::Rect client = clientRect();
    const plat::Rect b = save->windowRect();
    const int w = b.right - b.left, h = b.bottom - b.top;
    const int content = client.bottom - (h + 4);
    // The strip is one button plus 4 high; both buttons sit 4 pixels below the content.
    close->moveWindow(client.right - 5 - w, content + 4, w, h);
    const int saveLeft = client.right - (m_mode == kWizardTextMode ? 5 : 10) - 2 * w;
    save->moveWindow(saveLeft, content + 4, w, h);
    if (plat::Window* c = Content())
        c->moveWindow(0, 0, client.right, content);
}

void CDlgNotesAndEidolon::onSize(uint32_t type, int cx, int cy)
{
    COstBaseDialog::onSize(type, cx, cy);
    Layout();
}

void CDlgNotesAndEidolon::ShowOnly(plat::Window* content, const std::string& title)
{
    setText(title);
    for (plat::Window* w : {item(kIdNotesEdit), static_cast<plat::Window*>(&m_wizardText),
                            static_cast<plat::Window*>(&m_wizard)})
        if (w && w != content)
            w->show(plat::SW_HIDE);
    if (content && !content->isVisible())
        content->show(plat::SW_SHOW);
    Layout();
}

void CDlgNotesAndEidolon::SetNotes(const std::string& text, const std::string& name)
{
    plat::Window* notes = item(kIdNotesEdit);
    ShowOnly(notes, name + "指标用法");
    if (notes)
        notes->setText(text);
}

void CDlgNotesAndEidolon::SetWizardText(const std::string& text, const std::string& name)
{
    ShowOnly(&m_wizardText, name + "参数精灵");
    m_wizardText.setText(text);
}

void CDlgNotesAndEidolon::ShowParamWizard(const std::string& text, CExpression* formula, const std::string& name)
{
    m_formula = formula;
    ShowOnly(&m_wizard, name + "参数修改");
    m_wizard.SetWizardText(text, formula, true);
}

void CDlgNotesAndEidolon::ShowParamLines(const std::vector<std::string>& lines, CExpression* formula,
                                         const std::string& name)
{
    m_formula = formula;
    ShowOnly(&m_wizard, name + "参数修改");
    m_wizard.SetParamLines(lines, formula, true);
}

std::string CDlgNotesAndEidolon::GetText() const
{
    if (m_mode == kNotesMode) {
        const plat::Window* notes = item(kIdNotesEdit);
        return notes ? notes->text() : std::string();
    }
    return m_mode == kWizardTextMode ? m_wizardText.text() : std::string();
}

std::string CDlgNotesAndEidolon::WizardWindowText() const { return m_wizard.Text(); }

void CDlgNotesAndEidolon::ClearContent()
{
    if (m_mode == kWizardMode)
        m_wizard.ClearText();
    else if (plat::Window* c = Content())
        c->setText({});
    m_formula = nullptr;
}

void CDlgNotesAndEidolon::onOK()
{
    // A number out of range is put back with a word, and the wizard stays for another look.
    if (m_mode == kWizardMode && !m_wizard.TakeRanges())
        return;
    if (m_mode == kWizardMode)
        m_wizard.ClearText();
    if (m_mode == kNotesMode && m_formula)
        m_formula->SetNotes(GetText());
    m_formula = nullptr;
    ShowDialog(plat::SW_HIDE);
    if (CDlgFormulaMan* manager = Library().manager)
        manager->SaveAll();
}

void CDlgNotesAndEidolon::onCancel()
{
    if (m_mode == kWizardMode)
        m_wizard.ClearText();
    m_formula = nullptr;
    ShowDialog(plat::SW_HIDE);
}

plat::LParam CDlgNotesAndEidolon::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kMsgCompileUpdateData)) {
        // A parameter changed in the wizard: the host recomputes what uses the formula.
        if (Library().mainWindow && m_formula)
            plat::sendMessage(Library().mainWindow, msg, 0, reinterpret_cast<plat::LParam>(m_formula));
        return 0;
    }
    return COstBaseDialog::onMessage(msg, w, l);
}

} // namespace formula
