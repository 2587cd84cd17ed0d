// Condition screening "综合选股": one criterion from the formula tree (an indicator line, a
// condition formula, a trading system, a colour K-line, a field or a combined condition) run by
// the main program over the ranges; the dialog follows the run and writes its result blocks.
// The same dialog sorts by an indicator line in its second mode.
#pragma once

#include "common/blocks/BlockFiles.h"
#include "controls/OstBaseDialog.h"
#include "formula/data/ExchangeRecords.h"
#include "formula/data/SingleSelCondition.h"
#include "formula/data/UnionSelCondition.h"
#include "formula/manager/ExpTabCtrl.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {
class ProgressCtrl;
}

namespace formula {

class CExpression;
struct CTreeGroup;

inline constexpr uint32_t kDlgConditionId = 175;
inline constexpr int kIdConditionTab = 1080;
inline constexpr int kIdConditionDescription = 1023;
inline constexpr int kIdConditionUnionText = 7030;
inline constexpr int kIdConditionUnionFrame = 7028;
inline constexpr int kIdConditionProgress = 1000;
inline constexpr int kIdConditionStatus = 7117;
inline constexpr int kIdConditionEditFormula = 7025;
inline constexpr int kIdConditionParams = 7024;
inline constexpr int kIdConditionNotes = 1393;
inline constexpr int kIdConditionNewUnion = 1396;
inline constexpr int kIdConditionEditUnion = 1395;
inline constexpr int kIdConditionFind = 7003;
inline constexpr int kIdConditionRange = 1156;
inline constexpr int kIdConditionToBlock = 1811;
inline constexpr int kIdConditionUpdate = 1813;
inline constexpr const char* kConditionRunText = "执行选股&Z";
inline constexpr const char* kConditionStopText = "中止选股&Z";
inline constexpr const char* kConditionResultBlock = "条件选股";
inline constexpr const char* kScreeningResultKey = ::kScreeningResultFolderKey;
// The registered message that hands a field to the main program's grid (wParam: its id + 4).
inline constexpr const char* kMsgGetOstMain = "OST_GET_OSTMAIN";
inline constexpr plat::WParam kDragShowBlock = 0x1007;

class CDlgCondition : public COstBaseDialog {
public:
    // mode 0 select, 1 sort. The request's window word names the window of the requests (the
    // library's main window when 0), its text a formula to select at start.
    CDlgCondition(plat::Window* parent, const ExpressRequest* request, int mode);
    ~CDlgCondition() override;

    int Mode() const { return m_nMode; }
    CExpTabCtrl& Tabs() { return m_tabs; }
    const SelStockRequest& Request() const { return m_request; }
    const SingleSelCondition& Single() const { return m_single; }
    const std::vector<StockArea*>& Areas() const { return m_areas; }
    plat::WindowId RequestWindow() const { return m_requestWindow; }

protected:
    bool onInitDialog() override;
    void onCancel() override;
    void onDestroy() override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void ReadSettings();
    void SetMode();
    void ShowItem(int id, bool show);
    void HideEditor();
    void OnTreeMessage(plat::WParam w, plat::LParam l);
    void OnCombinedChosen(bool withCondition);
    void OnGroupChosen(const CTreeGroup* record);
    void OnFormulaChosen(CExpression* formula);
    void OnOperatorChanged();
    std::string DescribeUnion(const UnionSelCondition& combined) const;
    UnionSelCondition* SelectedUnion() const;
    void EnableControls(bool enable);
    void Run();
    void OnProgress(const SelStockProgress* progress);
    void OnComplete();
    bool WriteResultBlocks();
    void UpdateQuotes();
    void OnCommEvent(const void* event);
    void NewUnion();
    void EditUnion();
    void SaveUnions();
    plat::LParam Send(plat::WParam code, plat::LParam l);

    ExpressRequest m_open;
    int m_nMode = 0;
    plat::WindowId m_requestWindow = 0;
    std::string m_preselect;
    std::vector<StockArea*> m_areas; // owned
    std::string m_blockName;
    SingleSelCondition m_single;
    UnionSelCondition m_union;
    SelStockRequest m_request;
    std::vector<StockUserInfo*> m_results; // the main program's entries
    int16_t m_nSelected = 0;
    std::string m_resultFolder;
    CExpTabCtrl m_tabs;
    bool m_bUnionsSaved = false;
};

} // namespace formula
