// Puts the main program's instrument in view into an alarm condition of the manager, or into a
// new one.
#pragma once

#include "controls/OstBaseDialog.h"
#include "platform/controls/ListView.h"
#include "platform/paint/ImageList.h"

#include <cstdint>
#include <string>
#include <vector>

struct StockUserInfo;

namespace formula {

class CDlgAlarmMan;

inline constexpr uint32_t kDlgAddStockToAlarmId = 7110;
inline constexpr int kIdAddAlarmList = 7040;
inline constexpr int kIdAddAlarmAndStart = 7085;
inline constexpr int kIdAddAlarmAdd = 1;
inline constexpr int kIdAddAlarmView = 5;
inline constexpr int kIdAddAlarmNew = 3;
inline constexpr int kIdAddAlarmCancel = 2;
inline constexpr int kIdAddAlarmAddStart = 4;
inline constexpr const char* kAddAlarmNothing = "没有加入！";
inline constexpr const char* kAddAlarmDone = "已成功加入!";
inline constexpr const char* kAddAlarmFailed = "加入不成功！";
inline constexpr const char* kAddAlarmStarted = "成功加入，并且启动了预警系统!";
inline constexpr const char* kAddAlarmFailedStart = "加入不成功（没有改变预警状态）！";

class CDlgAddStockToAlarm : public COstBaseDialog {
public:
    CDlgAddStockToAlarm(CDlgAlarmMan* manager, plat::Window* parent);
    ~CDlgAddStockToAlarm() override;

    CDlgAlarmMan* Alarms() const { return m_pManager; }
    const std::vector<StockUserInfo*>& Stocks() const { return m_ayStock; }
    const std::vector<int>& RowMap() const { return m_ayRows; }
    plat::ListView& List() { return m_list; }

protected:
    bool onInitDialog() override;
    void onOK() override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    // 2 without an instrument; else the manager's answer to request 1.
    plat::LParam AddFirst();
    void Add();
    void AddAndStart();
    void EnableButtons(bool on);
    void OnClick(int row);
    plat::LParam AskManager(plat::WParam code, plat::LParam l);
    void Tell(const std::string& text, bool icon);

    CDlgAlarmMan* m_pManager;
    std::vector<int> m_ayRows;
    std::vector<StockUserInfo*> m_ayStock;
    plat::ListView m_list;
    plat::ImageList m_images;
};

} // namespace formula
