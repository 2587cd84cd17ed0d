// "套利分析": the arbitrage (spread) analysis of two instruments. OK writes the formula "TLFX"
// from the chosen instruments, price item, operator and operands, has the formula library
// compile it and shows it on the arbitrage page.
#pragma once

#include "controls/OstBaseDialog.h"
#include "controls/OstEdit.h"
#include "platform/controls/ComboBox.h"

#include <cstdint>
#include <string>
#include <vector>

namespace formula {
class CExpression;
}
struct StockUserInfo;

// An instrument as the dialog shows it: its code, " - " and its name.
std::string InstrumentText(const StockUserInfo* stock);

class CTLFXdlg : public COstBaseDialog {
public:
    static constexpr std::uint32_t kTemplateId = 10204;
    static constexpr std::uint32_t kStock1EditId = 10036;
    static constexpr std::uint32_t kStock2EditId = 10037;
    static constexpr std::uint32_t kOperand1EditId = 10038;
    static constexpr std::uint32_t kOperand2EditId = 10039;
    static constexpr std::uint32_t kOperatorComboId = 10042;
    static constexpr std::uint32_t kPick1Id = 10070;
    static constexpr std::uint32_t kPick2Id = 10064;
    static constexpr std::uint32_t kOpenId = 10307;
    static constexpr std::uint32_t kCloseId = 10324;
    static constexpr std::uint32_t kHighId = 10308;
    static constexpr std::uint32_t kLowId = 10325;
    static constexpr std::uint32_t kSpreadId = 10349;
    static constexpr std::uint32_t kOverlayId = 10350;
    // The formula language's line style number the instrument or result lines carry.
    static constexpr int kLineStyle = 1073807360;

    explicit CTLFXdlg(plat::Window* parent = nullptr);
    ~CTLFXdlg() override;

    // Runs the instrument picker for the target instrument.
    void PickInstrument();
    // A dropped instrument fills the target (lParam: a DragDataInfo).
    plat::LParam OnDropCode(plat::WParam w, plat::LParam l);
    // Writes and compiles the formula text into formula; positive on success, see the header
    // of the source for the refusals.
    int BuildArbitrageFormula(formula::CExpression* formula);
    // The formula text of the dialog's choices, or the refusal (below 0) without text.
    int BuildArbitrageText(std::string& text);

    int m_nPeriod = 6;
    std::vector<StockUserInfo*> m_ayCodes;
    StockUserInfo* m_pStock1 = nullptr;
    StockUserInfo* m_pStock2 = nullptr;
    int m_nPriceItem = 1;
    int m_nMethod = 0;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void doDataExchange(plat::DataExchange& dx) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    void describeModal(plat::ModalRequest& req) const override;

private:
    void SetTarget(StockUserInfo** slot, COstEdit* edit);
    void ShowTarget();

    COstEdit m_editStock1;
    COstEdit m_editStock2;
    plat::ComboBox m_comboOperator;
    COstEdit* m_pTargetEdit = nullptr;
    StockUserInfo** m_ppTarget = nullptr;
};

// Registers "CTLFXdlg" (command 30058) in the dialog opener table: the period and code list
// come from the active page.
void RegisterArbitrageOpener();
