// "请输入分析周期": the number of days or minutes per bar of the multi-period chart, kept in the
// application profile where the chart reads it when the period is applied.
#pragma once

#include "controls/OstBaseDialog.h"

#include <cstdint>

class CInputMultiPeriod : public COstBaseDialog {
public:
    static constexpr std::uint32_t kTemplateId = 7109;
    static constexpr std::uint32_t kCountId = 10036;
    static constexpr std::uint32_t kMinutesId = 10353;
    static constexpr std::uint32_t kUnitLabelId = 10354;
    // A bar spans at least one unit; more than 65535 is no period a chart can draw.
    static constexpr int kMaxCount = 65535;

    explicit CInputMultiPeriod(plat::Window* owner = nullptr);
    ~CInputMultiPeriod() override;

    // The count of the unit (non-zero: minutes) from the profile, and the unit's label.
    void LoadCount(int unit);
    int GetCount() const { return m_nCount; }
    int GetUnit() const { return m_nUnit; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void doDataExchange(plat::DataExchange& dx) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void describeModal(plat::ModalRequest& req) const override;

private:
    int m_nCount = 10;
    int m_nUnit = 0;
};

// Registers "CInputMultiPeriod" (period command 29852) in the dialog opener table.
void RegisterMultiPeriodOpener();
