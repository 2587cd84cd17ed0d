// The formula manager: one dialog per process with a formula tree per kind in four tabs, and the
// trees it makes inside other windows.
#pragma once

#include "controls/OstBaseDialog.h"
#include "controls/OstTabCtrl.h"
#include "platform/controls/Button.h"
#include "platform/paint/ImageList.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace formula {

class CDlgAlarmMan;
class CDlgBlockAnalysis;
class CDlgFormulaFind;
class CMapVariabile;
struct DornExpress;
class CDlgFormulaEdit;
class CDlgNotesAndEidolon;
class CExpression;
class CTreeCtrlFormula;
class CWndKeyboard;
struct ExpressRequest;
struct TreeItemRecord;

inline constexpr uint32_t kDlgFormulaManId = 139;
inline constexpr int kIdTab = 1080;
inline constexpr int kIdNew = 1069;
inline constexpr int kIdModify = 1073;
inline constexpr int kIdDelete = 1016;
inline constexpr int kIdNotes = 1077;
inline constexpr int kIdParams = 1093;
inline constexpr int kIdExport = 1084;
inline constexpr int kIdImport = 1083;
inline constexpr int kIdTempImport = 1085;
inline constexpr int kIdFind = 7003;
inline constexpr int kIdClose = 2;
inline constexpr int kIdFirstTree = 1001;
inline constexpr int kManagerTabs = 4;
// The formula file dialog of import and export.
inline constexpr const char* kFormulaFileFilter =
    "公式类型1 (*.EXP)|*.EXP|公式类型2 (*.FNC)|*.FNC|公式类型3 (*.DTA)|*.DTA|所有文件 (*.*)|*.*||";
inline constexpr const char* kUnknownFileFormat = "不可识别的文件格式";
// Every kind, for the find dialog the manager opens.
inline constexpr uint32_t kFindAllKinds = 0xFFFF;

// The tab of each kind: its tree name and kind.
struct ManagerTab {
    const char* name;
    uint8_t kind;
};
const std::array<ManagerTab, kManagerTabs>& ManagerTabs();
// The tab of a formula kind, -1 for kinds without one.
int TabOfKind(int kind);

class CDlgFormulaMan : public COstBaseDialog {
public:
    // How an outside tree is refilled.
    struct ExternParam {
        int32_t fillFlags = 0;
        int32_t styleFilter = 0;
        int32_t kind = 0;
    };

    explicit CDlgFormulaMan(plat::Window* parent = nullptr);
    ~CDlgFormulaMan() override;

    CTreeCtrlFormula* GetCurrentTree(int tab = -1) const;
    CTreeCtrlFormula* FindTree(int kind) const;
    CTreeCtrlFormula* FindTreeOf(const CExpression* formula) const;
    CTreeCtrlFormula* FindTreeByName(const std::string& name) const;
    void ShowTree(CTreeCtrlFormula* tree, bool show);
    void FillTree(CTreeCtrlFormula* target, int flags);
    void RefillOutsideTrees();
    void SaveAll();
    // Stores a ticked formula anew; flag bit 0 replaces a formula of the same name and kind.
    int AddFormula(TreeItemRecord& record, int flags);
    // Stores one foreign formula under its key in the map (flag bit 0 reuses an entry of that key,
    // else a clash gets a unique name) and, unless reused, adds it to the target tree (none: the
    // manager tree of its kind). 1 stored, 0 not.
    int AddDornFormula(CMapVariabile* map, int flags, const DornExpress& record, CTreeCtrlFormula* target);
    // Export (1084): the save dialog, then the export dialog on the chosen file.
    void ExportFormulas();
    // Import (1083) and temporary import (1085): the open dialog when no path is given, then the
    // import dialog on the file. 1 imported, 0 not (cancelled, unreadable or unrecognised).
    int ImportFormulas(bool temporary, const std::string& path = std::string());
    uint16_t ImportFlags() const { return m_importFlags; }
    // The find dialog (modeless; any number) as a child of the parent, else of the main window.
    CDlgFormulaFind* OpenFormulaFind(uint32_t kindFilter, plat::Window* parent);
    size_t FindDialogCount() const;
    CTreeCtrlFormula* CreateOutsideTree(const ExpressRequest& request, plat::Window* window);
    plat::LParam OnCompileDragData(plat::WParam w, plat::LParam l);
    plat::LParam OnCompileData(plat::WParam w, plat::LParam l);
    void SetEditing(bool enable);
    // While a window of the manager runs modally, the manager is disabled.
    virtual void BeginModalState() { enable(false); }
    virtual void EndModalState() { enable(true); }
    // Activates the manager when it is shown and is not the caller, else the main window.
    void ActivateMainWindow(plat::Window* caller);
    // A tree of another window of the library: the manager's images and the manager as owner.
    void SetupTreeImages(CTreeCtrlFormula* tree);
    // The image lists, made on the first initialisation: list A (bitmap 311), the trees' pictures
    // (the shared table's list, else bitmap 28601; null before) and the tabs' (bitmap 264).
    static const plat::ImageList& StateImages();
    static const plat::ImageList* TreeImages();
    static const plat::ImageList& TabImages();
    // Selects the previous (-1) or next (+1) tab, wrapping, as a tab change.
    void StepTab(int step);
    void SelectTab(int tab);
    int CurrentTab() const;
    void Layout();
    COstTabCtrl& Tabs() { return m_tabs; }
    size_t OutsideTreeCount() const { return m_outside.size(); }

    // The editor (made on first use, its option word set to 1); null without making anything
    // for a temporarily imported formula (style 0x8000).
    CDlgFormulaEdit* GetFormulaEditor(const CExpression* formula = nullptr);
    CDlgFormulaEdit* FormulaEditor() const { return m_editor.get(); }
    // The notes (mode 0) and parameter-wizard (mode 2) dialogs, made on first use.
    CDlgNotesAndEidolon* GetNotesDlg(plat::Window* parent);
    CDlgNotesAndEidolon* GetEidolonDlg(plat::Window* parent);
    // Shows the tree of the formula's kind (else the current one), fills the editor's group list
    // from it with the formula's group (else "自定义", made when missing) selected, and shows it.
    void ShowEditor(const CExpression* formula);
    // The editor on a new formula of a kind, with an option word.
    CDlgFormulaEdit* OpenNewFormula(int kind, int16_t option);
    // The editor set up for a new formula of a kind (title "新建", the mode as its option word),
    // made once and not shown: the caller runs it.
    CDlgFormulaEdit* PrepareNewFormula(int kind, int16_t mode);
    // The notes and parameter flows of a formula (buttons 1077, 1093; request kinds 0x200, 0x300).
    int ShowNotesOf(CExpression* formula);
    int ShowParamsOf(CExpression* formula);
    // The formula of the current tree's selected item, or null.
    CExpression* SelectedFormula() const;

    // The single windows the requests open: made on first use (null when they cannot be).
    CWndKeyboard* Keyboard() const { return m_keyboard.get(); }
    CWndKeyboard* EnsureKeyboard(plat::Window* main);
    CDlgAlarmMan* EnsureAlarms(const ExpressRequest* request);
    CDlgBlockAnalysis* EnsureBlockAnalysis(const ExpressRequest* request);

    // The release before the window goes (alarm, editor and note windows, maps, outside trees).
    void OnBeforeCancel() override;

protected:
    bool onInitDialog() override;
    void onOK() override;
    void onCancel() override;
    void onDestroy() override;
    void onSize(uint32_t type, int cx, int cy) override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    bool preTranslateMessage(plat::Msg& msg) override;

private:
    void OnTabChanged();
    bool m_released = false;
    COstTabCtrl m_tabs;
    std::vector<std::unique_ptr<CTreeCtrlFormula>> m_trees;
    std::map<CTreeCtrlFormula*, ExternParam> m_outsideParams;
    std::vector<std::unique_ptr<CTreeCtrlFormula>> m_outside;
    uint16_t m_importFlags = 0;
    std::unique_ptr<CWndKeyboard> m_keyboard;
    std::unique_ptr<CDlgFormulaEdit> m_editor;
    std::unique_ptr<CDlgNotesAndEidolon> m_notes;
    std::unique_ptr<CDlgNotesAndEidolon> m_eidolon;
    std::unique_ptr<CDlgAlarmMan> m_alarms;
    std::unique_ptr<CDlgBlockAnalysis> m_blockAnalysis;
    std::vector<std::unique_ptr<CDlgFormulaFind>> m_finds;
};

} // namespace formula
