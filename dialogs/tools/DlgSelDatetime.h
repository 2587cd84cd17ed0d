// "设置更改": the date range (or single date), the instrument range and the exact ex-rights
// flag of an analysis report.
#pragma once

#include "controls/OstBaseDialog.h"
#include "dialogs/tools/StockRangeList.h"
#include "platform/controls/DateTimeCtrl.h"

#include <cstdint>
#include <vector>

// The report's period settings: flags word (0x20 exact ex-rights), end and start in day form;
// a start of 0 means a single date.
struct ReportPeriodSettings {
    std::int32_t flags = 0;
    std::int32_t endDate = 0;
    std::int32_t startDate = 0;
};

class CDlgSelDatetime : public COstBaseDialog {
public:
    static constexpr std::uint32_t kTemplateId = 10088;
    static constexpr int kEndId = 1020;
    static constexpr int kStartId = 1021;
    static constexpr int kToLabelId = 10304;    // "到"
    static constexpr int kFromLabelId = 10302;  // "从"
    static constexpr int kRangeTextId = 1364;
    static constexpr int kChooseId = 1654;
    static constexpr int kExactId = 7106;
    static constexpr int kAllQualifyId = 7048;
    static constexpr int kTogetherId = 7049;
    static constexpr std::int32_t kExactFlag = 0x20;

    // settings and range are the report's (range may be null: no range is edited).
    CDlgSelDatetime(plat::Window* parent, ReportPeriodSettings* settings, StockRangeList* range);
    ~CDlgSelDatetime() override;

    plat::DateTimeCtrl& EndPicker() { return m_end; }
    plat::DateTimeCtrl& StartPicker() { return m_start; }
    const StockRangeList& WorkingRange() const { return m_working; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void doDataExchange(plat::DataExchange& dx) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    void describeModal(plat::ModalRequest& req) const override;

private:
    bool SingleDate() const { return m_pSettings->startDate == 0; }

    ReportPeriodSettings* m_pSettings;
    StockRangeList* m_pRange;
    StockRangeList m_working;
    plat::DateTimeCtrl m_end;
    plat::DateTimeCtrl m_start;
    int m_nExactRights = 1;
};

// Day form (YYYYMMDD) of a picker's value (plat::fromPacked gives the picker's value of a day form).
int PickerDay(const plat::DateTimeCtrl& picker);

// Registers "CDlgSelDatetime": the owner is the report grid whose period and range it edits.
void RegisterSelDatetimeOpener();
