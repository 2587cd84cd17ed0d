// The window with the result of one run of a test: report tabs, the deal list and the
// per-stock results; hidden, not destroyed, when the user closes it.
#pragma once

#include "controls/BaseListCtrl.h"
#include "controls/OstBaseDialog.h"
#include "controls/OstTabCtrl.h"
#include "formula/tradetest/RichEditCtrlResult.h"

#include <cstdint>

namespace formula {

class CExchCalcMain;

inline constexpr uint32_t kDlgSingleExchResultId = 7120;
inline constexpr int kIdSingleResultTabs = 7038;
inline constexpr int kIdSingleResultDeals = 7088;
inline constexpr int kIdSingleResultStocks = 7089;
inline constexpr int kIdSingleResultSave = 7056;
inline constexpr int kIdSingleResultClose = 7087;
inline constexpr int kIdSingleResultReport = 50004;

// Tabs in their order.
inline constexpr int kTabSummary = 0;
inline constexpr int kTabDetail = 1;
inline constexpr int kTabDeals = 2;
inline constexpr int kTabSettings = 3;
inline constexpr int kTabNotice = 4;

class CDlgSingleExchCalcResult : public COstBaseDialog {
public:
    // A modeless child of the parent; when it is destroyed it clears *ownerSlot and frees itself.
    CDlgSingleExchCalcResult(plat::Window* parent, COstBaseDialog** ownerSlot);
    ~CDlgSingleExchCalcResult() override;

    // -1 when there is neither the test nor a current test.
    int Init(CExchCalcMain* test, int runKey);
    void ShowRun(int runKey);
    // -1: the run shown.
    void ShowTab(int runKey);

    CRichEditCtrlResult& Report() { return m_report; }
    COstTabCtrl& Tabs() { return m_tabs; }
    CBaseListCtrl& Deals() { return m_deals; }
    CBaseListCtrl& Stocks() { return m_stocks; }
    int RunKey() const { return m_runKey; }
    CExchCalcMain* Test() const { return m_test; }
    // The control in the content area now.
    plat::Window* Content() const { return m_pContent; }

protected:
    bool OnInitDialog() override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    void onSize(uint32_t type, int cx, int cy) override;
    void OnCancel() override;

private:
    void Layout();
    void CloseWindow();

    CRichEditCtrlResult m_report;
    COstTabCtrl m_tabs;
    CBaseListCtrl m_deals;
    CBaseListCtrl m_stocks;
    CExchCalcMain* m_test = nullptr;
    int m_runKey = 0;
    plat::Window* m_pContent = nullptr;
};

} // namespace formula
