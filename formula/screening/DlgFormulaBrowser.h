// The formula browser: the formula tree with the chosen formula's parameters, which returns a
// formula to the main program (request mode) or edits one screening condition on a formula
// (condition mode).
#pragma once

#include "controls/OstBaseDialog.h"
#include "formula/data/ExchangeRecords.h"
#include "formula/data/SingleSelCondition.h"
#include "formula/editor/EditEidolon.h"
#include "formula/manager/ExpTabCtrl.h"
#include "formula/screening/ConditionChoice.h"

#include <cstdint>
#include <string>
#include <vector>

namespace formula {

class CExpression;
struct CTreeGroup;

inline constexpr uint32_t kDlgFormulaBrowserId = 7003;
inline constexpr int kIdBrowserTab = 1080;
inline constexpr int kIdBrowserParamFrame = 1093;
inline constexpr int kIdBrowserParams = 1001;
inline constexpr int kIdBrowserPeriodLabel = 1590;
inline constexpr int kIdBrowserPeriod = 1194;
inline constexpr int kIdBrowserLineLabel = 1812;
inline constexpr int kIdBrowserLine = 1351;
inline constexpr int kIdBrowserCompareLabel = 7016;
inline constexpr int kIdBrowserOperator = 1465;
inline constexpr int kIdBrowserValue1 = 1258;
inline constexpr int kIdBrowserAndLabel = 1805;
inline constexpr int kIdBrowserValue2 = 1278;
inline constexpr int kIdBrowserBetweenLabel = 7015;
inline constexpr int kIdBrowserFind = 7003;
inline constexpr int kIdBrowserNotes = 1077;
inline constexpr int kIdBrowserModify = 1073;

inline constexpr const char* kPickFormulaText = " 请选择一个公式! ";
inline constexpr const char* kPickFormulaCaption = " 提示 ";
// Answers of the report codes when the browser was cancelled.
inline constexpr plat::LParam kBrowserCancelled = -12;

class CDlgFormulaBrowser : public COstBaseDialog {
public:
    // The request is the caller's: in class 0x800 the chosen formula is written into it.
    CDlgFormulaBrowser(plat::Window* owner, ExpressRequest* request);
    ~CDlgFormulaBrowser() override;

    // Condition mode edits m_condition, which the caller copies in before and out after OK.
    void SetConditionMode(bool on) { m_bConditionMode = on; }
    bool IsConditionMode() const { return m_bConditionMode; }
    void SetTargetWindow(plat::WindowId target) { m_target = target; }
    plat::WindowId TargetWindow() const { return m_target; }
    SingleSelCondition m_condition;

    // "Compile Drag Data" of the library's routing: 0x1002 selects the formula (1), others 0.
    virtual plat::LParam OnDragFormula(plat::WParam code, CExpression* formula);

    CExpTabCtrl& Tabs() { return m_tabs; }
    CEditEidolon& Params() { return m_params; }
    // The formula chosen last (none after a non-formula node).
    CExpression* ChosenFormula() const { return m_formula; }

protected:
    bool onInitDialog() override;
    void onOK() override;
    void onCancel() override;
    void onDestroy() override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void InitRequestMode();
    void InitConditionMode();
    void ShowConditionControls(bool show);
    void ShowItem(int id, bool show);
    void OnFormulaSelected(CExpression* formula);
    void OnNodeSelected(const CTreeGroup* record);
    void OnEditFormula(CExpression* formula);
    void FillLines(CExpression* formula);
    void FillOperators(int count);
    // "介于" shows the second value; the value lists offer the formula's other lines.
    void OnOperatorChanged();
    void ShowParams(CExpression* formula);
    void ShowNotes(CExpression* formula);
    bool ConditionOk();
    bool RequestOk();
    CExpression* SelectedTreeFormula() const;
    int RequestClass() const;
    int SubMode() const;
    int KindBits() const;

    ExpressRequest* m_pRequest = nullptr;
    bool m_bConditionMode = false;
    plat::WindowId m_target = 0;
    CExpression* m_formula = nullptr;
    std::vector<std::string> m_lines; // the chosen formula's output lines, in order
    CExpTabCtrl m_tabs;
    CEditEidolon m_params;
};

} // namespace formula
