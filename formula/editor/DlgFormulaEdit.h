// The formula edit dialog as the manager drives it: load a formula for modification, prepare a
// new one, the group list, the title, and showing or hiding it with its notes dialogs.
#pragma once

#include "controls/OstBaseDialog.h"
#include "platform/controls/Accelerator.h"
#include "platform/controls/Menu.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/TabCtrl.h"

#include <cstdint>
#include <memory>
#include <string>

namespace formula {

class CDlgError;
class CGridCtrl;
class CDlgFormulaMan;
class CDlgFunctionMan;
class CDlgNotesAndEidolon;
class CExpression;
class CScriptEditViewFormula;
class CTreeCtrlFormula;

inline constexpr uint32_t kDlgFormulaEditId = 314;
inline constexpr int kIdEditName = 1074;
inline constexpr int kIdEditPasswordBox = 1087;
inline constexpr int kIdEditPassword = 1003;
inline constexpr int kIdEditDescription = 1075;
inline constexpr int kIdEditGroup = 7019;
inline constexpr int kIdEditOverlay = 1095;
inline constexpr int kIdEditSubChart = 1096;
inline constexpr int kIdEditStatus = 1090;
inline constexpr int kIdEditSource = 1026;
inline constexpr int kIdEditResultTab = 7091;
inline constexpr int kIdEditGridFrame = 7021;
inline constexpr int kIdEditEditorFrame = 7022;
// Buttons that hand the editor its find and copy commands.
inline constexpr int kIdEditFind = 7003;
inline constexpr int kIdEditCopy = 7005;
inline constexpr int kEditMinWidth = 517;
inline constexpr int kEditMinHeight = 359;
inline constexpr const char* kNeedExpression = "必须至少有一个表达式，请重试！";
// The backup of each formula's previous source: Setting/FomulaDefault.cfg, section "公式管理".
inline constexpr const char* kBackupFile = "FomulaDefault.cfg";
inline constexpr const char* kBackupSection = "公式管理";

// The backup's value form: each non-empty line followed by "?????"; and back, each piece between
// "?" marks followed by a line break (at most 1023 characters read).
std::string BackupValueOf(const std::string& source);
std::string SourceOfBackupValue(const std::string& value);
std::string BackupFilePath();

// What the password field shows for a stored password (the password itself is only a digest).
inline constexpr const char* kStoredPasswordMask = "********";

// Option word bits.
inline constexpr int16_t kEditModify = 2;
inline constexpr int16_t kEditNew = 4;
inline constexpr int16_t kEditReportToHost = 8;

// The kind's name ("技术指标", "条件选股", "交易系统", "五彩Ｋ线"), empty for other kinds.
const char* KindName(int kind);

class CDlgFormulaEdit : public COstBaseDialog {
public:
    explicit CDlgFormulaEdit(CDlgFormulaMan* manager);
    ~CDlgFormulaEdit() override;

    // WM_USER+104 with a formula: 1 when loaded, 0 otherwise.
    int LoadFormula(CExpression* formula);
    void ResetForNewFormula();
    // The title of a kind and a text: "技术指标-新建"; empty for other kinds.
    void SetTitleFor(int kind, const std::string& text);
    // Shows or hides the dialog with its notes and wizard-text dialogs.
    void ShowWithHelpers(int show);

    int Kind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    int16_t OptionWord() const { return m_option; }
    void SetOptionWord(int16_t option) { m_option = option; }
    const std::string& LoadedName() const { return m_loadedName; }
    const std::string& BackupKey() const { return m_backupKey; }
    const std::string& BackupSource() const { return m_backupSource; }
    int Placement() const { return m_placement; }
    int32_t StyleWord() const { return m_style; }
    void SetLoadedName(const std::string& name) { m_loadedName = name; }
    CDlgFormulaMan* Manager() const { return m_manager; }
    CScriptEditViewFormula* Editor() const { return m_editor.get(); }
    CDlgError* ErrorList() const { return m_errors.get(); }
    bool Saved() const { return m_saved; }
    // The result pages: 0 the status strip, 1 the compile result list (-1 the tab's own).
    void SelectResultPage(int page);
    int ResultPage() const { return m_resultPage; }
    // The parameter grid: its rows become the new formula's numeric parameters; an inserted
    // formula body adds its own.
    void CopyParamsInto(CExpression& formula);
    void AppendParams(const CExpression* formula);
    CGridCtrl* ParamGrid() const { return m_grid.get(); }
    // Compile (1006): the result of the editor's compile-and-store, 0 with an empty editor.
    int Compile();
    // Save (7056): 1 stored, 0 the dialog stays.
    int Save();
    // Restore (7055): the backup of the formula's source, else the source as loaded.
    void RestoreBackup();
    // The insertion tree over the editor's right half: the system functions by category
    // (functions) or the manager's formulas; a pick inserts a call or a formula body.
    void ShowInsertTree(bool functions);
    CTreeCtrlFormula* InsertTree() const { return m_insertTree.get(); }
    // WM_USER+103 from the insertion tree: 4 a function item's text, 5 a formula's map entry.
    void OnTreePick(plat::WParam w, plat::LParam l);
    plat::ComboBox* GroupCombo() const;
    std::string Source() const;
    CDlgNotesAndEidolon* NotesDlg() const { return m_notes.get(); }
    CDlgNotesAndEidolon* WizardTextDlg() const { return m_wizardText.get(); }
    // Made on first use and kept while this dialog lives.
    void OpenFunctionBrowser();
    CDlgFunctionMan* FunctionBrowser() const { return m_functionMan.get(); }

protected:
    bool onInitDialog() override;
    void onOK() override;
    void onCancel() override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    void onSize(uint32_t type, int cx, int cy) override;
    bool preTranslateMessage(plat::Msg& msg) override;
    bool onUpdateCommand(plat::CmdUi& ui) override;
    bool hasCommandHandler(uint32_t id) override;

private:
    // Brings the template's controls into the client area at the dialog's fixed size.
    void FitControlsToClient();
    void ShowPlacement();
    void ConfirmPassword(plat::WindowId next);
    void HideAndReturn();
    CDlgFormulaMan* m_manager = nullptr;
    int m_placement = 1;
    int32_t m_style = 0;
    int16_t m_option = 1;
    int m_kind = -1;
    std::string m_loadedName;
    std::string m_backupKey;
    std::string m_backupSource;
    bool m_saved = false;
    int m_resultPage = 0;
    std::string m_confirmedPassword;
    std::unique_ptr<CScriptEditViewFormula> m_editor;
    std::unique_ptr<CDlgError> m_errors;
    plat::TabCtrl m_resultTab;
    std::unique_ptr<CTreeCtrlFormula> m_insertTree;
    std::unique_ptr<CGridCtrl> m_grid;
    std::unique_ptr<CDlgNotesAndEidolon> m_notes;
    std::unique_ptr<CDlgNotesAndEidolon> m_wizardText;
    std::unique_ptr<CDlgFunctionMan> m_functionMan;
    plat::AcceleratorTable m_accelerators;
    plat::Menu m_menu;  // 7125
};

} // namespace formula
