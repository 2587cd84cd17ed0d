// The event list of the right-hand panel (panels 40036 alarm results, 40037 signal results,
// 40038 short-term events): one row per event with instrument, condition and value, coloured
// by direction, with export, clearing and, for short-term events, the event-type filter.
#pragma once

#include "dialogs/trading/IndicateResultSend.h"
#include "host/CommandIds.h"
#include "platform/controls/ListView.h"
#include "quote/right/DefRightBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CRightDispBase;


class CWndAlarmList : public CDefRightBase {
public:
    static constexpr std::uint32_t kAlarmKind = kRightTabAlarms;
    static constexpr std::uint32_t kSignalKind = kRightTabScreening;
    static constexpr std::uint32_t kShortEventKind = kRightTabMovements;
    static constexpr int kListId = 1001;
    // A new event past this many rows first clears the list.
    static constexpr int kMaxRows = 1000;
    static constexpr std::uint32_t kCmdExport = 102;
    static constexpr std::uint32_t kCmdClear = 103;
    // Commands of the event-type items: this plus the type's bit.
    static constexpr std::uint32_t kCmdEventTypeFirst = 200;
    static constexpr std::uint32_t kMenuFlags = 3713;
    static constexpr std::int32_t kAlarmRequestKind = 0x09A0;
    static constexpr std::int32_t kSignalRequestKind = 0x09C0;
    static constexpr plat::Color kUpColor = 0x0000FF;     // RGB(255, 0, 0)
    static constexpr plat::Color kOtherColor = 0xFCFC54;  // RGB(84, 252, 252)
    static constexpr plat::Color kNoItemColor = 0xFFFFFF;

    explicit CWndAlarmList(std::uint32_t kind = kAlarmKind);
    ~CWndAlarmList() override;

    std::uint32_t GetKind() const { return m_nKind; }
    std::uint32_t GetPanelId() const { return m_nKind; }
    // The live lists of a kind.
    static const std::vector<CWndAlarmList*>& Lists(std::uint32_t kind);

    int AddEvent(const IndicateResultSend* item);
    // The row of the last item with the item's market and code, or -1.
    int FindRow(const IndicateResultSend& item) const;
    // Deletes every row and frees every item.
    void ClearRows();
    // Writes every row to path + ".txt"; false when the file could not be written.
    bool ExportRows(const std::string& path) const;
    plat::LParam OnOwnerMessage(plat::WParam w, plat::LParam l);
    plat::LParam OnCustomDraw(plat::NmLvCustomDraw& draw) const;
    void OnDoubleClick();
    void OnContextMenu(plat::Window* window, plat::Point point) override;
    // The chosen command of the context menu.
    void OnMenuCommand(std::uint32_t command);

    plat::ListView& GetList() { return m_list; }
    const std::vector<std::unique_ptr<IndicateResultSend>>& Items() const { return m_items; }
    // The owner while it lives (held by its handle, so a gone owner is none).
    CRightDispBase* GetOwner() const;

protected:
    int onCreate() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    std::uint32_t m_nKind;
    plat::ListView m_list;
    std::vector<std::unique_ptr<IndicateResultSend>> m_items;
    std::uint32_t m_hOwner = 0;
};

// The three feeds: each passes the item to every list of its kind; 0.
int AlarmResultCallback(int code, IndicateResultSend* item);
int SignalResultCallback(int code, IndicateResultSend* item);
int ShortEventDispatch(int code, IndicateResultSend* item);
