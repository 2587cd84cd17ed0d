// The formula source editor: editing set-up, keys, the completion list, insertions, and
// compiling the text into a formula of the store; it checks a formula's password for the trees.
#pragma once

#include "formula/editor/DlgError.h"
#include "platform/controls/RichEdit.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CKtDataTip;

namespace formula {

class CDlgEstopPeriod;
class CDlgFormulaEdit;
class CExpression;
class CMapVariabile;
class COnlineList;
struct CTreeGroup;

inline constexpr const char* kNoHelp = "没有帮助!";
inline constexpr plat::MsgId kMsgCheckFormulaPassword = plat::WM_USER + 105; // 0x469
inline constexpr plat::MsgId kMsgCompilePassed = plat::WM_USER + 101;
inline constexpr uint32_t kCmdCompile = 1006;
inline constexpr uint32_t kCmdDisabledPeriods = 1007;
inline constexpr uint32_t kCmdCompleteAtCaret = 32774;
// The background of the editor: the second of the control colour entries, first word.
inline constexpr plat::Color kEditorBackground = 0xFFFFFF;

// The tree's request of WM_USER+105: the item's record and the item.
struct FormulaPasswordRequest {
    CTreeGroup* record = nullptr;
    uintptr_t item = 0;
};

// Whether a character belongs to an identifier: ASCII letters and digits, or a wide character
// other than the full-width space and punctuation.
bool IsIdentifierChar(char32_t c);

class CCompileEditView : public plat::RichEdit, public CompileErrorTarget {
public:
    CCompileEditView();
    ~CCompileEditView() override;

    bool Create(plat::Window& parent, const plat::Rect& rect, uint32_t id, uint32_t style);
    void SetMaps(CMapVariabile* expressions, CMapVariabile* variables, CMapVariabile* functions);
    CMapVariabile* Expressions() const { return m_expressions; }
    CMapVariabile* Functions() const { return m_functions; }
    void SetErrorList(CDlgError* list) { m_errors = list; }
    void SetEditDialog(CDlgFormulaEdit* dialog) { m_dialog = dialog; }

    virtual void AddKeywords(const std::string&) {}
    virtual void AddAltKeywords(const std::string&) {}
    virtual void ClearKeywords() {}
    virtual void ClearAltKeywords() {}
    virtual std::string GetWordInfo(const std::string&) { return {}; }
    // Mode 0 the help text under a client point, 2 the word there (with its character range).
    virtual std::string GetTextAtPoint(int mode, plat::Point point, int* start, int* end);
    virtual std::string GetHelpText(const std::string& word);
    // The identifier around a character position of a line; the position moves to its start.
    virtual std::string GetWordAround(const std::string& line, int* caret);
    // The identifier run at the right end of a text (leftward) or the start (rightward, dots kept).
    virtual std::string TrimWordPart(const std::string& text, bool leftward);
    virtual void ShowCompletionAtCaret(int start, int end, const std::string& word, int mode);

    // Tab stops a fifth of an inch apart, bold protected "宋体", every change announced.
    void SetupEditFormat();
    // Made on first use; every opening resets it (nothing disabled, "日线" the default).
    void OpenDisabledPeriods();
    CDlgEstopPeriod* PeriodsDlg() const { return m_periods.get(); }
    // The names of the system functions that have a category, each between spaces.
    void LoadFunctionKeywords();
    // -1 for an empty source, 0 when nothing was stored (the reason told), 1 stored; the new
    // formula in *stored.
    int CompileAndStore(CDlgFormulaEdit* dialog, CExpression** stored = nullptr);
    // Inserts an operator of commands 1124-1135 between spaces (two spaces for 1136-1224).
    void InsertOperator(uint32_t command);
    // WM_USER+103.
    void OnInsertText(plat::WParam w, struct InsertTextInfo* info);
    // WM_USER+105: 2 when the user refused the password, else 0.
    int OnCheckFormulaPassword(plat::WParam w, const FormulaPasswordRequest* request);

    // The completion list.
    COnlineList* Completion() const { return m_completion.get(); }
    bool CompletionVisible() const;
    void ShowCompletion(plat::Point client, int show, const std::string& word, int start, int end, int mode);
    void HideCompletion(int show, bool direct);
    void CompleteAtCaret();
    // Enter for the completion list while it shows: true when it took it.
    bool ForwardEnterToCompletion(const plat::Msg& msg);
    bool TypedFlag() const { return m_typed; }
    bool ArrowCursor() const { return m_arrowCursor; }
    CKtDataTip* HelpTip() const { return m_tip.get(); }
    // The edit menu's commands with their states (cut and copy need a selection): id, text,
    // enabled.
    struct MenuEntry {
        uint32_t id;
        const char* text;
        bool enabled;
    };
    std::vector<MenuEntry> ContextMenuEntries() const;

    // CompileErrorTarget.
    std::string SourceText() const override { return text(); }
    void SelectRange(int start, int end) override { setSel(start, end); }

protected:
    int onCreate() override;
    void onKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags) override;
    void onChar(uint32_t ch, uint32_t repeat, uint32_t flags) override;
    void onLButtonDown(uint32_t flags, plat::Point p) override;
    void onRButtonDown(uint32_t flags, plat::Point p) override;
    void onMouseMove(uint32_t flags, plat::Point p) override;
    void onRButtonUp(uint32_t flags, plat::Point p) override;
    bool onSetCursor(plat::WindowId window, int hitTest, plat::MsgId mouseMsg) override;
    void onRButtonDblClk(uint32_t flags, plat::Point p) override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    void EnsureCompletionList();
    // The caret's client point moved down by a line of "A".
    plat::Point CaretPoint() const;
    int CharHeight() const;
    int CharWidth() const;
    void SetTyped(bool on) { m_typed = on; }

private:
    CMapVariabile* m_expressions = nullptr;
    CMapVariabile* m_variables = nullptr;
    CMapVariabile* m_functions = nullptr;
    CDlgError* m_errors = nullptr;
    CDlgFormulaEdit* m_dialog = nullptr;
    bool m_typed = false;
    bool m_arrowCursor = false;
    std::unique_ptr<COnlineList> m_completion;
    std::unique_ptr<CKtDataTip> m_tip;
    std::unique_ptr<CDlgEstopPeriod> m_periods;
};

} // namespace formula
