// The alarm settings sheet's page "指定品种" (dialog 10073): lists the alarm records, adds,
// deletes, modifies and clears them, and holds the monitor's auto-start switch.
#pragma once

#include "controls/OstPropertyPage.h"
#include "platform/controls/ListView.h"

#include <cstdint>
#include <functional>
#include <string>

struct CodeInfo;
struct HqAlarmStockPriData;
struct StockUserInfo;

class CHQAlarmSetPageStock : public COstPropertyPage {
public:
    static constexpr std::uint32_t kDialogId = 10073;
    static constexpr int kListId = 10158;
    static constexpr int kAutoStartId = 10177;
    static constexpr int kAddId = 4;
    static constexpr int kDeleteId = 5;
    static constexpr int kModifyId = 6;
    static constexpr int kClearId = 7;
    static constexpr int kShowListId = 10466;
    // The instrument picker's mode: one instrument into the record.
    static constexpr std::uint32_t kPickerMode = 2048;

    CHQAlarmSetPageStock();

    // Picks one instrument for 增加; IDOK with the code filled. The instrument picker unless a
    // test puts another in.
    using PickInstrumentHook = std::function<int(plat::Window* parent, CodeInfo* code)>;
    static PickInstrumentHook& PickInstrument();

    // 1 when the instrument's record was added and shown, -1 otherwise.
    int AddStock(const StockUserInfo* stock);
    HqAlarmStockPriData* AddAlarmRecord(const StockUserInfo* stock);
    void NotifyAlarmList();
    void RefillList();
    void AddListRow(const HqAlarmStockPriData& record);
    void UpdateButtons();
    // Index of the first record of the code, -1 when none.
    int FindRecord(const CodeInfo* code) const;
    // The page's cancel: the alarm list window writes the file.
    void OnCancelPage();

    void OnAdd();
    void OnDelete();
    void OnModify();
    void OnClearAll();
    void OnAutoStart();
    void OnShowAlarmList();

    plat::ListView& List() { return m_list; }
    // Setting/UserSeting/UserSeting.ini, section 行情预警, key Alarm.
    static std::string AutoStartFile();
    static int ReadAutoStart();

protected:
    bool OnInitDialog() override;
    void onReset() override { OnCancelPage(); }
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    bool preTranslateMessage(plat::Msg& msg) override;

private:
    int SelectedRow() const;
    void SelectRow(int row);
    // Runs the break-price dialog on record row; true on OK (the record then armed again).
    bool EditRecord(int row);
    void LayoutBottomRow();

    plat::ListView m_list;
};
