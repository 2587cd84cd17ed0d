// The alarm manager: the alarm conditions and their hits, starting and stopping the main
// program's evaluation, and the way into the condition editor, the settings and the analysis.
#pragma once

#include "controls/OstBaseDialog.h"
#include "platform/controls/ListView.h"
#include "platform/paint/ImageList.h"
#include "formula/alarms/AdvancedAlarmData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct StockUserInfo;

namespace formula {

inline constexpr uint32_t kDlgAlarmManId = 289;
inline constexpr int kIdAlarmConditionList = 1349;
inline constexpr int kIdAlarmHitList = 1219;
inline constexpr int kIdAlarmHideConditions = 1819;
inline constexpr int kIdAlarmAnalysis = 1747;
inline constexpr int kIdAlarmDeleteHit = 1017;
inline constexpr int kIdAlarmSettings = 1748;
inline constexpr int kIdAlarmStart = 1529;
inline constexpr int kIdAlarmNewCondition = 1014;
inline constexpr int kIdAlarmChangeCondition = 1073;
inline constexpr int kIdAlarmDeleteCondition = 1016;

// Commands of the manager's menus.
inline constexpr uint32_t kCmdAlarmActivateAll = 7094;
inline constexpr uint32_t kCmdAlarmDeactivateAll = 7095;
inline constexpr uint32_t kCmdAlarmActivateCurrent = 7096;
inline constexpr uint32_t kCmdAlarmDeactivateCurrent = 7097;
inline constexpr uint32_t kCmdAlarmClose = 7098;
inline constexpr uint32_t kCmdAlarmChange = 7099;
inline constexpr uint32_t kCmdAlarmAdd = 7100;
inline constexpr uint32_t kCmdAlarmDelete = 7101;
inline constexpr uint32_t kCmdAlarmStop = 7104;
inline constexpr uint32_t kCmdAlarmStartCurrent = 7105;
inline constexpr uint32_t kCmdAlarmDeleteHit = 7111;
inline constexpr uint32_t kCmdAlarmDeleteAllHits = 7112;
inline constexpr uint32_t kCmdAlarmCloseFromHits = 7113;

// "Compile Data" requests the manager answers (wParam).
inline constexpr plat::WParam kAlarmRequestHit = 0;
inline constexpr plat::WParam kAlarmRequestAddStock = 1;
inline constexpr plat::WParam kAlarmRequestNewWithStock = 2;
inline constexpr plat::WParam kAlarmRequestSetCurrent = 3;
inline constexpr plat::WParam kAlarmRequestNameExists = 4;
inline constexpr plat::WParam kAlarmRequestShow = 5;
inline constexpr plat::WParam kAlarmRequestStart = 6;
inline constexpr plat::WParam kAlarmRequestAnalysis = 7;
inline constexpr plat::WParam kAlarmRequestActivate = 8;
inline constexpr plat::WParam kAlarmRequestDeactivate = 9;

// "Compile Data" codes the alarm windows send the main program.
inline constexpr plat::WParam kAlarmMainStockByCode = 0x13;
inline constexpr plat::WParam kAlarmMainForwardKey = 0x17;
inline constexpr plat::WParam kAlarmMainBlockNames = 0x18;
inline constexpr plat::WParam kAlarmMainCalc = 0x19;
inline constexpr plat::WParam kAlarmMainPause = 0x1A;
inline constexpr plat::WParam kAlarmMainRegister = 0x1C;
inline constexpr plat::WParam kAlarmMainSoundStop = 0x1D;
inline constexpr plat::WParam kAlarmMainBlockCopy = 0x1E;
inline constexpr plat::WParam kAlarmMainBlockCount = 0x1F;
inline constexpr plat::WParam kAlarmMainPageStocks = 0x20;
// lParam of 0x1A when the window is closed: the evaluation goes on.
inline constexpr plat::LParam kAlarmPauseKeepGoing = 1;

inline constexpr const char* kAlarmTextStart = "启动预警";
inline constexpr const char* kAlarmTextStop = "关闭预警";
inline constexpr const char* kAlarmTextHide = "隐藏条件";
inline constexpr const char* kAlarmTextShow = "显示条件";
inline constexpr const char* kAlarmStateRunning = "预警中...";
inline constexpr const char* kAlarmStateStopped = "预警停止";
inline constexpr const char* kAlarmChooseFirst = "请先选择一个预警条件!";
inline constexpr const char* kAlarmHintCaption = "提示...";
inline constexpr const char* kAlarmConditionFile = "AlarmCondition.dat";
inline constexpr const char* kAlarmHitFile = "AlarmInfo.dat";
inline constexpr uint32_t kAlarmTimerId = 1;
inline constexpr uint32_t kAlarmTimerMs = 500;
// Pictures of bitmap 7107: enabled and disabled conditions, seen and new hits.
inline constexpr uint32_t kIdbAlarmImages = 7107;
inline constexpr int kAlarmImageEnabled = 0;
inline constexpr int kAlarmImageDisabled = 1;
inline constexpr int kAlarmImageSeen = 2;
inline constexpr int kAlarmImageNew = 3;

// Library-wide: whether the alarms run, and the seconds between evaluation rounds.
int& AlarmRunning();
int32_t& AlarmCalcPeriod();
// Registers bitmap 7107 under the library's module once.
void RegisterAlarmResources();
// Sends "Compile Data" to the main window with a pointer argument.
plat::LParam AskMain(plat::WParam code, const void* argument);
// The main program's instrument of a code (0x13); null when it has none.
StockUserInfo* ResolveStock(const CodeInfo& code);
// The condition list's columns of one condition: name, type, instruments, hits, state.
std::vector<std::string> AlarmConditionCells(const CAdvancedAlarmData& condition);

class CDlgAlarmMan : public COstBaseDialog {
public:
    explicit CDlgAlarmMan(plat::Window* parent);
    ~CDlgAlarmMan() override;

    AlarmConditionList& Conditions() { return m_ayConditions; }
    std::vector<std::unique_ptr<AlarmCalcData>>& CalcList() { return m_ayCalc; }
    AlarmHitList& Hits() { return m_ayHits; }
    int CurrentCondition() const { return m_nCurrent; }
    int CurrentHit() const { return m_nCurrentHit; }
    uint16_t Options() const { return m_wOptions; }
    const std::string& ConditionPath() const { return m_strConditionPath; }
    const std::string& HitPath() const { return m_strHitPath; }
    plat::ListView& ConditionList() { return m_conditionList; }
    plat::ListView& HitList() { return m_hitList; }

    // The files: reading returns 1 when a file was read; a damaged one keeps what was read
    // before the damage, and it (or one that cannot be read) is set aside as "<name>.bad".
    // Changes are written by the timer, at closing and at destruction; writing is atomic and
    // false on failure.
    int ReadConditions();
    bool WriteConditions();
    int ReadHits();
    bool WriteHits();

    void RebuildCalcList();
    void FillConditionList();
    // Full: every hit; append: the hits beyond the rows shown.
    void FillHitList(bool append);

    // Start (activating the current condition first when asked) and stop.
    void StartAlarms(bool activateCurrent);
    void StopAlarms();
    // One condition by index, or all of them with -1.
    void SetActive(int index, bool on);
    // A hit from the main program: the firing condition's flags, or -1.
    plat::LParam OnHit(AlarmDisplayData* hit);
    // 1 when the current condition holds an equal record, 0 added, -1 without one.
    plat::LParam AddStockToCurrent(StockUserInfo* stock);
    // The condition editor on a new condition (with the instrument entered); true when added.
    bool AddCondition(StockUserInfo* first, bool fromButton);
    void ChangeCondition();
    void DeleteCondition();
    void DeleteHit();
    void DeleteAllHits();
    void OpenSettings();
    void OpenAnalysis(const std::string* condition);
    void ToggleConditions();
    void CloseWindow();
    int FindCondition(const std::string& name) const;

protected:
    bool onInitDialog() override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    void onTimer(uint32_t timerId) override;
    void onShowWindow(bool show) override;
    void onCancel() override;
    void onOK() override {}

private:
    plat::LParam OnRequest(plat::WParam w, plat::LParam l);
    void SendCalc();
    void PauseCalc();
    void EnableConditionButtons(bool on);
    void EnableHitButton(bool on);
    void SelectConditionRow(int row);
    void OnConditionMenu(int row);
    void OnHitMenu(int row);
    void OnHitDoubleClick(int row);
    void ConditionsChanged() { m_bConditionsDirty = true; }
    void HitsChanged();
    bool IsValidCondition(int index) const;

    plat::ListView m_conditionList;
    plat::ListView m_hitList;
    plat::ImageList m_images;
    AlarmConditionList m_ayConditions;
    std::vector<std::unique_ptr<AlarmCalcData>> m_ayCalc;
    AlarmHitList m_ayHits;
    int m_nCurrent = -1;
    int m_nCurrentHit = -1;
    std::string m_strConditionPath;
    std::string m_strHitPath;
    uint16_t m_wOptions = kAlarmOptionSaveHits | kAlarmOptionSharedSound;
    bool m_bConditionsDirty = false;
    bool m_bHitsDirty = false;
    bool m_bInitialised = false;
};

} // namespace formula
