// The order ticket of draw-line trading: 画线下单-开仓 (30917) or 画线下单-平仓 (30920); it
// collects price, lots and exit conditions into the line's order and submits it.
#pragma once

#include "controls/NumSpinCtrl.h"
#include "controls/OstBaseDialog.h"
#include "controls/QdNumericEdit.h"

#include <array>
#include <cstdint>
#include <functional>

class CDrawLine;
class CDrawLineForXiaDanTools;
class CKtMinuteFigure;
class PaneHost;
struct LineOrder;

// The ticket's price spin: it tells the ticket before each step, while the price shown is the
// one the step starts from.
class CLinePriceSpin : public CNumSpinCtrl {
public:
    std::function<void()> beforeStep;

protected:
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;
};

class CDrawLineForXiaDan : public COstBaseDialog {
public:
    static constexpr std::uint32_t kOpenTemplateId = 30917;
    static constexpr std::uint32_t kCloseTemplateId = 30920;
    static constexpr int kSideFirstId = 10307;
    static constexpr int kSideSecondId = 10324;
    static constexpr int kPriceEditId = 10039;
    static constexpr int kPriceSpinId = 10133;
    static constexpr int kLotsEditId = 10040;
    static constexpr int kLotsSpinId = 10134;
    static constexpr int kCanOpenId = 10045;
    static constexpr int kHoldingId = 10047;
    static constexpr int kBalanceId = 10046;
    static constexpr int kStopLossCheckId = 10131;
    static constexpr int kStopLossEditId = 10037;
    static constexpr int kStopLossSpinId = 10129;
    static constexpr int kTakeProfitCheckId = 10132;
    static constexpr int kTakeProfitEditId = 10038;
    static constexpr int kTakeProfitSpinId = 10130;
    static constexpr int kTrailingCheckId = 10135;
    static constexpr int kTrailingEditId = 10048;  // on the close ticket: 可平仓
    static constexpr int kTrailingSpinId = 10136;
    static constexpr int kFallBackEditId = 10049;
    static constexpr int kFallBackSpinId = 10138;
    static constexpr int kCloseTimeCheckId = 10177;
    static constexpr int kCloseTimeComboId = 10348;
    static constexpr int kClosableId = kTrailingEditId;
    static constexpr std::uint32_t kQueryTimerId = 1;
    static constexpr std::uint32_t kQueryDelayMs = 100;
    static constexpr std::size_t kReplySize = 162;

    CDrawLineForXiaDan(std::uint32_t templateId, plat::Window* parent);
    ~CDrawLineForXiaDan() override;

    void SetSide(int side) { m_nSide = side; }
    int GetSide() const { return m_nSide; }
    void SetContext(PaneHost* view, CKtMinuteFigure* figure, CDrawLine* line, CDrawLineForXiaDanTools* tool,
                    LineOrder* order);
    bool IsCloseTicket() const { return m_nTemplate == kCloseTemplateId; }

    // Asks the trading window of the order's account for the position of the instrument.
    void QueryPosition();
    // 可平仓 of the close ticket from the position reply, by the checked side.
    void ShowClosable();

    const CNumSpinCtrl& PriceSpin() const { return m_priceSpin; }
    const CNumSpinCtrl& LotsSpin() const { return m_lotsSpin; }
    double GetPriceUnit() const { return m_dPriceUnit; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool onCopyData(std::uint64_t from, const plat::CopyData& data) override;
    void onTimer(std::uint32_t timerId) override;

private:
    void EnableConditions();
    // The price shown moves the line to it at both ends.
    void OnPriceStep();
    double EditNumber(int id) const;

    std::uint32_t m_nTemplate;
    int m_nSide = 1;
    std::array<std::uint8_t, kReplySize> m_reply{};
    PaneHost* m_pView = nullptr;
    CKtMinuteFigure* m_pFigure = nullptr;
    CDrawLine* m_pLine = nullptr;
    CDrawLineForXiaDanTools* m_pTool = nullptr;
    LineOrder* m_pOrder = nullptr;
    double m_dPriceUnit = 1000;
    int m_nDecimals = 0;
    CQdNumericEdit m_priceEdit;
    CQdNumericEdit m_lotsEdit;
    CLinePriceSpin m_priceSpin;
    CNumSpinCtrl m_lotsSpin;
    CNumSpinCtrl m_conditionSpins[5];
};
