// The tax rate of the profit/loss calculator: the per-mille sum of the buy and sell taxes.
#pragma once

#include "controls/OstBaseDialog.h"

#include <cstdint>

class CTaxDlg : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 129;
    static constexpr int kRateEditId = 1008;

    explicit CTaxDlg(plat::Window* parent = nullptr);
    ~CTaxDlg() override;

    float m_fRate = 0;  // set before opening, read after IDOK

protected:
    void doDataExchange(plat::DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void describeModal(plat::ModalRequest& req) const override;
};
