// The date chooser of the history replay (dialog 10109 "选择日期"), preset with a day.
#pragma once

#include "platform/controls/DateTimeCtrl.h"
#include "platform/controls/Dialog.h"

#include <cstdint>

inline constexpr std::uint32_t kDlgHisSetDateId = 10109;
inline constexpr int kDlgHisSetDateControl = 1001;

// Registers "CDlgHisBuySellSetDate": the arguments are the day shown first, the answer after OK
// the day chosen (YYYYMMDD).
void RegisterHisBuySellDateOpener();

class CDlgHisBuySellSetDate : public plat::Dialog {
public:
    // The day shown first and, after OK, the day chosen (YYYYMMDD).
    explicit CDlgHisBuySellSetDate(int day, plat::Window* parent = nullptr);
    int GetDay() const { return m_nDay; }

protected:
    bool onInitDialog() override;
    void onOK() override;

private:
    plat::DateTimeCtrl m_date;
    int m_nDay;
};
