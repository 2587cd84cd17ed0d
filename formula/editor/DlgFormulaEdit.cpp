#include "formula/editor/DlgFormulaEdit.h"

#include "common/FolderBuilder.h"
#include "formula/editor/DlgError.h"
#include "formula/editor/DlgEstopPeriod.h"
#include "formula/editor/DlgFunctionMan.h"
#include "formula/editor/DlgNotesAndEidolon.h"
#include "formula/editor/GridCtrl.h"
#include "formula/editor/ScriptEditViewFormula.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FunExpresion.h"
#include "formula/functions/SystemFunctionTable.h"
#include "formula/keyboard/OnlineList.h"
#include "formula/engine/MapVariabile.h"
#include "formula/manager/DlgFormulaMan.h"
#include "formula/manager/LibraryState.h"
#include "formula/manager/PasswordDialogs.h"
#include "formula/manager/QuillonResources.h"
#include "formula/tree/TreeCtrlFormula.h"
#include "host/CommandIds.h"
#include "platform/controls/Button.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"
#include "platform/ui/Input.h"

#include <filesystem>

namespace formula {

namespace {

constexpr int32_t kStyleFinancialOutput = 0x10000000;
constexpr int32_t kStyleProtected = 0x20000000;

plat::DialogTemplate EditTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgFormulaEditId;
    t.caption = "";
    t.rect = {0, 0, 338, 230};
    t.style |= plat::WS_THICKFRAME;
    t.ltext("公式名称", 1089, {7, 9, 36, 8});
    t.editText(kIdEditName, {45, 7, 80, 13});
    t.checkBox("密码保护", kIdEditPasswordBox, {130, 8, 46, 10});
    t.editText(kIdEditPassword, {178, 7, 60, 13}, plat::ES_PASSWORD | plat::WS_DISABLED);
    t.ltext("组", 7020, {244, 9, 12, 8});
    t.comboBox(kIdEditGroup, {258, 7, 73, 80});
    t.ltext("公式描述", 32795, {7, 26, 36, 8});
    t.editText(kIdEditDescription, {45, 24, 193, 13});
    t.radioButton("主图叠加", kIdEditOverlay, {244, 25, 46, 10});
    t.radioButton("副图", kIdEditSubChart, {292, 25, 38, 10});
    t.pushButton("编译公式", 1006, {7, 41, 50, 14});
    t.pushButton("保存", 7056, {62, 41, 50, 14});
    // Where the grid and the editor go; the frames themselves are never shown.
    t.ltext("", kIdEditGridFrame, {7, 59, 324, 62});
    t.ltext("", kIdEditEditorFrame, {7, 124, 324, 78});
    t.editText(kIdEditStatus, {7, 205, 324, 22}, plat::ES_READONLY | plat::ES_MULTILINE);
    // The menu reaches these actions; only Cancel stays enabled, for the close box and Escape.
    for (const auto& [text, id] : std::initializer_list<std::pair<const char*, int>>{
             {"用法注释", 1077}, {"参数精灵", 1637}, {"恢复缺省", 7055}, {"插入函数&U", 7000},
             {"插入公式&E", 7001}, {"函数管理", 1014}, {"禁用周期", 1021}, {"确认", 1}})
        t.pushButton(text, id, {0, 0, 0, 0}, plat::WS_DISABLED);
    t.pushButton("取消", 2, {0, 0, 0, 0});
    return t;
}

// Controls of the template that are never shown.
constexpr int kHiddenControls[] = {kIdEditGridFrame, kIdEditEditorFrame, 1077, 1637, 7055, 7000, 7001, 1014,
                                   1021, 1, 2};

} // namespace

std::string BackupValueOf(const std::string& source)
{
    std::string out;
    size_t from = 0;
    while (from <= source.size()) {
        const size_t cut = source.find_first_of("\r\n", from);
        const size_t to = cut == std::string::npos ? source.size() : cut;
        if (to > from)
            out += source.substr(from, to - from) + "?????";
        if (cut == std::string::npos)
            break;
        from = cut + 1;
    }
    return out;
}

std::string SourceOfBackupValue(const std::string& value)
{
    const std::string trimmed(plat::trimWhite(value));
    std::string out;
    size_t from = 0;
    while (from < trimmed.size()) {
        const size_t cut = trimmed.find('?', from);
        const size_t to = cut == std::string::npos ? trimmed.size() : cut;
        if (to > from)
            out += trimmed.substr(from, to - from) + "\r\n";
        if (cut == std::string::npos)
            break;
        from = cut + 1;
    }
    return out;
}

std::string BackupFilePath() { return GetUserDataPath(kFolderSetting) + kBackupFile; }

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
    RegisterQuillonResources();
    if (auto keys = plat::resources::accelerators(kIdrEditAccelerators, kQuillonModule))
        m_accelerators = std::move(*keys);
    if (auto menu = plat::resources::menu(kIdrEditMenu, kQuillonModule)) {
        m_menu = std::move(*menu);
        setMenu(m_menu);
    }
}

CDlgFormulaEdit::~CDlgFormulaEdit()
{
    m_grid.reset();
    if (m_errors && m_errors->exists())
        m_errors->destroy();
    for (auto* dialog : {m_notes.get(), m_wizardText.get()})
        if (dialog && dialog->exists())
            dialog->destroy();
}

bool CDlgFormulaEdit::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    for (int id : kHiddenControls)
        if (plat::Window* hidden = item(id))
            hidden->show(plat::SW_HIDE);
    const plat::Rect at = windowRect();
    moveWindow(at.left, at.top, kEditMinWidth, kEditMinHeight);
    setMinTrackSize(kEditMinWidth, kEditMinHeight);
    FitControlsToClient();
    auto frameRect = [this](int id) {
        plat::Window* frame = item(id);
        return frame ? frame->rectInParent() : plat::Rect{};
    };
    if (!m_grid) {
        m_grid = std::make_unique<CGridCtrl>();
        if (!m_grid->Create(*this, frameRect(kIdEditGridFrame), 1025))
            m_grid.reset();
    }
    if (!m_editor) {
        m_editor = std::make_unique<CScriptEditViewFormula>();
        m_editor->Create(*this, frameRect(kIdEditEditorFrame), kIdEditSource, plat::WS_CHILD | plat::WS_VISIBLE);
        m_editor->SetMaps(SharedFormulaMap(), SharedVariableMap(), SharedFunctionMap());
        m_editor->LoadFunctionKeywords();
        m_editor->SetEditDialog(this);
    }
    if (!m_wizardText) {
        m_wizardText = std::make_unique<CDlgNotesAndEidolon>(this, kWizardTextMode);
        m_wizardText->Create(this);
    }
    if (!m_notes) {
        m_notes = std::make_unique<CDlgNotesAndEidolon>(this, kNotesMode);
        m_notes->Create(this);
    }
    if (!m_errors) {
        // A child over the status strip: it moves, shows and goes with the dialog.
        m_errors = std::make_unique<CDlgError>(this, m_editor.get());
        m_errors->createAsChild(*this, frameRect(kIdEditStatus));
        m_errors->show(plat::SW_HIDE);
        m_editor->SetErrorList(m_errors.get());
    }
    if (!m_resultTab.exists()) {
        m_resultTab.create(plat::WS_CHILD, plat::Rect{0, 0, 90, 60}, *this, kIdEditResultTab);
        m_resultTab.insertItem(0, "编译结果");
    }
    const plat::Rect client = clientRect();
    onSize(0, client.width(), client.height());
    ShowPlacement();
    return true;
}

void CDlgFormulaEdit::FitControlsToClient()
{
    // The template is laid out in units of the dialog font, whose height here is not the one
    // the template was drawn for; at the fixed size it is scaled down until it fits.
    const plat::Size laid = templatePixelSize();
    const plat::Rect client = clientRect();
    if (laid.cx <= 0 || laid.cy <= 0 || client.width() <= 0 || client.height() <= 0)
        return;
    const double sx = std::min(1.0, double(client.width()) / laid.cx);
    const double sy = std::min(1.0, double(client.height()) / laid.cy);
    if (sx == 1.0 && sy == 1.0)
        return;
    // A one-line control keeps the height of a line of its text, centred where it was scaled to.
    const int line = baseUnits().cy + 2;
    for (plat::Window* control : items()) {
        if (!control || control->parent() != this)
            continue;
        const plat::Rect r = control->rectInParent();
        const int left = int(r.left * sx), top = int(r.top * sy);
        const int width = std::max(0, int(r.right * sx) - left);
        int height = std::max(0, int(r.bottom * sy) - top);
        int y = top;
        if (height < line && r.height() >= baseUnits().cy) {
            y = std::max(0, top + height / 2 - line / 2);
            height = line;
        }
        control->moveWindow(left, y, width, height);
    }
}

plat::ComboBox* CDlgFormulaEdit::GroupCombo() const { return itemAs<plat::ComboBox>(kIdEditGroup); }

std::string CDlgFormulaEdit::Source() const { return m_editor ? m_editor->text() : std::string(); }

void CDlgFormulaEdit::CopyParamsInto(CExpression& formula)
{
    if (m_grid)
        m_grid->CopyInto(formula);
}

void CDlgFormulaEdit::AppendParams(const CExpression* formula)
{
    if (m_grid && formula)
        m_grid->AppendParams(*formula);
}

void CDlgFormulaEdit::onSize(uint32_t type, int cx, int cy)
{
    COstBaseDialog::onSize(type, cx, cy);
    if (cx == 0 || cy == 0 || !m_editor)
        return;
    const plat::Rect editor = m_editor->rectInParent();
    const int bottom = std::max(editor.top + 1, cy - 40);
    m_editor->moveWindow(editor.left, editor.top, std::max(1, cx - editor.left), bottom - editor.top);
    const plat::Rect strip{editor.left, bottom + 1, cx, bottom + 1 + 38};
    if (plat::Window* status = item(kIdEditStatus))
        status->moveWindow(strip);
    if (m_errors && m_errors->exists())
        m_errors->moveWindow(strip);
    if (m_resultTab.exists())
        m_resultTab.moveWindow(cx, 0, 90, 60);
}

void CDlgFormulaEdit::SelectResultPage(int page)
{
    if (page < 0)
        page = m_resultTab.exists() ? std::max(0, m_resultTab.getCurSel()) : m_resultPage;
    if (page == m_resultPage)
        return;
    m_resultPage = page;
    if (m_resultTab.exists())
        m_resultTab.setCurSel(page);
    if (page == 1) {
        if (plat::Window* status = item(kIdEditStatus))
            status->show(plat::SW_HIDE);
        // Shown where the strip was, the focus staying in the editor with the bad token
        // selected.
        if (m_errors && m_errors->exists()) {
            m_errors->show(plat::SW_SHOWNA);
            m_errors->bringToTop();
        }
    }
}

int CDlgFormulaEdit::Compile()
{
    if (!m_editor || m_editor->textLength() == 0) {
        plat::messageBox(this, kNeedExpression, "提示", plat::MB_OK | plat::MB_ICONINFORMATION);
        return 0;
    }
    return m_editor->CompileAndStore(this);
}

int CDlgFormulaEdit::Save()
{
    if (!m_editor || m_editor->textLength() == 0) {
        plat::messageBox(this, kNeedExpression, "提示", plat::MB_OK | plat::MB_ICONINFORMATION);
        return 0;
    }
    CExpression* formula = nullptr;
    if (m_editor->CompileAndStore(this, &formula) != 1 || !formula)
        return 0;
    m_saved = true;
    // The backup keeps the version before the last change; line ends do not count as one.
    auto plain = [](const std::string& text) {
        std::string out;
        for (char c : text)
            if (c != '\r')
                out += c;
        return std::string(plat::trimWhite(out));
    };
    const std::string before = plain(m_backupSource);
    const std::string now = plain(m_editor->text());
    if (before != now && !now.empty() && !m_backupKey.empty()) {
        const std::string path = BackupFilePath();
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        plat::profile::writeString(kBackupSection, m_backupKey, BackupValueOf(m_backupSource), path);
    }
    if (m_manager) {
        if (CTreeCtrlFormula* tree = m_manager->FindTreeOf(formula)) {
            if (CTreeGroup* record = tree->FindRecord(formula, 0)) {
                plat::ComboBox* combo = GroupCombo();
                const int chosen = combo ? combo->getCurSel() : -1;
                if (chosen >= 0)
                    tree->MoveFormulaToGroup(record->item, static_cast<plat::TreeItem>(combo->getItemData(chosen)),
                                             std::string(), 2);
                else if (combo)
                    tree->MoveFormulaToGroup(record->item, 0, combo->text(), 2);
            }
        }
    }
    if ((m_option & kEditReportToHost) && Library().mainWindow)
        plat::sendMessage(Library().mainWindow, plat::registerMessage(kMsgCompileDragData), 0x1003,
                          reinterpret_cast<plat::LParam>(formula));
    if (m_manager)
        m_manager->SaveAll();
    HideAndReturn();
    return 1;
}

void CDlgFormulaEdit::RestoreBackup()
{
    std::string text = m_backupSource;
    if (!m_backupKey.empty()) {
        const std::string stored =
            plat::profile::readString(kBackupSection, m_backupKey, std::string(), BackupFilePath(), 1024);
        if (!stored.empty())
            text = SourceOfBackupValue(stored);
    }
    if (m_editor)
        m_editor->replaceAll(text);
}

void CDlgFormulaEdit::ShowInsertTree(bool functions)
{
    if (!m_editor)
        return;
    if (!m_insertTree) {
        auto tree = std::make_unique<CTreeCtrlFormula>(std::string());
        const uint32_t style = plat::WS_CHILD | plat::WS_BORDER | plat::TVS_SHOWSELALWAYS | plat::TVS_LINESATROOT |
                               plat::TVS_HASLINES | plat::TVS_HASBUTTONS;
        if (!tree->create(style, plat::Rect{0, 0, 10, 10}, *this, 1027, plat::WS_EX_CLIENTEDGE))
            return;
        if (m_manager)
            tree->setImageList(CDlgFormulaMan::TreeImages());
        m_insertTree = std::move(tree);
    }
    CTreeCtrlFormula& tree = *m_insertTree;
    const int mode = functions ? kTreePickText : kTreePickFormula;
    if (tree.mode() != mode || tree.getCount() == 0) {
        tree.Clear();
        tree.setMode(mode);
        if (functions) {
            int count = 0;
            const CategoryName* categories = CategoryNames(count);
            CMapVariabile* map = m_editor->Functions();
            for (int i = 0; i < std::min(count, kInsertTreeCategories); ++i) {
                const plat::TreeItem root = tree.AddFunctionItem(categories[i].name, i, std::string(), nullptr, 0);
                for (CFunExpresion* function : FunctionsOfCategory(map, i))
                    tree.AddFunctionItem(categories[i].name, i, std::string(), function, root);
            }
        } else if (m_manager) {
            m_manager->FillTree(&tree, kRefreshFromManager);
        }
    }
    const plat::Rect editor = m_editor->rectInParent();
    const int middle = (editor.left + editor.right) / 2;
    tree.moveWindow(middle, editor.top, editor.right - middle, editor.height());
    if (!(tree.style() & plat::WS_VISIBLE)) {
        tree.show(plat::SW_SHOW);
        tree.bringToTop();
    }
}

void CDlgFormulaEdit::OnTreePick(plat::WParam w, plat::LParam l)
{
    if (!l || !m_editor)
        return;
    InsertTextInfo info;
    if (w == 4) {
        const std::string& text = *reinterpret_cast<const std::string*>(l);
        const std::string name = text.substr(0, text.find('-'));
        CValue* found = nullptr;
        CMapVariabile* map = m_editor->Functions();
        const auto* function = map && map->Lookup(name, found) ? dynamic_cast<const CFunExpresion*>(found) : nullptr;
        if (!function)
            return;
        std::string call;
        info.caretOffset = static_cast<int16_t>(function->GetInsertText(call));
        info.data = &call;
        m_editor->send(kMsgInsertText, 0, reinterpret_cast<plat::LParam>(&info));
    } else if (w == 5) {
        CExpression* formula = reinterpret_cast<CExpValue*>(l)->Formula();
        if (!formula)
            return;
        info.data = formula;
        m_editor->send(kMsgInsertText, kInsertFormulaBody, reinterpret_cast<plat::LParam>(&info));
    }
}

void CDlgFormulaEdit::HideAndReturn()
{
    ShowWithHelpers(plat::SW_HIDE);
    if (m_manager) {
        m_manager->SetEditing(true);
        m_manager->ActivateMainWindow(this);
    }
}

void CDlgFormulaEdit::ConfirmPassword(plat::WindowId next)
{
    plat::Window* field = item(kIdEditPassword);
    if (!field)
        return;
    const std::string entered = field->text();
    plat::Window* box = item(kIdEditPasswordBox);
    if (entered.empty() || entered == m_confirmedPassword || entered == kStoredPasswordMask ||
        (box && next == box->id()))
        return;
    CInputPassPwD ask(this, "确认密码", "请将密码重新输入一遍:", kInputPassword);
    ask.SetConfirmation(entered);
    if (ask.DoModal() != plat::IDOK) {
        field->setFocus();
        return;
    }
    m_confirmedPassword = entered;
    if (plat::Window* ok = item(plat::IDOK); ok && next == ok->id())
        onOK();
}

bool CDlgFormulaEdit::preTranslateMessage(plat::Msg& msg)
{
    if (msg.message >= plat::WM_KEYDOWN && msg.message <= plat::WM_KEYDOWN + 9) {
        // Enter reaches the editor, never a dialog button.
        if (msg.message == plat::WM_KEYDOWN && msg.wParam == plat::VK_RETURN) {
            if (m_editor && m_editor->ForwardEnterToCompletion(msg))
                return true;
            return false;
        }
        if (m_editor && m_editor->ForwardEnterToCompletion(msg))
            return true;
        // F6 is the dialog's; F7 and Ctrl+Space go to the editor.
        if (const uint32_t command = m_accelerators.match(msg)) {
            plat::Window* target = command == kEditCmdFocusEditor ? static_cast<plat::Window*>(this) : m_editor.get();
            if (target)
                target->send(plat::WM_COMMAND, plat::makeWParam(command, 1), 0);
            return true;
        }
    } else if (msg.message == plat::WM_LBUTTONDOWN && m_editor) {
        m_editor->HideCompletion(0, false);
    }
    return COstBaseDialog::preTranslateMessage(msg);
}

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
    if (m_grid)
        m_grid->FillFromFormula(*formula);
    if (m_editor)
        m_editor->replaceAll(formula->GetSource());
    m_backupKey = TypedKey(formula->GetName(), formula->GetKind());
    m_backupSource = formula->GetSource();
    const std::string kind = KindName(m_kind);
    setText(kind.empty() ? std::string() : kind + "-" + formula->GetName());
    if (m_manager)
        m_manager->ShowEditor(formula);
    SelectResultPage(0);
    if (m_errors)
        m_errors->Clear();
    m_confirmedPassword.clear();
    if (m_editor)
        m_editor->setFocus();
    return 1;
}

void CDlgFormulaEdit::ResetForNewFormula()
{
    if (m_errors)
        m_errors->Clear();
    m_backupKey.clear();
    m_backupSource.clear();
    m_confirmedPassword.clear();
    m_option = kEditNew;
    if (m_editor)
        m_editor->setText({});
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
    if (m_grid)
        m_grid->ClearRows();
    if (CDlgEstopPeriod* periods = m_editor ? m_editor->PeriodsDlg() : nullptr)
        periods->ResetPeriods();
}

void CDlgFormulaEdit::OpenFunctionBrowser()
{
    if (!m_functionMan) {
        auto browser = std::make_unique<CDlgFunctionMan>(this, m_editor ? m_editor->Functions() : nullptr,
                                                         m_editor ? m_editor->Expressions() : nullptr, nullptr);
        if (!browser->Create(this))
            return;
        m_functionMan = std::move(browser);
    }
    m_functionMan->ShowDialog(plat::SW_SHOW);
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
    // Saved or not, OK leaves the dialog.
    if (!Save())
        HideAndReturn();
}

void CDlgFormulaEdit::onCancel()
{
    m_saved = false;
    HideAndReturn();
}

bool CDlgFormulaEdit::hasCommandHandler(uint32_t id)
{
    // Every item of the menu has its action here.
    return (id >= kEditCmdCompile && id <= kEditCmdSaveExit) || (id >= kEditCmdInsertFunction && id <= kEditCmdFunctionManager) ||
           (id >= kEditCmdUsageNotes && id <= kEditCmdRestoreDefaults) ||
           id == kCmdFinancialOutput || id == kCmdProtected || COstBaseDialog::hasCommandHandler(id);
}

bool CDlgFormulaEdit::onUpdateCommand(plat::CmdUi& ui)
{
    if (ui.id() == kCmdFinancialOutput || ui.id() == kCmdProtected) {
        const int32_t bit = ui.id() == kCmdFinancialOutput ? kStyleFinancialOutput : kStyleProtected;
        ui.enable(true);
        ui.setCheck((m_style & bit) ? 1 : 0);
        return true;
    }
    return COstBaseDialog::onUpdateCommand(ui);
}

bool CDlgFormulaEdit::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    if (id == kIdEditPassword && code == plat::EN_KILLFOCUS) {
        ConfirmPassword(plat::Window::focus());
        return true;
    }
    switch (id) {
    case 1006:
    case kEditCmdCompile:
        Compile();
        return true;
    case 7056:
        Save();
        return true;
    case kEditCmdSaveExit:
        onOK();
        return true;
    case 7055:
    case kEditCmdRestoreDefaults:
        RestoreBackup();
        return true;
    case kCmdFinancialOutput:
        m_style ^= kStyleFinancialOutput;
        return true;
    case kCmdProtected:
        m_style ^= kStyleProtected;
        return true;
    case 1021:
        if (m_editor)
            m_editor->send(plat::WM_COMMAND, kCmdDisabledPeriods, 0);
        return true;
    case 1014:
    case kEditCmdFunctionManager:
        OpenFunctionBrowser();
        return true;
    case 7000:
    case kEditCmdInsertFunction:
        ShowInsertTree(true);
        return true;
    case 7001:
    case kEditCmdInsertFormula:
        ShowInsertTree(false);
        return true;
    case 1103:
        if (m_errors)
            m_errors->ShowDialog(plat::SW_SHOW);
        return true;
    case kEditCmdFocusEditor:
        if (m_editor)
            m_editor->setFocus();
        return true;
    case kIdEditFind:
    case kIdEditCopy:
    case kCmdEditPaste:
    case kCmdEditSpare:
        if (m_editor) {
            m_editor->setFocus();
            const uint32_t sent = id == kIdEditFind ? kCmdFindText : id == kIdEditCopy ? kCmdCopy : id;
            m_editor->send(plat::WM_COMMAND, sent, 0);
        }
        return true;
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
    case kEditCmdUsageNotes:
        if (m_notes)
            m_notes->ShowDialog(plat::SW_SHOW);
        return true;
    case 1637:
    case kEditCmdParamWizard:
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
    if (msg == kMsgTreePick) {
        OnTreePick(w, l);
        return 0;
    }
    return COstBaseDialog::onMessage(msg, w, l);
}

} // namespace formula
