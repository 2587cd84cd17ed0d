#include "formula/editor/DlgFormulaImportExport.h"

#include "controls/ControlColors.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/manager/DlgFormulaMan.h"
#include "formula/manager/DornFile.h"
#include "formula/manager/LibraryState.h"
#include "formula/manager/PasswordDialogs.h"
#include "platform/controls/Button.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/Input.h"

namespace formula {

namespace {

plat::DialogTemplate ImportExportTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgImportExportId;
    t.caption = "引入公式";
    t.rect = {0, 0, 336, 231};
    t.add(plat::DlgItemKind::TreeView, kIdImportTree, {}, {7, 7, 150, 196},
          plat::WS_BORDER | plat::TVS_HASBUTTONS | plat::TVS_HASLINES | plat::TVS_LINESATROOT | plat::TVS_EDITLABELS |
              plat::TVS_SHOWSELALWAYS | plat::TVS_CHECKBOXES | 0x00010000);
    t.ltext("", kIdImportDescription, {164, 7, 165, 20});
    t.editText(kIdImportNotes, {164, 30, 165, 62}, plat::ES_MULTILINE | plat::ES_READONLY | plat::ES_AUTOVSCROLL);
    t.editText(kIdImportSource, {164, 96, 165, 96}, plat::ES_MULTILINE | plat::ES_READONLY | plat::ES_AUTOVSCROLL);
    t.checkBox("同名公式内容", kIdImportShowStored, {164, 196, 80, 10});
    t.checkBox("定向加密", kIdImportDirected, {250, 196, 40, 10});
    t.checkBox("完全型加密", kIdImportFullCrypt, {290, 196, 40, 10});
    t.editText(kIdImportCryptKey, {250, 184, 79, 12});
    t.ltext("", kIdImportHint, {7, 208, 200, 18});
    t.defPushButton("确定", plat::IDOK, {220, 210, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {279, 210, 50, 14});
    return t;
}

} // namespace

CDlgFormulaImportExport::CDlgFormulaImportExport(plat::Window* parent)
    : COstBaseDialog(ImportExportTemplate(), parent)
{
    m_tree.setMode(kTreeCheckBoxes);
    bindControl(kIdImportTree, m_tree);
}

CDlgFormulaImportExport::~CDlgFormulaImportExport()
{
    // The tree's records point into the import map: the items go first.
    m_tree.destroy();
    FreeImportMap();
}

void CDlgFormulaImportExport::SetForeignRecords(std::unique_ptr<DornFile> records) { m_foreign = std::move(records); }

void CDlgFormulaImportExport::FreeImportMap()
{
    m_tree.setImportMap(nullptr);
    if (m_tree.exists())
        m_tree.Clear();
    m_importMap = FreeVariableMap(m_importMap, true);
}

bool CDlgFormulaImportExport::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    // The encryption boxes have no effect; the clash box waits for a clash.
    for (int id : {kIdImportShowStored, kIdImportDirected, kIdImportFullCrypt, kIdImportCryptKey})
        if (plat::Window* w = item(id))
            w->show(plat::SW_HIDE);
    m_tree.setMode(kTreeCheckBoxes);
    if (ControlColorEntrySet(kImportTreeColourEntry))
        m_tree.setBkColor(plat::Color(ControlColorWord(kImportTreeColourEntry, 0)));
    if (!m_manager)
        return true;
    m_manager->SetupTreeImages(&m_tree);
    if (m_importMode && m_foreign) {
        m_importMap = new CMapVariabile;
        for (const DornExpress& record : m_foreign->records)
            m_manager->AddDornFormula(m_importMap, m_importFlags, record, &m_tree);
        m_foreign.reset();
        m_tree.setImportMap(m_importMap);
    } else if (m_importMode && !m_path.empty()) {
        m_importMap = new CMapVariabile;
        m_tree.setImportMap(m_importMap);
        if (!m_tree.LoadOrSave(1, m_path, nullptr, m_importFlags)) {
            // A damaged file imports nothing: the store is left as it was.
            plat::messageBox(this, kUnknownFileFormat, "提示", plat::MB_OK | plat::MB_ICONINFORMATION);
            FreeImportMap();
            endDialog(plat::IDCANCEL);
            return true;
        }
    } else if (!m_importMode && !m_path.empty()) {
        setText(" 输出公式 - \" " + m_path + " \"");
        m_manager->FillTree(&m_tree, kRefreshFromManager);
        m_hint = kHintExport;
        setDlgItemText(kIdImportHint, m_hint);
    }
    if (const plat::TreeItem first = m_tree.getRootItem())
        m_tree.expand(first, plat::TVE_EXPAND);
    return true;
}

CExpression* CDlgFormulaImportExport::StoredTwin(const CExpression* formula) const
{
    CMapVariabile* map = SharedFormulaMap();
    CValue* found = nullptr;
    if (!formula || !map || !map->LookupTyped(formula->GetName(), formula->GetKind(), found))
        return nullptr;
    auto* entry = dynamic_cast<CExpValue*>(found);
    return entry ? entry->Formula() : nullptr;
}

void CDlgFormulaImportExport::ShowTexts(const CExpression* formula)
{
    setDlgItemText(kIdImportDescription, formula ? formula->GetDescription() : std::string());
    setDlgItemText(kIdImportNotes, formula ? formula->GetNotes() : std::string());
    setDlgItemText(kIdImportSource, formula ? formula->GetSource() : std::string());
}

void CDlgFormulaImportExport::ShowFormula(const CExpression* formula)
{
    if (!formula)
        return;
    if (m_importMode) {
        const bool clash = StoredTwin(formula) != nullptr;
        m_hint = clash ? kHintClash : std::string();
        setDlgItemText(kIdImportHint, m_hint);
        if (plat::Window* box = item(kIdImportShowStored)) {
            checkDlgButton(kIdImportShowStored, 0);
            box->show(clash ? plat::SW_SHOW : plat::SW_HIDE);
        }
    }
    ShowTexts(formula);
}

CExpression* CDlgFormulaImportExport::SelectedFormula() const { return m_tree.FormulaOf(m_tree.getSelectedItem()); }

void CDlgFormulaImportExport::OnShowStored()
{
    CExpression* imported = SelectedFormula();
    if (!imported)
        return;
    if (isDlgButtonChecked(kIdImportShowStored)) {
        m_tree.enable(false);
        CExpression* stored = StoredTwin(imported);
        ShowTexts(stored ? stored : imported);
    } else {
        m_tree.enable(true);
        ShowTexts(imported);
    }
}

bool CDlgFormulaImportExport::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    if (id == kIdImportShowStored) {
        OnShowStored();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

plat::LParam CDlgFormulaImportExport::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kMsgTreePick) {
        const auto* record = reinterpret_cast<const CTreeGroup*>(l);
        if (record && record->type == kItemFormula && record->value)
            ShowFormula(record->value->Formula());
        return 0;
    }
    return COstBaseDialog::onMessage(msg, w, l);
}

bool CDlgFormulaImportExport::preTranslateMessage(plat::Msg& msg)
{
    if (msg.message == plat::WM_KEYDOWN && msg.wParam == plat::VK_RETURN) {
        // Enter never closes the dialog; in the tree it is the tree's.
        if (m_tree.exists() && (msg.window == m_tree.id() || plat::Window::focus() == m_tree.id()))
            m_tree.send(msg.message, msg.wParam, msg.lParam);
        return true;
    }
    if (msg.message == plat::WM_KEYDOWN && msg.wParam == plat::VK_F2) {
        if (m_tree.exists())
            if (const plat::TreeItem selected = m_tree.getSelectedItem())
                m_tree.editLabel(selected);
        return true;
    }
    return COstBaseDialog::preTranslateMessage(msg);
}

void CDlgFormulaImportExport::onOK()
{
    if (m_manager) {
        try {
            if (m_importMode) {
                if (m_tree.FindFirstExisting(8) == 8) {
                    CInportPromptDlg prompt(this, &m_importFlags);
                    if (prompt.DoModal() != plat::IDOK || (m_importFlags & 4))
                        return; // back to the ticks
                }
                m_tree.TransferChecked(m_manager, m_importFlags, false);
            } else if (!m_tree.LoadOrSave(0, m_path, nullptr, 0)) {
                plat::messageBox(this, kWriteFailed, "提示", plat::MB_OK | plat::MB_ICONINFORMATION);
                return;
            }
        } catch (...) {
        }
    }
    FreeImportMap();
    endDialog(plat::IDOK);
}

void CDlgFormulaImportExport::onCancel()
{
    FreeImportMap();
    COstBaseDialog::onCancel();
}

} // namespace formula
