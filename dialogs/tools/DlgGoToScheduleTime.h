// "转到指定时间": the moment (date and time of day, market time) the K-line chart jumps to.
#pragma once

#include "controls/OstBaseDialog.h"
#include "platform/controls/DateTimeCtrl.h"

#include <cstdint>

class CDlgGoToScheduleTime : public COstBaseDialog {
public:
    static constexpr std::uint32_t kTemplateId = 10363;
    static constexpr int kDateId = 10525;
    static constexpr int kTimeId = 10526;

    explicit CDlgGoToScheduleTime(plat::Window* parent = nullptr);
    ~CDlgGoToScheduleTime() override;

    // The chosen moment in the minute form; never later than now.
    std::uint32_t GetSelectedTime() const { return m_nSelectedTime; }
    plat::DateTimeCtrl& DatePicker() { return m_date; }
    plat::DateTimeCtrl& TimePicker() { return m_time; }

protected:
    bool OnInitDialog() override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    void describeModal(plat::ModalRequest& req) const override;

private:
    void TakePickedMoment();

    plat::DateTimeCtrl m_date;
    plat::DateTimeCtrl m_time;
    std::uint32_t m_nSelectedTime = 0;
};

// The minute form of a broken-down moment.
std::uint32_t MinuteFormOf(const plat::DateTime& t);

// Registers "CDlgGoToScheduleTime" (command 30080): the answer is the selected time in decimal.
void RegisterGoToScheduleTimeOpener();
