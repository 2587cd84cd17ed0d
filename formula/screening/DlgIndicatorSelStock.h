// Indicator screening "指标选股": formula conditions collected in the combined-condition panel,
// handed to the main program in one request, which takes the run over with its own progress
// window; the dialog closes once the run is accepted.
#pragma once

#include "controls/OstBaseDialog.h"
#include "formula/data/ExchangeRecords.h"
#include "formula/data/SingleSelCondition.h"
#include "formula/data/UnionSelCondition.h"
#include "formula/manager/ExpTabCtrl.h"
#include "formula/screening/DlgUnionList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace formula {

class CExpression;

inline constexpr uint32_t kDlgIndicatorSelStockId = 7081;
inline constexpr int kIdIndicatorTab = 1080;
inline constexpr int kIdIndicatorPanelPlace = 7068;
inline constexpr int kIdIndicatorRange = 1156;
inline constexpr int kIdIndicatorRangeText = 1364;
inline constexpr int kIdIndicatorExactExRights = 7106;
inline constexpr int kIdIndicatorToBlock = 1811;
inline constexpr int kIdIndicatorFind = 7003;
inline constexpr int kIdIndicatorSelected = 7069;
inline constexpr int kIdIndicatorStocks = 7032;
inline constexpr const char* kIndicatorNoCriterionText = "请输入选股条件再执行,谢谢！";

class CDlgIndicatorSelStock : public COstBaseDialog {
public:
    CDlgIndicatorSelStock(plat::Window* parent, const ExpressRequest* request);
    ~CDlgIndicatorSelStock() override;

    CExpTabCtrl& Tabs() { return m_tabs; }
    CDlgUnionList& Panel() { return m_panel; }
    const SelStockRequest& Request() const { return m_request; }
    const SingleSelCondition& Single() const { return m_single; }

protected:
    bool onInitDialog() override;
    void onCancel() override;
    void onDestroy() override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void ShowItem(int id, bool show);
    plat::LParam OnTreeMessage(plat::WParam w, plat::LParam l);
    void OnFormulaChosen(CExpression* formula);
    void TakeCurrentCondition();
    void ShowRange();
    void Run(bool keepBlock);
    void SaveUnions();

    ExpressRequest m_open;
    bool m_bRunning = false;
    CDlgUnionList m_panel;
    std::vector<StockArea*> m_areas; // owned
    std::string m_blockName;
    SingleSelCondition m_single;
    UnionSelCondition m_union;
    SelStockRequest m_request;
    CExpTabCtrl m_tabs;
    bool m_bUnionsSaved = false;
};

} // namespace formula
