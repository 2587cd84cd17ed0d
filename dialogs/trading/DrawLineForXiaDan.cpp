#include "dialogs/trading/DrawLineForXiaDan.h"

#include "chart/drawing/DrawLine.h"
#include "chart/drawing/LineOrderSubmit.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockUserInfo.h"
#include "dialogs/trading/CodeRelateInfo.h"
#include "dialogs/trading/DrawLineForXiaDanTools.h"
#include "common/LineOrder.h"
#include "dialogs/trading/LineOrderLink.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/NumberText.h"
#include "platform/base/Time.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/SpinButton.h"
#include "host/PaneHost.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace xiadan_detail {

constexpr double kSpinMaximum = 999999999;
constexpr double kDefaultUnit = 1000;
constexpr const char* kNoClosableText = "可平仓数为 0，无法平仓。";
constexpr std::uint32_t kSpinStyle = plat::UDS_ALIGNRIGHT | plat::UDS_ARROWKEYS;
constexpr std::uint32_t kReadOnly = plat::ES_READONLY;

// The exit-condition spins and their edits, in one order.
constexpr int kConditionSpins[5] = {CDrawLineForXiaDan::kStopLossSpinId, CDrawLineForXiaDan::kTakeProfitSpinId,
                                     CDrawLineForXiaDan::kTrailingSpinId, CDrawLineForXiaDan::kFallBackSpinId, 0};
constexpr int kConditionEdits[5] = {CDrawLineForXiaDan::kStopLossEditId, CDrawLineForXiaDan::kTakeProfitEditId,
                                     CDrawLineForXiaDan::kTrailingEditId, CDrawLineForXiaDan::kFallBackEditId, 0};

void AddPositionTexts(plat::DialogTemplate& tpl, int top)
{
    tpl.ltext("可开", plat::IDC_STATIC, {8, top + 2, 20, 8});
    tpl.editText(CDrawLineForXiaDan::kCanOpenId, {30, top, 40, 12}, kReadOnly);
    tpl.ltext("持仓", plat::IDC_STATIC, {76, top + 2, 20, 8});
    tpl.editText(CDrawLineForXiaDan::kHoldingId, {98, top, 40, 12}, kReadOnly);
    tpl.ltext("余额", plat::IDC_STATIC, {144, top + 2, 20, 8});
    tpl.editText(CDrawLineForXiaDan::kBalanceId, {166, top, 50, 12}, kReadOnly);
}

void AddPriceAndLots(plat::DialogTemplate& tpl, const char* priceLabel)
{
    using D = CDrawLineForXiaDan;
    tpl.ltext(priceLabel, plat::IDC_STATIC, {8, 26, 30, 8});
    tpl.editText(D::kPriceEditId, {40, 24, 60, 12});
    tpl.add(plat::DlgItemKind::Spin, D::kPriceSpinId, {}, {100, 24, 10, 12}, kSpinStyle);
    tpl.ltext("手数", plat::IDC_STATIC, {116, 26, 20, 8});
    tpl.editText(D::kLotsEditId, {138, 24, 50, 12});
    tpl.add(plat::DlgItemKind::Spin, D::kLotsSpinId, {}, {188, 24, 10, 12}, kSpinStyle);
}

// The top of both tickets: caption, the two sides, price, lots and the position texts.
plat::DialogTemplate TicketTemplate(std::uint32_t id, const char* caption, int height, const char* firstSide,
                                    const char* secondSide, const char* priceLabel)
{
    using D = CDrawLineForXiaDan;
    plat::DialogTemplate tpl;
    tpl.id = id;
    tpl.caption = caption;
    tpl.rect = {0, 0, 226, height};
    tpl.radioButton(firstSide, D::kSideFirstId, {8, 8, 40, 10}, 0x00020000 /*WS_GROUP*/);
    tpl.radioButton(secondSide, D::kSideSecondId, {56, 8, 40, 10});
    AddPriceAndLots(tpl, priceLabel);
    AddPositionTexts(tpl, 42);
    return tpl;
}

void AddConfirmButtons(plat::DialogTemplate& tpl, int top)
{
    tpl.defPushButton("确认", plat::IDOK, {120, top, 48, 14});
    tpl.pushButton("取消", plat::IDCANCEL, {172, top, 48, 14});
}

// One exit-condition row: its check (or a plain label), the points edit with its spin, and the tail text.
void AddConditionRow(plat::DialogTemplate& tpl, int top, const char* label, int checkId, int editId, int spinId,
                     const char* tail)
{
    if (checkId)
        tpl.checkBox(label, checkId, {8, top + 1, 64, 10});
    else
        tpl.ltext(label, plat::IDC_STATIC, {20, top + 1, 20, 8});
    tpl.editText(editId, {74, top, 40, 12});
    tpl.add(plat::DlgItemKind::Spin, spinId, {}, {114, top, 10, 12}, kSpinStyle);
    if (tail)
        tpl.ltext(tail, plat::IDC_STATIC, {128, top + 2, 60, 8});
}

plat::DialogTemplate OpenTemplate()
{
    using D = CDrawLineForXiaDan;
    plat::DialogTemplate tpl = TicketTemplate(D::kOpenTemplateId, "画线下单-开仓", 176, "买入", "卖出", "开仓价");
    tpl.groupBox("下列条件之一成立，则平仓：", plat::IDC_STATIC, {4, 58, 218, 94});
    AddConditionRow(tpl, 69, "与开仓价相差:", D::kStopLossCheckId, D::kStopLossEditId, D::kStopLossSpinId, "点时，则止损。");
    AddConditionRow(tpl, 85, "与开仓价相差:", D::kTakeProfitCheckId, D::kTakeProfitEditId, D::kTakeProfitSpinId,
                    "点时，则止盈。");
    AddConditionRow(tpl, 101, "追踪止盈点数:", D::kTrailingCheckId, D::kTrailingEditId, D::kTrailingSpinId, nullptr);
    AddConditionRow(tpl, 117, "回落", 0, D::kFallBackEditId, D::kFallBackSpinId, "点时，则止盈。");
    tpl.checkBox("收市前平仓，平仓时间为:", D::kCloseTimeCheckId, {8, 134, 100, 10});
    tpl.comboBox(D::kCloseTimeComboId, {110, 133, 50, 60});
    tpl.ltext("(这个时间必须为交易时间)", plat::IDC_STATIC, {8, 146, 120, 8});
    AddConfirmButtons(tpl, 158);
    return tpl;
}

plat::DialogTemplate CloseTemplate()
{
    using D = CDrawLineForXiaDan;
    plat::DialogTemplate tpl = TicketTemplate(D::kCloseTemplateId, "画线下单-平仓", 96, "卖出", "买入", "平仓价");
    tpl.ltext("可平仓", plat::IDC_STATIC, {8, 60, 30, 8});
    tpl.editText(D::kClosableId, {40, 58, 40, 12}, kReadOnly);
    AddConfirmButtons(tpl, 78);
    return tpl;
}

std::string HexMarket(std::uint16_t market)
{
    char text[8];
    plat::formatC(text, sizeof text, "%x", unsigned(market));
    return text;
}

} // namespace xiadan_detail

CDrawLineForXiaDan::CDrawLineForXiaDan(std::uint32_t templateId, plat::Window* parent)
    : COstBaseDialog(templateId == kCloseTemplateId ? xiadan_detail::CloseTemplate() : xiadan_detail::OpenTemplate(),
                     parent),
      m_nTemplate(templateId == kCloseTemplateId ? kCloseTemplateId : kOpenTemplateId)
{
    bindControl(kPriceEditId, m_priceEdit);
    bindControl(kLotsEditId, m_lotsEdit);
    bindControl(kPriceSpinId, m_priceSpin);
    m_priceSpin.beforeStep = [this] { OnPriceStep(); };
    bindControl(kLotsSpinId, m_lotsSpin);
    if (!IsCloseTicket())
        for (int i = 0; xiadan_detail::kConditionSpins[i]; ++i)
            bindControl(xiadan_detail::kConditionSpins[i], m_conditionSpins[i]);
}

CDrawLineForXiaDan::~CDrawLineForXiaDan() { destroy(); }

void CDrawLineForXiaDan::SetContext(PaneHost* view, CKtMinuteFigure* figure, CDrawLine* line,
                                    CDrawLineForXiaDanTools* tool, LineOrder* order)
{
    m_pView = view;
    m_pFigure = figure;
    m_pLine = line;
    m_pTool = tool;
    m_pOrder = order;
}

bool CDrawLineForXiaDan::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    checkRadioButton(kSideFirstId, kSideSecondId, m_nSide == 0 ? kSideFirstId : kSideSecondId);
    // Spins and their edits.
    m_priceSpin.setBuddy(item(kPriceEditId));
    m_lotsSpin.setBuddy(item(kLotsEditId));
    if (!IsCloseTicket()) {
        for (int i = 0; xiadan_detail::kConditionSpins[i]; ++i) {
            CNumSpinCtrl& spin = m_conditionSpins[i];
            spin.setBuddy(item(xiadan_detail::kConditionEdits[i]));
            spin.SetDigits(0);
            spin.SetRangeAndDelta(0, xiadan_detail::kSpinMaximum, 1);
        }
    }
    m_priceEdit.PreSubclassWindow();
    m_lotsEdit.PreSubclassWindow();
    m_lotsEdit.SetDecimalPlaces(0);
    // The instrument of the view, and its trading data.
    const StockUserInfo* stock = m_pView ? m_pView->GetCurrentStock(0) : nullptr;
    const CodeRelateInfo* relate = nullptr;
    if (stock && m_pOrder) {
        m_pOrder->SetStock(*stock);
        relate = FindCodeRelateInfo(stock->key.codeText());
    }
    if (stock) {
        const int unit = GetBourseUnitOfCode(&stock->key);
        m_dPriceUnit = unit == 0 ? 1 : unit;
        m_nDecimals = GetBourseDecimalsOfCode(&stock->key);
    } else {
        m_dPriceUnit = xiadan_detail::kDefaultUnit;
        m_nDecimals = 0;
    }
    m_priceEdit.SetDecimalPlaces(m_nDecimals);
    m_priceSpin.SetDigits(m_nDecimals);
    m_priceSpin.SetRangeAndDelta(0, xiadan_detail::kSpinMaximum, relate ? relate->dPriceStep : 1.0);
    m_lotsSpin.SetDigits(0);
    m_lotsSpin.SetRangeAndDelta(0, xiadan_detail::kSpinMaximum, 1);
    if (m_pLine) {
        char text[64];
        plat::formatC(text, sizeof text, "%.*f", m_nDecimals, m_pLine->m_segment.first.y / m_dPriceUnit);
        setDlgItemText(kPriceEditId, text);
    }
    setDlgItemText(kLotsEditId, "1");
    EnableConditions();
    setTimer(kQueryTimerId, kQueryDelayMs, true);
    return true;
}

void CDrawLineForXiaDan::EnableConditions()
{
    if (IsCloseTicket())
        return;
    auto enable = [this](int id, bool on) {
        if (plat::Window* w = item(id))
            w->enable(on);
    };
    const bool stop = isDlgButtonChecked(kStopLossCheckId) != 0;
    enable(kStopLossEditId, stop);
    enable(kStopLossSpinId, stop);
    const bool take = isDlgButtonChecked(kTakeProfitCheckId) != 0;
    enable(kTakeProfitEditId, take);
    enable(kTakeProfitSpinId, take);
    const bool trail = isDlgButtonChecked(kTrailingCheckId) != 0;
    enable(kTrailingEditId, trail);
    enable(kTrailingSpinId, trail);
    enable(kFallBackEditId, trail);
    enable(kFallBackSpinId, trail);
    enable(kCloseTimeComboId, isDlgButtonChecked(kCloseTimeCheckId) != 0);
}

double CDrawLineForXiaDan::EditNumber(int id) const
{
    double value = 0;
    if (!plat::parseDialogDouble(getDlgItemText(id), &value))
        return 0;
    return value;
}

void CDrawLineForXiaDan::OnOK()
{
    if (!m_pOrder)
        return;
    if (isDlgButtonChecked(kSideFirstId))
        m_nSide = 0;
    else if (isDlgButtonChecked(kSideSecondId))
        m_nSide = 1;
    LineOrderCore core = m_pOrder->Core();
    // Every confirmation takes a new serial, whatever the submission answers.
    const std::int32_t serial = NextLineOrderSerial();
    core.SetSerial(serial);
    const CodeInfo code = m_pOrder->GetCode();
    core.SetTradeKey(xiadan_detail::HexMarket(code.market) + "." + GetTradeCode(code));
    core.SetSide(m_nSide);
    const bool close = IsCloseTicket();
    core.SetSlotFlags(close, core.GetSlotFlags(close) | (close ? OrderSlot::kCloseEntry : OrderSlot::kOpenEntry));
    m_pOrder->SetPrice(float(EditNumber(kPriceEditId)));
    core.SetSlotLots(close, std::int32_t(getDlgItemInt(kLotsEditId)));
    LineOrderDetails details;
    details.order = m_pOrder;
    details.price = m_pOrder->GetPrice();
    details.serial = serial;
    details.tool = m_pTool ? m_pTool->id() : 0;
    std::string answer;
    if (!close) {
        auto points = [this](int check, int edit) {
            const double v = isDlgButtonChecked(check) ? EditNumber(edit) : 0;
            return float(v > 0 ? v : 0);
        };
        core.SetStopLoss(points(kStopLossCheckId, kStopLossEditId));
        core.SetTakeProfit(points(kTakeProfitCheckId, kTakeProfitEditId));
        const bool trail = isDlgButtonChecked(kTrailingCheckId) != 0;
        core.SetTrailing(points(kTrailingCheckId, kTrailingEditId));
        const double fallBack = trail ? EditNumber(kFallBackEditId) : 0;
        core.SetFallBack(fallBack < 1 ? 0 : std::int32_t(fallBack));
        const std::string closeTime = getDlgItemText(kCloseTimeComboId);
        core.SetCloseTime(isDlgButtonChecked(kCloseTimeCheckId) && !closeTime.empty()
                              ? ParseCloseTime(closeTime, plat::nowUtc())
                              : 0);
        answer = SubmitOpenOrder(details);
    } else {
        if (getDlgItemInt(kClosableId) < 1) {
            plat::messageBox(this, xiadan_detail::kNoClosableText);
            return;
        }
        core.SetFlags(core.GetFlags() | LineOrderCore::kCloseFlag);
        answer = SubmitCloseOrder(details);
    }
    if (!answer.empty()) {
        plat::messageBox(this, answer);
        return;
    }
    EndDialog(plat::IDOK);
}

bool CDrawLineForXiaDan::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (code == plat::BN_CLICKED) {
        switch (int(id)) {
        case kStopLossCheckId:
        case kTakeProfitCheckId:
        case kTrailingCheckId:
        case kCloseTimeCheckId:
            EnableConditions();
            return true;
        case kSideFirstId:
        case kSideSecondId:
            ShowClosable();
            return true;
        default:
            break;
        }
    }
    return COstBaseDialog::onCommand(id, code, from);
}

bool CLinePriceSpin::onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result)
{
    if (msg == plat::WM_NOTIFY && l && beforeStep) {
        const auto* header = reinterpret_cast<const plat::NotifyHeader*>(l);
        if (header->code == plat::UDN_DELTAPOS && header->from == id())
            beforeStep();
    }
    return CNumSpinCtrl::onReflect(msg, w, l, result);
}

void CDrawLineForXiaDan::OnPriceStep()
{
    if (!m_pLine)
        return;
    const double value = EditNumber(kPriceEditId) * std::max(1.0, m_dPriceUnit);
    m_pLine->m_segment.first.y = value;
    m_pLine->m_segment.second.y = value;
    if (m_pView)
        m_pView->InvalidateObject(m_pLine);
}

void CDrawLineForXiaDan::onTimer(std::uint32_t timerId)
{
    if (timerId != kQueryTimerId)
        return;
    killTimer(kQueryTimerId);
    QueryPosition();
}

void CDrawLineForXiaDan::QueryPosition()
{
    if (!m_pOrder)
        return;
    TradeWindowLink link;
    if (!FindTradeWindow(GetOrderAccount(*m_pOrder), &link) || !link.window.valid())
        return;
    const std::string code = m_pOrder->GetCodeText();
    if (code.empty())
        return;
    const auto record = PositionQuery(id(), m_nSide, code);
    plat::LParam answer = 0;
    plat::Ipc::sendCopyData(link.window, id(), kPositionRecordKind, record.data(), record.size(), &answer);
}

bool CDrawLineForXiaDan::onCopyData(std::uint64_t from, const plat::CopyData& data)
{
    if (data.kind != kPositionRecordKind)
        return COstBaseDialog::onCopyData(from, data);
    if (!data.data || data.size < kReplySize)
        return true;
    std::memcpy(m_reply.data(), data.data, kReplySize);
    PositionReply reply;
    PositionReply::Read(m_reply.data(), m_reply.size(), &reply);
    setDlgItemText(kCanOpenId, reply.strCanOpen);
    setDlgItemText(kBalanceId, reply.strBalance);
    setDlgItemText(kHoldingId, reply.strHolding);
    ShowClosable();
    return true;
}

void CDrawLineForXiaDan::ShowClosable()
{
    if (!IsCloseTicket())
        return;
    PositionReply reply;
    PositionReply::Read(m_reply.data(), m_reply.size(), &reply);
    std::string text;
    if (isDlgButtonChecked(kSideFirstId))
        text = std::to_string(reply.nClosableFirst);
    else if (isDlgButtonChecked(kSideSecondId))
        text = std::to_string(reply.nClosableSecond);
    setDlgItemText(kClosableId, text);
}
