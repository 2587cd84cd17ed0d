// "交易优选": many trading-system formulas tested one after the other on the same stocks, each
// optimised around its parameters' values, and the values of each one's best run listed.
#pragma once

#include "controls/OstBaseDialog.h"
#include "formula/data/ExchangeRecords.h"
#include "formula/tradetest/ExchCalcMain.h"
#include "platform/controls/ListView.h"
#include "platform/controls/ProgressCtrl.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace formula {

inline constexpr uint32_t kDlgExchOptimizeId = 7124;
inline constexpr int kIdSelectList = 1104;
inline constexpr int kIdSelectStart = 1;
inline constexpr int kIdSelectQuit = 2;
inline constexpr int kIdSelectDefault = 7106;
inline constexpr int kIdSelectCustom = 7107;
inline constexpr int kIdSelectPeriod = 7108;
inline constexpr int kIdSelectFrom = 7109;
inline constexpr int kIdSelectTo = 7110;
inline constexpr int kIdSelectTarget = 7111;
inline constexpr int kIdSelectProgress = 7113;
inline constexpr int kIdSelectAllData = 7114;
inline constexpr int kIdSelectAll = 7115;
inline constexpr int kIdSelectStatus = 7116;
inline constexpr const char* kSelectStartText = "开始";
inline constexpr const char* kSelectStopText = "停止";
inline constexpr const char* kSelectDoneText = "完成优选!";

// The selection's notices beyond the engine's: started, stopped between formulas, all done.
inline constexpr plat::WParam kSelectBegun = 7775;
inline constexpr plat::WParam kSelectBroken = 7776;
inline constexpr plat::WParam kSelectCleared = 7772;
inline constexpr plat::WParam kSelectDone = 7778;

// 1 while a selection runs, 0 after the user stopped it, -1 after a stop seen between formulas.
extern int32_t SelectionState;

// The test of a selection with the selection's lists.
class CExchOptimizeTest : public CExchCalcMain {
public:
    std::vector<CExpression*> candidates;
    std::vector<CExpression*> selected;
    std::map<std::string, std::unique_ptr<TExchCaclResult>> bestRuns; // formula name -> its best run
    std::vector<StockUserInfo*> testStocks;
    StockUserInfo* singleStock = nullptr;
    int32_t rankColumn = 0;
    plat::ListView* listControl = nullptr;
    plat::ProgressCtrl* progressControl = nullptr;
    int32_t currentIndex = -1;
    int32_t progressTotal = 0;
    double formulaShare = 0.0;
};

// An owned copy of a run with everything it holds.
std::unique_ptr<TExchCaclResult> CopyRun(const TExchCaclResult& run);

class CDlgExchOptimize : public COstBaseDialog {
public:
    CDlgExchOptimize(plat::Window* parent, const ExpressRequest* request = nullptr);
    ~CDlgExchOptimize() override;

    int StartSelection();
    int StopSelection();
    void NextFormula(int index);
    void OnTestNotify(plat::WParam code, plat::LParam value);
    void FillFormulaList();
    void SetFormulaRow(CExpression* formula, int row);

    CExchOptimizeTest& Test() { return m_test; }
    plat::ListView& List() { return m_list; }
    plat::ProgressCtrl& Progress() { return m_progress; }

protected:
    bool onInitDialog() override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    void onCancel() override;

private:
    void OnStart();
    void OnDefaultStocks();
    void OnCustomStocks();
    // The period, the dates and the stocks of the runs, from the controls.
    void TakeTestSettings();
    // Sends the dialog its own notice, as the engine's arrive.
    void Notify(plat::WParam code);
    void StopAndWait();

    ExpressRequest m_request;
    CExchOptimizeTest m_test;
    plat::ListView m_list;
    plat::ProgressCtrl m_progress;
    bool m_closing = false;
};

} // namespace formula
