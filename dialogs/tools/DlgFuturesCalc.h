// The futures calculator: margins, fee, turnovers, net profit and the break-even, minimum-profit
// and stop-loss prices of one round trip, from the rates of the chosen variety.
#pragma once

#include "controls/OstBaseDialog.h"
#include "dialogs/tools/FuturesCalcConfig.h"
#include "platform/controls/ComboBox.h"

#include <cstdint>
#include <string>

class CDlgFuturesCalc : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10186;
    static constexpr int kOpenPriceId = 10342;
    static constexpr int kClosePriceId = 10343;
    static constexpr int kQuantityId = 10344;
    static constexpr int kVarietyId = 10340;
    static constexpr int kLongId = 10307;
    static constexpr int kShortId = 10324;
    static constexpr int kSettingsId = 10323;
    static constexpr int kClearId = 5;
    // The results' statics, in the order of the result members.
    static constexpr int kFirstResultId = 10325;
    static constexpr int kResultCount = 10;

    explicit CDlgFuturesCalc(plat::Window* parent = nullptr);
    // The configuration file at path (tests).
    CDlgFuturesCalc(std::string configPath, plat::Window* parent);
    ~CDlgFuturesCalc() override;

    void FillVarietyList();
    // Computes the results from the inputs last taken in; without a variety a "计算失败" box that says
    // to set one up or to choose one.
    void Calculate();
    void OnClear();
    void OnSettings();

    CFuturesCalcConfig m_config;
    plat::ComboBox m_comboVariety;
    float m_fOpenPrice = 0;
    float m_fClosePrice = 0;
    float m_fQuantity = 0;
    // Open and close margin, fee, open and close amount, net profit, its rate, break-even,
    // minimum-profit and maximum-stop-loss price.
    float m_fResults[kResultCount] = {};

protected:
    void doDataExchange(plat::DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void describeModal(plat::ModalRequest& req) const override;
};

// The text of a result: six significant digits, "--" when it has no finite value.
std::string FuturesResultText(float value);
