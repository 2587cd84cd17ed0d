// The modeless price-alert list dialog: switches the price alerts on and off, says it is alive
// and lists the watched instruments to "Compile Data".
#pragma once

#include "platform/controls/Dialog.h"

#include <cstdint>
#include <string>
#include <vector>

struct StockUserInfo;

class CDlgHQAlarmList : public plat::Dialog {
public:
    static constexpr std::uint32_t kDialogId = 10064;
    // "Compile Data" requests it takes.
    static constexpr plat::WParam kAlertsOn = 3;
    static constexpr plat::WParam kAlertsOff = 4;
    static constexpr plat::WParam kAlive = 5;
    static constexpr plat::WParam kWatched = 7;
    // Write every alert to the file whose path lParam points at (a NUL-ended text).
    static constexpr plat::WParam kWriteFile = 9;
    // Rebuild the rows from the process's alert list.
    static constexpr plat::WParam kRefreshRows = 10;
    // What it asks of the current child frame after a switch: the watched quotes.
    static constexpr plat::WParam kFrameSubscribe = 0x2B;

    // slot (may be null) points at this object while its window exists.
    CDlgHQAlarmList(plat::Window* parent, CDlgHQAlarmList** slot);
    ~CDlgHQAlarmList() override;

    bool Create();
    bool AlertsOn() const { return m_bAlertsOn; }
    // The instruments of the price-alert list that the instrument table knows.
    void AppendWatched(std::vector<StockUserInfo*>& out) const;
    // The whole alert list, entries field by field, written through a temporary file.
    static bool WriteAlertFile(const std::string& path);
    // Replaces the alert list with the file's whole records (none when it is missing) and marks
    // it loaded; false when the file exists but cannot be read.
    static bool ReadAlertFile(const std::string& path);
    static std::string AlertFilePath();

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    void onDestroy() override;

private:
    plat::Window* m_parent = nullptr;
    CDlgHQAlarmList** m_slot = nullptr;
    bool m_bAlertsOn = false;
};
