// The trading-system test wizard "系统测试平台": five pages over one test, the step strip, the
// run's progress and the result windows.
#pragma once

#include "formula/data/ExchangeRecords.h"
#include "formula/manager/OstNewWizDialog.h"
#include "formula/tradetest/ExchCalcMain.h"
#include "formula/tradetest/TabCtrlExch.h"
#include "platform/controls/ProgressCtrl.h"

#include <cstdint>

namespace formula {

struct ExpressRequest;
class CDlgSingleExchCalcResult;
class CWizPageExchBase;
struct TExchCaclResult;

inline constexpr uint32_t kSheetExchMainId = 392;
inline constexpr int kIdExchPageFrame = 10040;
inline constexpr int kIdExchClose = 7047;
inline constexpr int kIdExchProgress = 40000;
inline constexpr int kIdExchStrip = 40001;
inline constexpr const char* kExchTextRun = "执行";
inline constexpr const char* kExchTextStop = "停止";
inline constexpr const char* kExchTextDetail = "详情";
inline constexpr const char* kExchCaption = "评测系统提示";

// The message of a run's result code; empty for codes that show nothing (106, a stop).
const char* ExchFailureText(int code);

class CSheetExchMain : public COstNewWizDialog {
public:
    explicit CSheetExchMain(plat::Window* parent, const ExpressRequest* request = nullptr);
    ~CSheetExchMain() override;

    const ExpressRequest& Request() const { return m_request; }
    void SetRunState(bool running);
    // null: the test's single run.
    void ShowSingleResult(const TExchCaclResult* run);
    bool RemovePage(int32_t id);
    // Starts the test's run: 0 started.
    int StartRun();

    CExchCalcMain& Test() { return m_test; }
    CTabCtrlExch& Strip() { return m_strip; }
    plat::ProgressCtrl& Progress() { return m_progress; }
    CDlgSingleExchCalcResult* SingleResult() const;
    CWizPageExchBase* ActivePage() const;

protected:
    bool onInitDialog() override;
    void onCancel() override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    void onKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags) override;
    bool preTranslateMessage(plat::Msg& msg) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void OnBack();
    void OnNext();
    void OnExecute();
    // The engine's notices; false when the handling ends before the active page is told.
    bool OnExchNotice(plat::WParam code, plat::LParam value);
    bool ShowOptimizeResults();
    int OnStripClick(int index);
    void EnableButton(int id, bool on);
    void DestroySingleResult();
    // Asks the worker to stop and serves the UI thread until it has ended and its end notice
    // was handled.
    void StopAndWait();

    ExpressRequest m_request;
    CExchCalcMain m_test;
    plat::ProgressCtrl m_progress;
    CTabCtrlExch m_strip;
    COstBaseDialog* m_pSingleResult = nullptr; // the window's own; it clears this when it goes
    bool m_endPending = false;                 // a run was started and its end not yet handled
    bool m_closing = false;
};

} // namespace formula
