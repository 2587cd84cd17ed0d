#include "formula/editor/DlgFormulaEdit.h"

#include "formula/editor/DlgNotesAndEidolon.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/manager/DlgFormulaMan.h"
#include "formula/manager/PasswordDialogs.h"
#include "formula/tree/TreeCtrlFormula.h"
#include "platform/controls/Button.h"
#include "platform/controls/ControlConstants.h"

namespace formula {

namespace {

plat::DialogTemplate EditTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgFormulaEditId;
    t.caption = "";
    t.rect = {0, 0, 338, 230};
    t.style |= plat::WS_THICKFRAME;
    t.ltext("公式名称", 1089, {7, 9, 36, 8});
    t.editText(kIdEditName, {45, 7, 80, 13});
    t.checkBox("密码保护", kIdEditPasswordBox, {132, 8, 44, 10});
    t.editText(kIdEditPassword, {178, 7, 60, 13}, plat::ES_PASSWORD | plat::WS_DISABLED);
    t.ltext("公式描述", 32795, {7, 26, 36, 8});
    t.editText(kIdEditDescription, {45, 24, 193, 13});
    t.ltext("组", 7020, {244, 9, 12, 8});
    t.comboBox(kIdEditGroup, {258, 7, 73, 80});
    t.radioButton("主图叠加", kIdEditOverlay, {244, 26, 44, 10});
    t.radioButton("副图", kIdEditSubChart, {290, 26, 40, 10});
    t.pushButton("编译公式", 1006, {7, 42, 50, 14});
    t.pushButton("保存", 7056, {62, 42, 50, 14});
    t.editText(kIdEditStatus, {7, 210, 324, 13}, plat::ES_READONLY | plat::ES_MULTILINE);
    t.pushButton("确认", 1, {0, 0, 0, 0}, plat::WS_DISABLED);
    t.pushButton("取消", 2, {0, 0, 0, 0});
    return t;
}

} // namespace

const char* KindName(int kind)
{
    switch (kind) {
    case 1: return kTreeTech;
    case 2: return kTreeExplorer;
    case 4: return kTreeSystem;
    case 8: return kTreeKColor;
    default: return "";
    }
}

CDlgFormulaEdit::CDlgFormulaEdit(CDlgFormulaMan* manager)
    : COstBaseDialog(EditTemplate(), manager), m_manager(manager)
{
}

CDlgFormulaEdit::~CDlgFormulaEdit()
{
    for (auto* dialog : {m_notes.get(), m_wizardText.get()})
        if (dialog && dialog->exists())
            dialog->destroy();
}

bool CDlgFormulaEdit::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    if (!m_source.exists())
        m_source.create(plat::WS_CHILD | plat::WS_VISIBLE | plat::ES_MULTILINE | plat::ES_WANTRETURN |
                            plat::ES_AUTOVSCROLL | plat::WS_VSCROLL,
                        plat::Rect{10, 100, 500, 290}, *this, kIdEditSource);
    if (!m_wizardText) {
        m_wizardText = std::make_unique<CDlgNotesAndEidolon>(this, kWizardTextMode);
        m_wizardText->Create(this);
    }
    if (!m_notes) {
        m_notes = std::make_unique<CDlgNotesAndEidolon>(this, kNotesMode);
        m_notes->Create(this);
    }
    const plat::Rect at = windowRect();
    moveWindow(at.left, at.top, 517, 359);
    ShowPlacement();
    return true;
}

plat::ComboBox* CDlgFormulaEdit::GroupCombo() const { return itemAs<plat::ComboBox>(kIdEditGroup); }

std::string CDlgFormulaEdit::Source() const { return m_source.text(); }

void CDlgFormulaEdit::SetTitleFor(int kind, const std::string& text)
{
    const std::string name = KindName(kind);
    setText(name.empty() ? std::string() : name + "-" + text);
}

void CDlgFormulaEdit::ShowPlacement()
{
    auto* overlay = itemAs<plat::Button>(kIdEditOverlay);
    auto* sub = itemAs<plat::Button>(kIdEditSubChart);
    if (!overlay || !sub)
        return;
    overlay->setCheck(m_placement == 0 ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    sub->setCheck(m_placement == 1 ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    // Only technical indicators choose where they are drawn.
    overlay->enable(m_kind == 1);
    sub->enable(m_kind == 1);
}

int CDlgFormulaEdit::LoadFormula(CExpression* formula)
{
    if (!formula || !exists())
        return 0;
    m_kind = formula->GetKind();
    plat::Window* name = item(kIdEditName);
    const std::string previousName = name ? name->text() : std::string();
    if (name) {
        name->setText(formula->GetName());
        name->enable(false);
    }
    m_loadedName = formula->GetName();
    m_option = kEditModify;
    m_placement = (formula->GetStyle() & 8) ? 0 : 1;
    ShowPlacement();
    m_style = static_cast<int32_t>(formula->GetStyle());
    const bool protectedFormula = formula->HasPassword();
    if (protectedFormula) {
        CInputPassPwD ask(this, "公式密码", "请输入公式密码", kInputPassword);
        ask.SetFormula(formula);
        if (ask.DoModal() != plat::IDOK) {
            if (name)
                name->setText(previousName);
            return 0;
        }
    }
    if (auto* box = itemAs<plat::Button>(kIdEditPasswordBox))
        box->setCheck(protectedFormula ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    if (plat::Window* password = item(kIdEditPassword)) {
        // A stored password is never shown: a fixed mask stands for it.
        password->setText(protectedFormula ? kStoredPasswordMask : "");
        password->enable(protectedFormula);
    }
    if (plat::Window* description = item(kIdEditDescription))
        description->setText(formula->GetDescription());
    if (m_notes)
        m_notes->SetNotes(formula->GetNotes(), formula->GetName());
    if (m_wizardText)
        m_wizardText->SetWizardText(formula->GetWizard(), formula->GetName());
    m_source.setText(formula->GetSource());
    m_backupKey = TypedKey(formula->GetName(), formula->GetKind());
    m_backupSource = formula->GetSource();
    const std::string kind = KindName(m_kind);
    setText(kind.empty() ? std::string() : kind + "-" + formula->GetName());
    if (m_manager)
        m_manager->ShowEditor(formula);
    m_source.setFocus();
    return 1;
}

void CDlgFormulaEdit::ResetForNewFormula()
{
    m_backupKey.clear();
    m_backupSource.clear();
    m_option = kEditNew;
    m_source.setText({});
    m_loadedName.clear();
    if (plat::Window* name = item(kIdEditName)) {
        name->setText({});
        name->enable(true);
        name->setFocus();
    }
    m_placement = 1;
    ShowPlacement();
    if (auto* box = itemAs<plat::Button>(kIdEditPasswordBox))
        box->setCheck(plat::BST_UNCHECKED);
    if (plat::Window* password = item(kIdEditPassword)) {
        password->setText({});
        password->enable(false);
    }
    if (plat::Window* description = item(kIdEditDescription))
        description->setText({});
    if (m_notes)
        m_notes->ClearContent();
    if (m_wizardText)
        m_wizardText->ClearContent();
}

void CDlgFormulaEdit::ShowWithHelpers(int show)
{
    if (show == plat::SW_HIDE)
        for (auto* dialog : {m_notes.get(), m_wizardText.get()})
            if (dialog && dialog->exists())
                dialog->ShowDialog(plat::SW_HIDE);
    ShowDialog(show);
}

void CDlgFormulaEdit::onOK()
{
    // Storing goes through the compile-and-store path, which is not part of this dialog yet.
    onCancel();
}

void CDlgFormulaEdit::onCancel()
{
    ShowWithHelpers(plat::SW_HIDE);
    if (m_manager) {
        m_manager->SetEditing(true);
        m_manager->ActivateMainWindow(this);
    }
}

bool CDlgFormulaEdit::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kIdEditOverlay:
        m_placement = 0;
        return true;
    case kIdEditSubChart:
        m_placement = 1;
        return true;
    case kIdEditPasswordBox:
        if (auto* box = itemAs<plat::Button>(kIdEditPasswordBox)) {
            const bool on = box->getCheck() == plat::BST_CHECKED;
            if (plat::Window* password = item(kIdEditPassword)) {
                if (!on)
                    password->setText({});
                password->enable(on);
            }
        }
        return true;
    case 1077:
    case 10050:
        if (m_notes)
            m_notes->ShowDialog(plat::SW_SHOW);
        return true;
    case 1637:
    case 10051:
        if (m_wizardText)
            m_wizardText->ShowDialog(plat::SW_SHOW);
        return true;
    default:
        return COstBaseDialog::onCommand(id, code, from);
    }
}

plat::LParam CDlgFormulaEdit::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::WM_USER + 104)
        return LoadFormula(reinterpret_cast<CExpression*>(l));
    return COstBaseDialog::onMessage(msg, w, l);
}

} // namespace formula
