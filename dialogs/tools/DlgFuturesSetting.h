// The rate settings of the futures calculator: the varieties with their margin, fee and units
// per hand, and the minimum profit and maximum stop loss.
#pragma once

#include "controls/OstBaseDialog.h"
#include "platform/controls/ComboBox.h"

#include <cstdint>
#include <string>

class CFuturesCalcConfig;

class CDlgFuturesSetting : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10188;
    static constexpr int kVarietyId = 10042;
    static constexpr int kAddId = 3;
    static constexpr int kDeleteId = 4;
    static constexpr int kMarginId = 10036;
    static constexpr int kFeeId = 10037;
    static constexpr int kPerMilleId = 10307;
    static constexpr int kPerHandId = 10324;
    static constexpr int kUnitsId = 10038;
    static constexpr int kMinProfitId = 10039;
    static constexpr int kMaxLossId = 10040;

    explicit CDlgFuturesSetting(plat::Window* parent = nullptr);
    ~CDlgFuturesSetting() override;

    void SetConfig(CFuturesCalcConfig* config) { m_pConfig = config; }
    void SetCurIndex(int index) { m_nIndex = index; }
    int GetCurIndex() const { return m_nIndex; }

    void FillVarietyList();
    void ShowItem();
    void OnAdd();
    void OnDelete();
    // Takes the fields into the edited variety and the settings; false (nothing taken, the
    // field's message shown) when one of them is no number.
    bool SaveItem();

    plat::ComboBox m_comboVariety;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void describeModal(plat::ModalRequest& req) const override;

private:
    // A name the list can take: not empty, an ini key as it stands, not taken yet.
    bool RefuseName(const std::string& name);

    CFuturesCalcConfig* m_pConfig = nullptr;  // the calculator's
    int m_nIndex = -1;
};

// A number as the settings show it: formatted, then trailing zeros and a trailing "." cut.
std::string TrimmedNumberText(const char* format, double value);
// A field's text read as the settings take it: blanks trimmed, then only digits and "."; an
// empty text is 0. False for any other character.
bool ParseSettingNumber(const std::string& text, float* value);
