#include "formula/editor/CompileEditView.h"

#include "controls/KtDataTip.h"
#include "formula/editor/DlgEstopPeriod.h"
#include "formula/editor/DlgFormulaEdit.h"
#include "formula/editor/DlgNotesAndEidolon.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/Lexer.h"
#include "formula/engine/MapVariabile.h"
#include "formula/keyboard/OnlineList.h"
#include "formula/manager/DlgFormulaMan.h"
#include "formula/manager/LibraryState.h"
#include "formula/manager/PasswordDialogs.h"
#include "formula/tree/TreeCtrlFormula.h"
#include "host/CommandIds.h"
#include "host/KeyBindings.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Menu.h"
#include "platform/paint/Cursor.h"
#include "platform/ui/Input.h"

#include <cctype>
#include <cstdio>
#include <string_view>

namespace formula {

namespace {

constexpr std::u32string_view kWidePunctuation =
    U"！＠＃＄％＾＆＊（）｜｛｝：；＇＂“”＜＞《》〈〉，．。／？－＋＝";


const char* OperatorOf(uint32_t command)
{
    static const char* const table[] = {"+", "-", "*", "/", "(", ")", "=", "!", ".", ":=", ":", "^"};
    return command >= 1124 && command <= 1135 ? table[command - 1124] : nullptr;
}

} // namespace

bool IsIdentifierChar(char32_t c)
{
    if (c < 0x80)
        return std::isalnum(static_cast<int>(c)) != 0;
    return c != U'　' && kWidePunctuation.find(c) == std::u32string_view::npos;
}

CCompileEditView::CCompileEditView() = default;

CCompileEditView::~CCompileEditView()
{
    m_completion.reset();
    m_tip.reset();
    m_periods.reset();
    destroy();
}

void CCompileEditView::OpenDisabledPeriods()
{
    if (!m_periods) {
        auto dialog = std::make_unique<CDlgEstopPeriod>(this);
        if (!dialog->Create(this))
            return;
        m_periods = std::move(dialog);
    }
    m_periods->ResetPeriods();
    m_periods->ShowDialog(plat::SW_SHOW);
}

bool CCompileEditView::Create(plat::Window& parent, const plat::Rect& rect, uint32_t id, uint32_t style)
{
    style |= plat::WS_BORDER | plat::WS_HSCROLL | plat::WS_VSCROLL | plat::ES_MULTILINE | plat::ES_AUTOVSCROLL |
             plat::ES_AUTOHSCROLL | plat::ES_WANTRETURN;
    setSourceLayout(true); // formulas run to thousands of lines
    if (!create(style, rect, parent, id))
        return false;
    refuseOutsideDrops(true);
    return onCreate() == 0;
}

int CCompileEditView::onCreate()
{
    SetupEditFormat();
    setTypingByChar(true);
    setBackgroundColor(kEditorBackground);
    return 0;
}

void CCompileEditView::SetupEditFormat()
{
    setTabStops(288);
    plat::CharFormat cf;
    cf.mask = plat::CFM_BOLD | plat::CFM_ITALIC | plat::CFM_UNDERLINE | plat::CFM_FACE;
    cf.effects = plat::CFE_BOLD;
    cf.faceName = "宋体";
    setDefaultCharFormat(cf);
    setSelectionCharFormat(cf);
    setEventMask(plat::ENM_CHANGE | plat::ENM_SELCHANGE | plat::ENM_PROTECTED);
}

void CCompileEditView::SetMaps(CMapVariabile* expressions, CMapVariabile* variables, CMapVariabile* functions)
{
    m_expressions = expressions;
    m_variables = variables;
    m_functions = functions;
}

void CCompileEditView::LoadFunctionKeywords()
{
    if (!m_functions)
        return;
    std::string words;
    for (const auto& [key, value] : m_functions->Entries()) {
        const auto* function = dynamic_cast<const CFunExpresion*>(value);
        if (function && function->GetCategory() != 0)
            words += " " + key + " ";
    }
    AddKeywords(words);
}

std::string CCompileEditView::GetTextAtPoint(int, plat::Point, int*, int*) { return kNoHelp; }

std::string CCompileEditView::GetHelpText(const std::string& word)
{
    CValue* found = nullptr;
    if (!m_functions || word.empty() || !m_functions->Lookup(UpperAscii(word), found) || !found)
        return {};
    return found->GetExplain();
}

std::string CCompileEditView::TrimWordPart(const std::string& text, bool leftward)
{
    const std::u32string s = plat::utf8ToCodePoints(text);
    if (leftward) {
        size_t start = s.size();
        while (start > 0 && IsIdentifierChar(s[start - 1]))
            --start;
        return plat::codePointsToUtf8(s.substr(start));
    }
    size_t end = 0;
    while (end < s.size() && (IsIdentifierChar(s[end]) || s[end] == U'.'))
        ++end;
    return plat::codePointsToUtf8(s.substr(0, end));
}

std::string CCompileEditView::GetWordAround(const std::string& line, int* caret)
{
    const std::u32string s = plat::utf8ToCodePoints(line);
    if (!caret || s.empty() || *caret < 0 || *caret > static_cast<int>(s.size()))
        return {};
    const std::u32string left = plat::utf8ToCodePoints(TrimWordPart(plat::codePointsToUtf8(s.substr(0, *caret)), true));
    const std::string right = TrimWordPart(plat::codePointsToUtf8(s.substr(*caret)), false);
    *caret -= static_cast<int>(left.size());
    return plat::codePointsToUtf8(left) + right;
}

int CCompileEditView::CharHeight() const { return std::max(1, font().metrics().height); }

int CCompileEditView::CharWidth() const { return std::max(1, font().metrics().aveCharWidth); }

plat::Point CCompileEditView::CaretPoint() const
{
    int start = 0, end = 0;
    getSel(&start, &end);
    plat::Point p = posFromChar(end);
    p.y += CharHeight();
    return p;
}

void CCompileEditView::EnsureCompletionList()
{
    if (m_completion)
        return;
    m_completion = std::make_unique<COnlineList>();
    if (!m_completion->Create(*this, 200, 170)) {
        m_completion.reset();
        return;
    }
    m_completion->SetFunctions(m_functions);
}

bool CCompileEditView::CompletionVisible() const
{
    return m_completion && m_completion->exists() && (m_completion->style() & plat::WS_VISIBLE);
}

void CCompileEditView::ShowCompletion(plat::Point client, int show, const std::string& word, int start, int end,
                                      int mode)
{
    EnsureCompletionList();
    if (!m_completion)
        return;
    std::string w = word;
    if (w.empty() && mode != 0)
        w = GetTextAtPoint(2, client, &start, &end);
    if (m_completion->Fill(w, start, end, mode) > 0) {
        const plat::Point at = clientToScreen(client);
        const plat::Rect r = m_completion->windowRect();
        m_completion->moveWindow(at.x, at.y, r.width(), r.height());
        if (!CompletionVisible())
            m_completion->show(show);
    } else {
        m_completion->show(plat::SW_HIDE);
    }
}

void CCompileEditView::ShowCompletionAtCaret(int start, int end, const std::string& word, int mode)
{
    ShowCompletion(CaretPoint(), plat::SW_SHOWNA, word, start, end, mode);
}

void CCompileEditView::CompleteAtCaret() { ShowCompletion(CaretPoint(), plat::SW_SHOWNA, std::string(), 0, 0, 0); }

void CCompileEditView::HideCompletion(int show, bool direct)
{
    if (m_completion && m_completion->exists()) {
        if (direct) {
            m_completion->show(show);
        } else if (show == plat::SW_HIDE && CompletionVisible()) {
            if (!m_completion->windowRect().contains(plat::getCursorPos()))
                m_completion->show(plat::SW_HIDE);
        }
    }
    m_typed = false;
}

bool CCompileEditView::ForwardEnterToCompletion(const plat::Msg& msg)
{
    if (!CompletionVisible() || msg.message != plat::WM_KEYDOWN || msg.wParam != plat::VK_RETURN)
        return false;
    return m_completion->OnKey(plat::VK_RETURN);
}

void CCompileEditView::onKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags)
{
    switch (vk) {
    case plat::VK_PRIOR:
    case plat::VK_NEXT:
    case plat::VK_END:
    case plat::VK_HOME:
    case plat::VK_UP:
    case plat::VK_DOWN:
        // The list takes the moves while it shows; the caret stays.
        if (CompletionVisible()) {
            m_completion->OnKey(vk);
            return;
        }
        break;
    case plat::VK_ESCAPE:
        if (CompletionVisible()) {
            m_completion->OnKey(vk);
            return;
        }
        break;
    default:
        break;
    }
    switch (KeyCommandFor(KeyContext::Dialog, vk)) {
    case KeyCommand::Swallow:
        return;
    case KeyCommand::Compile:
        onCommand(kCmdCompile, 0, 0);
        break;
    default:
        break;
    }
    plat::RichEdit::onKeyDown(vk, repeat, flags);
}

void CCompileEditView::onChar(uint32_t ch, uint32_t repeat, uint32_t flags)
{
    if (m_dialog)
        m_dialog->SelectResultPage(0);
    const bool control = ch == 0x08 || ch == '\r' || ch == '\n' || ch == 0x1B;
    if (!control || CompletionVisible())
        m_typed = true;
    plat::RichEdit::onChar(ch, repeat, flags);
}

std::vector<CCompileEditView::MenuEntry> CCompileEditView::ContextMenuEntries() const
{
    int start = 0, end = 0;
    getSel(&start, &end);
    const bool selection = start != end;
    return {{kCmdEditCut, "剪切", selection},
            {kCmdCopy, "复制", selection},
            {kCmdEditPaste, "粘贴", true},
            {kCmdEditSelectAll, "全选", true}};
}

void CCompileEditView::onRButtonDown(uint32_t flags, plat::Point p)
{
    HideCompletion(plat::SW_HIDE, true);
    m_arrowCursor = true;
    plat::Menu menu;
    for (const MenuEntry& entry : ContextMenuEntries())
        menu.appendMenu(plat::MF_STRING | (entry.enabled ? 0 : plat::MF_GRAYED), entry.id, entry.text);
    const plat::Point at = clientToScreen(p);
    if (const uint32_t chosen = menu.trackPopupMenu(plat::TPM_RIGHTBUTTON | plat::TPM_RETURNCMD, at.x, at.y, this))
        onCommand(chosen, 0, 0);
    plat::RichEdit::onRButtonDown(flags, p);
}

void CCompileEditView::onMouseMove(uint32_t flags, plat::Point p)
{
    plat::RichEdit::onMouseMove(flags, p);
    // Help only while no button or modifier is down.
    if (flags != 0)
        return;
    const std::string help = GetTextAtPoint(0, p, nullptr, nullptr);
    if (help.empty())
        return;
    if (!m_tip) {
        m_tip = std::make_unique<CKtDataTip>();
        if (!m_tip->Create(this, 0)) {
            m_tip.reset();
            return;
        }
    }
    m_tip->Show(clientToScreen(p), std::string(), help, id(), 0);
}

bool CCompileEditView::onSetCursor(plat::WindowId, int, plat::MsgId)
{
    plat::setCursor(plat::Cursor::standard(m_arrowCursor ? plat::IDC_ARROW : plat::IDC_IBEAM));
    return true;
}

void CCompileEditView::onLButtonDown(uint32_t flags, plat::Point p)
{
    m_arrowCursor = false;
    if (m_completion && m_completion->exists())
        m_completion->show(plat::SW_HIDE);
    plat::RichEdit::onLButtonDown(flags, p);
}

void CCompileEditView::onRButtonUp(uint32_t flags, plat::Point p)
{
    HideCompletion(plat::SW_HIDE, true);
    plat::RichEdit::onRButtonUp(flags, p);
}

void CCompileEditView::onRButtonDblClk(uint32_t flags, plat::Point p)
{
    HideCompletion(plat::SW_HIDE, true);
    plat::RichEdit::onRButtonDblClk(flags, p);
}

void CCompileEditView::InsertOperator(uint32_t command)
{
    const char* op = OperatorOf(command);
    replaceSel(op ? std::string(" ") + op + " " : std::string("  "));
    setFocus();
}

void CCompileEditView::OnInsertText(plat::WParam w, InsertTextInfo* info)
{
    if (!info)
        return;
    if (w == kInsertFormulaBody) {
        auto* formula = static_cast<CExpression*>(info->data);
        info->data = nullptr; // the sender's clean-up leaves the formula alone
        if (!formula)
            return;
        const std::string& name = formula->GetName();
        const std::string body = "\n\n{ 插入" + name + "公式体开始 }\n\n " + formula->GetSource() + " \n\n{ 插入" +
                                 name + "公式体结束 }\n";
        int start = 0, end = 0;
        getSel(&start, &end);
        setSel(end, end);
        replaceSel(body);
        if (m_dialog)
            m_dialog->AppendParams(formula);
    } else if (const auto* text = static_cast<const std::string*>(info->data)) {
        int start = 0, end = 0;
        getSel(&start, &end);
        replaceSel(*text);
        setSel(start + info->caretOffset, start + info->caretOffset);
    }
    setFocus();
}

int CCompileEditView::OnCheckFormulaPassword(plat::WParam w, const FormulaPasswordRequest* request)
{
    const CTreeGroup* record = request ? request->record : nullptr;
    if (!record || (record->type & kItemSpecialRoot) || !record->value)
        return 0;
    CExpression* formula = record->value->Formula();
    CValue* found = nullptr;
    if (!formula || !m_expressions || !m_expressions->LookupTyped(formula->GetName(), formula->GetKind(), found))
        return 0;
    if (formula->HasPassword()) {
        CInputPassPwD ask(this, "公式密码", "请输入公式密码", kInputPassword);
        ask.SetFormula(formula);
        if (ask.DoModal() != plat::IDOK)
            return 2;
    }
    if (w == 1) {
        m_expressions->RemoveTyped(formula->GetName(), formula->GetKind());
        m_expressions->RemoveFromOrder(record->value);
        delete record->value;
    }
    return 0;
}

int CCompileEditView::CompileAndStore(CDlgFormulaEdit* dialog, CExpression** stored)
{
    if (stored)
        *stored = nullptr;
    if (m_errors)
        m_errors->Clear();
    if (!m_dialog)
        m_dialog = dialog;
    if (!dialog)
        return 0;
    setFocus();
    const std::string source = text();
    if (source.empty())
        return -1;
    plat::Window* nameField = dialog->item(kIdEditName);
    const std::string name = UpperAscii(std::string(plat::trimWhite(nameField ? nameField->text() : std::string())));
    if (name.empty()) {
        plat::messageBox(dialog, "请输入名称！", "提示", plat::MB_OK | plat::MB_ICONINFORMATION);
        if (nameField)
            nameField->setFocus();
        return 0;
    }
    const int kind = dialog->Kind();
    const int16_t option = dialog->OptionWord();
    auto clash = [&] {
        std::vector<char> line(name.size() + 64);
        std::snprintf(line.data(), line.size(), "公式 \"%s\" 已经存在，请改名保存", name.c_str());
        plat::messageBox(dialog, line.data(), "提示", plat::MB_OK);
        if (nameField) {
            nameField->setFocus();
            nameField->send(plat::EM_SETSEL, 0, -1);
        }
    };
    CExpValue* existing = nullptr;
    CValue* found = nullptr;
    bool renamed = false;
    if (option & kEditModify) {
        const std::string& loaded = dialog->LoadedName();
        renamed = plat::toUpperAscii(loaded) != name;
        if (renamed && m_expressions && m_expressions->LookupTyped(name, kind, found)) {
            clash();
            return 0;
        }
        if (m_expressions && m_expressions->LookupTyped(loaded, kind, found))
            existing = dynamic_cast<CExpValue*>(found);
    } else if (m_expressions && m_expressions->LookupTyped(name, kind, found)) {
        if (option & kEditNew) {
            clash();
            return 0;
        }
        existing = dynamic_cast<CExpValue*>(found);
    }
    auto formula = std::make_unique<CExpression>(m_expressions, m_variables, m_functions);
    dialog->CopyParamsInto(*formula);
    dialog->SelectResultPage(1);
    if (formula->Compile(source) != 0) {
        if (m_errors)
            m_errors->ShowDialog(plat::SW_SHOW);
        return 0;
    }
    CExpression* made = formula.get();
    const bool fresh = existing == nullptr;
    bool insert = false;
    std::string oldDigest;
    if (existing) {
        if (CExpression* old = existing->Formula()) {
            made->SetKind(static_cast<uint8_t>(kind));
            oldDigest = old->GetPasswordDigest();
            delete old;
            existing->SetFormula(nullptr);
        }
        if ((option & kEditModify) && renamed) {
            m_expressions->RemoveTyped(dialog->LoadedName(), kind);
            insert = true;
        }
    } else {
        made->SetKind(static_cast<uint8_t>(kind));
        existing = new CExpValue();
        insert = true;
    }
    existing->SetFormula(formula.release());
    made->SetName(name);
    made->SetStyle(dialog->Placement() == 1 ? 16u : 8u);
    const uint32_t style = static_cast<uint32_t>(dialog->StyleWord());
    made->SetStyle(style & 0xFF000000u);
    made->SetStyle(style & 0x30008000u);
    if (insert && m_expressions)
        m_expressions->Add(TypedKey(name, kind), existing);
    if (plat::Window* description = dialog->item(kIdEditDescription))
        made->SetDescription(description->text());
    if (plat::Window* password = dialog->item(kIdEditPassword); password && password->isEnabled()) {
        // The mask stands for the stored password: an untouched mask keeps its digest.
        const std::string entered = password->text();
        if (entered == kStoredPasswordMask)
            made->SetPasswordDigest(oldDigest);
        else
            made->SetPassword(entered);
    }
    if (CDlgNotesAndEidolon* notes = dialog->NotesDlg())
        made->SetNotes(notes->GetText());
    if (CDlgNotesAndEidolon* wizard = dialog->WizardTextDlg())
        made->SetWizard(wizard->GetText());
    if (m_periods) {
        made->SetDisabledPeriods(m_periods->GetDisabledMask());
        made->SetDefaultPeriod(m_periods->GetDefaultPeriod());
    }
    CDlgFormulaMan* manager = dialog->Manager();
    if (manager && fresh) {
        if (CTreeCtrlFormula* tree = manager->FindTree(kind)) {
            dialog->SetTitleFor(kind, name);
            tree->AddFormulaUnderSelection(name, existing);
        }
    }
    if (option & kEditNew) {
        dialog->SetLoadedName(name);
        made->SetStyle(32);
        dialog->SetOptionWord(static_cast<int16_t>(kEditModify | (option & kEditReportToHost)));
    }
    if (Library().mainWindow)
        plat::sendMessage(Library().mainWindow, plat::registerMessage(kMsgCompileUpdateData), 0,
                          reinterpret_cast<plat::LParam>(made));
    if (m_errors) {
        m_errors->send(kMsgCompilePassed, 0, 0);
        m_errors->ShowDialog(plat::SW_SHOW);
    }
    if (stored)
        *stored = made;
    return 1;
}

bool CCompileEditView::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    if (id == kCmdCompile) {
        CompileAndStore(m_dialog);
        return true;
    }
    if (id >= 1124 && id <= 1224) {
        InsertOperator(id);
        return true;
    }
    switch (id) {
    case kCmdCompleteAtCaret: CompleteAtCaret(); return true;
    case kCmdCopy: copy(); return true;
    case kCmdEditCut: cut(); return true;
    case kCmdEditPaste: paste(); return true;
    case kCmdEditSelectAll: setSel(0, -1); return true;
    case kCmdDisabledPeriods: OpenDisabledPeriods(); return true;
    case 1004:
    case 1005:
    case 1008:
    case 1037:
    case 1038:
    case 1058:
    case 1059:
    case kCmdScrollLineUp:
        return true;
    default:
        return plat::RichEdit::onCommand(id, code, from);
    }
}

plat::LParam CCompileEditView::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    switch (msg) {
    case kMsgInsertText:
        OnInsertText(w, reinterpret_cast<InsertTextInfo*>(l));
        return 0;
    case plat::WM_USER + 104:
        return 0;
    case kMsgCheckFormulaPassword:
        return OnCheckFormulaPassword(w, reinterpret_cast<const FormulaPasswordRequest*>(l));
    default:
        return plat::RichEdit::onMessage(msg, w, l);
    }
}

} // namespace formula
