#include "simtrade/ticket/OrderDlg.h"

#include <cstdio>

#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "simtrade/ExchangeData.h"
#include "simtrade/request/DownloadFileCtrl.h"

namespace order_dlg_detail {

constexpr std::uint32_t kTypeId = 1009, kInstrumentId = 1010, kLotsId = 1024, kBuyId = 1018, kSellId = 1019;
constexpr std::uint32_t kPriceId = 1023, kStopLossId = 1017, kTakeProfitId = 1020;

} // namespace order_dlg_detail

using namespace order_dlg_detail;

COrderDlg::COrderDlg(ExchangeData& data) : m_data(data) {}

COrderDlg::~COrderDlg() { destroy(); }

bool COrderDlg::Create(plat::Window& owner)
{
    const plat::Rect o = owner.windowRect();
    const int w = 320, h = 400;
    if (!createPopup(owner.id(), plat::Rect{o.left + 40, o.top + 20, o.left + 40 + w, o.top + 20 + h},
                     plat::WS_POPUP | plat::WS_CAPTION))
        return false;
    const bool made =
        m_type.create(plat::CBS_DROPDOWNLIST, plat::Rect{100, 40, 280, 140}, *this, kTypeId) &&
        m_instrument.create(plat::CBS_DROPDOWNLIST, plat::Rect{100, 80, 280, 180}, *this, kInstrumentId) &&
        m_lots.create(plat::CBS_DROPDOWN, plat::Rect{100, 120, 280, 220}, *this, kLotsId) &&
        m_buy.create("买入", plat::BS_AUTORADIOBUTTON, plat::Rect{100, 160, 200, 186}, *this, kBuyId) &&
        m_sell.create("卖出", plat::BS_AUTORADIOBUTTON, plat::Rect{200, 160, 300, 186}, *this, kSellId) &&
        m_price.create(0, plat::Rect{100, 200, 200, 226}, *this, kPriceId) &&
        m_stopLoss.create(0, plat::Rect{100, 240, 200, 266}, *this, kStopLossId) &&
        m_takeProfit.create(0, plat::Rect{100, 280, 200, 306}, *this, kTakeProfitId) &&
        m_submit.create("提   交", plat::BS_DEFPUSHBUTTON, plat::Rect{60, h - 40, 146, h - 10}, *this, kTicketSubmit) &&
        m_cancel.create("取   消", plat::BS_PUSHBUTTON, plat::Rect{180, h - 40, 266, h - 10}, *this, kTicketCancel);
    if (!made) return false;
    m_type.addString("市价建仓");
    m_type.addString("指价建仓");
    m_type.setCurSel(0);
    for (const CodeItem& item : m_data.instruments) m_instrument.addString(item.name + ", " + item.text);
    m_instrument.setCurSel(0);
    for (const char* lots : {"1", "2", "5", "10"}) m_lots.addString(lots);
    m_lots.setCurSel(0);
    m_buy.setCheck(1);
    LoadDecimals();
    ApplyParam();
    return true;
}

void COrderDlg::LoadDecimals() { m_decimals = LoadPriceDecimals(m_data.configFile); }

std::string COrderDlg::FormatTicketPrice(double price, std::size_t index) const
{
    const int decimals = index < m_decimals.size() ? m_decimals[index] : kExchangeDefaultDecimals;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, price);
    return buf;
}

int COrderDlg::SelectedInstrument() const
{
    const int sel = m_instrument.getCurSel();
    return sel >= 0 && sel < int(m_data.instruments.size()) ? sel : -1;
}

void COrderDlg::Open(const OrderParam& param)
{
    m_param = param;
    ApplyParam();
    show(plat::SW_SHOW);
}

void COrderDlg::ApplyParam()
{
    m_status.clear();
    int index = m_param.name.empty() ? 0 : -1;
    for (std::size_t i = 0; index < 0 && i < m_data.instruments.size(); ++i)
        if (plat::equalsNoCase(m_data.instruments[i].name, m_param.name)) index = int(i);
    m_instrument.setCurSel(index);
    m_stopLoss.setText(m_param.stopLoss);
    m_takeProfit.setText(m_param.takeProfit);
    const int kind = m_param.kind;
    const bool opening = kind == 0 || kind == 2;
    // The user picks only the two openings; a closing or cancelling kind shows its own text.
    while (m_type.getCount() > 2) m_type.deleteString(2);
    if (kind == 0) m_type.setCurSel(0);
    if (kind == 2) m_type.setCurSel(1);
    const char* fixed = kind == 1 ? "市价平仓" : kind == 3 ? "指价平仓" : kind == 4 ? "撤销委托单" : nullptr;
    if (fixed) m_type.setCurSel(m_type.addString(fixed));
    m_type.enable(opening);
    m_instrument.enable(opening);
    m_lots.enable(kind <= 2);
    const bool buy = opening ? m_param.side == 0 : m_param.side == 1;
    m_buy.setCheck(buy ? 1 : 0);
    m_sell.setCheck(buy ? 0 : 1);
    m_buy.enable(opening);
    m_sell.enable(opening);
    if (kind != 2) m_price.enable(false);
    const bool limits = kind == 2 || kind == 3;
    m_stopLoss.show(limits ? plat::SW_SHOW : plat::SW_HIDE);
    m_takeProfit.show(limits ? plat::SW_SHOW : plat::SW_HIDE);
    m_stopLoss.enable(limits);
    m_takeProfit.enable(limits);
    RefreshPrice();
}

void COrderDlg::RefreshPrice()
{
    const int index = SelectedInstrument();
    if (index < 0) return;
    if (m_type.getCurSel() == 1 && m_param.kind == 2) {
        invalidate();
        return;
    }
    const CodeItem& item = m_data.instruments[std::size_t(index)];
    m_price.setText(FormatTicketPrice(BuyChecked() ? item.buyPrice : item.sellPrice, std::size_t(index)));
}

void COrderDlg::Notice(const std::string& text)
{
    if (showNotice)
        showNotice(text);
    else
        plat::messageBox(this, text);
}

bool COrderDlg::Submit()
{
    if (m_submission.Loading()) return false;  // one order until its result
    m_status.clear();
    OrderInput in;
    in.typeText = m_type.text();
    const std::string instrument = m_instrument.text();
    const std::size_t comma = instrument.find(',');
    in.instrumentName = comma == std::string::npos ? m_param.name : instrument.substr(0, comma);
    in.lots = m_lots.text();
    in.side = BuyChecked() ? 0 : 1;
    in.price = m_price.text();
    in.stopLoss = m_stopLoss.text();
    in.takeProfit = m_takeProfit.text();
    const OrderCheck check = CheckOrder(in, m_param, m_data);
    if (!check.error.empty()) {
        if (check.error == "交易手数必须为正整数！") m_lots.setText("1");
        Notice(check.error);
        return false;
    }
    m_param.lots = in.lots;
    return SendOrder(m_data, m_submission, check.payload, id());
}

void COrderDlg::OrderResult(int value)
{
    m_submission.Finished();
    if (value == kOrderSuccess) {
        Notice(OrderSuccessText(m_param));
        show(plat::SW_HIDE);
        if (onOrderDone) onOrderDone();
        return;
    }
    m_status = OrderFailureText(value, m_data);
    invalidate();
}

bool COrderDlg::onCommand(std::uint32_t cmd, std::uint32_t code, plat::WindowId from)
{
    switch (cmd) {
    case kCmdOrderResult: OrderResult(std::int32_t(from)); return true;
    case kTicketShowPrice: RefreshPrice(); return true;
    case kTicketClose:
    case kTicketCancel: show(plat::SW_HIDE); return true;
    case kTicketSubmit: Submit(); return true;
    case kBuyId:
    case kSellId:
    case kInstrumentId: RefreshPrice(); return false;
    case kTypeId:
        if (code == plat::CBN_SELCHANGE && (m_param.kind == 0 || m_param.kind == 2)) {
            m_param.kind = m_type.getCurSel() == 1 ? 2 : 0;
            m_price.enable(m_param.kind == 2);
            m_stopLoss.show(m_param.kind == 2 ? plat::SW_SHOW : plat::SW_HIDE);
            m_takeProfit.show(m_param.kind == 2 ? plat::SW_SHOW : plat::SW_HIDE);
            m_stopLoss.enable(m_param.kind == 2);
            m_takeProfit.enable(m_param.kind == 2);
            if (m_param.kind == 2) m_price.setText("0.00");
            RefreshPrice();
        }
        return false;
    default: return false;
    }
}
