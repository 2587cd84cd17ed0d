// The price alarm monitor (dialog 10064 "预警列表"): one modeless window per process that holds
// the working copies of the alarm records, checks every forwarded quote answer against them,
// lists the triggered alarms and answers the alarm windows' "Compile Data" codes.
#pragma once

#include "controls/OstBaseDialog.h"
#include "dialogs/trading/HQAlarmSysCon.h"
#include "platform/controls/ListView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct CommEventRecord;
struct StockUserInfo;

class CDlgHQAlarmList : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10064;
    static constexpr int kListId = 10158;
    static constexpr int kClearId = 7;
    static constexpr int kSettingsId = 10167;
    static constexpr int kCloseId = 2;
    static constexpr int kHintId = 10186;
    // "Compile Data" codes it answers.
    static constexpr plat::WParam kAlertsOn = 3;
    static constexpr plat::WParam kAlertsOff = 4;
    static constexpr plat::WParam kAlive = 5;
    static constexpr plat::WParam kSetRunning = 6;
    static constexpr plat::WParam kWatched = 7;
    static constexpr plat::WParam kReadFile = 8;
    static constexpr plat::WParam kWriteFile = 9;
    static constexpr plat::WParam kRefreshRows = 10;
    static constexpr plat::WParam kShowAtCorner = 11;
    // The stock page of the open alarm sheet fills again (a chart's alarm line changed a record).
    static constexpr plat::WParam kRefillSheet = 12;
    // What it asks of the current child frame.
    static constexpr plat::WParam kFrameSubscribe = 0x2B;
    static constexpr plat::WParam kFrameShowSettings = 0x2A;

    // slot (may be null) points at this object while its window exists.
    CDlgHQAlarmList(plat::Window* parent, CDlgHQAlarmList** slot);
    ~CDlgHQAlarmList() override;

    // Reads the alarm file, builds the entries and makes the window hidden.
    bool Create();
    // Checks run and code 5 answers 1 while running: from the creation, until code 4.
    bool AlertsOn() const { return m_bRunning; }
    // The working copies of the armed entries' instruments the stock table knows.
    void AppendWatched(std::vector<StockUserInfo*>& out) const;

    // The alarm record list from the file (and the entries rebuilt after a whole read).
    bool LoadAlarmFile(const std::string& path);
    bool SaveAlarmFile(const std::string& path);
    void RebuildConditions();
    // Entry i's status into record i.
    void SyncAlarmStatus();
    // 1 after a check, 0 for an ignored notification, -1 after a failure.
    int OnCommData(const CommEventRecord* record);
    void FillList(bool markNew);
    void AddTriggeredRow(const HqAlarmData& entry, bool isNew);
    void Layout();
    void MoveToWorkAreaCorner();

    const std::vector<std::unique_ptr<CHQAlarmSysCon>>& Conditions() const { return m_conditions; }
    const std::vector<std::unique_ptr<HqAlarmData>>& Triggered() const { return m_triggered; }
    plat::ListView& List() { return m_list; }

protected:
    bool OnInitDialog() override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    void onShowWindow(bool show) override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onDestroy() override;

private:
    plat::LParam OnCompileData(plat::WParam code, plat::LParam l, bool fromOutside);
    void OnClear();
    void OnRowDoubleClick(int index);
    void ShowAtCornerIfHidden();
    // The records into the alarm file at once (a failure is logged).
    void SaveAlarmsNow();
    // "Compile Data" 0x2B to the current child frame; false without one.
    bool AskFrameToSubscribe();

    plat::Window* m_parent = nullptr;
    CDlgHQAlarmList** m_slot = nullptr;
    bool m_bRunning = true;
    plat::ListView m_list;
    std::vector<std::unique_ptr<CHQAlarmSysCon>> m_conditions;
    std::vector<std::unique_ptr<HqAlarmData>> m_triggered;
};
