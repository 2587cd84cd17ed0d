#include "simtrade/ticket/OrderDlg.h"

#include <cstdio>
#include <cstdlib>

#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ScreenPlace.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"
#include "simtrade/ExchangeData.h"
#include "simtrade/request/DownloadFileCtrl.h"
#include "simtrade/request/ExchangeRequests.h"
#include "simtrade/skin/RenderManager.h"
#include "simtrade/skin/SkinResources.h"
#include "simtrade/ticket/TicketPaint.h"

namespace order_dlg_detail {

constexpr std::uint32_t kTypeId = 1009, kInstrumentId = 1010, kLotsId = 1024, kBuyId = 1018, kSellId = 1019;
constexpr std::uint32_t kPriceId = 1023, kStopLossId = 1017, kTakeProfitId = 1020;
constexpr int kTicketWidth = 320, kTicketHeight = 400;
constexpr int kLabelX = 40, kLabelTop = 44, kRowStep = 40;
// What a change of the limit price repaints: the limits beside the price and stop fields.
constexpr plat::Rect kLimitArea{220, 160, 300, 300};
constexpr plat::Color kStatusColor = plat::rgb(200, 0, 0);

// The status text's box at the ticket's foot, and where the loading animation shows.
plat::Rect StatusArea(int width, int height) { return plat::Rect{1, height - 70, width, height}; }
constexpr int kAnimationX = 1, kAnimationFromBottom = 50;

} // namespace order_dlg_detail

using namespace order_dlg_detail;

COrderDlg::COrderDlg(ExchangeData& data) : CSkinDialog(kTicketTemplate, nullptr), m_data(data) {}

COrderDlg::~COrderDlg() { destroy(); }

bool COrderDlg::Create(plat::Window& owner)
{
    SetParentWindow(&owner);
    AddClientFonts();
    // The owner may be shown inside the terminal's order-entry bar: its place is asked of the
    // display, and a ticket below a low bar moves up into the screen.
    const plat::Rect o = plat::screenRectOf(owner);
    const int w = kTicketWidth, h = kTicketHeight;
    const plat::Rect beside{o.left + 40, o.top + 20, o.left + 40 + w, o.top + 20 + h};
    // No caption of the window system's: the ticket draws its title bar and close button and
    // is dragged by its body.
    if (!createPopup(owner.id(), plat::centredWithin(beside, w, h, plat::workArea()), plat::WS_POPUP)) return false;
    // Every control shows and takes the focus; the stop fields hide again for the kinds without them.
    constexpr std::uint32_t shown = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_TABSTOP;
    m_buy.SetButtonType(CSkinButton::kRadio);
    m_sell.SetButtonType(CSkinButton::kRadio);
    const bool made =
        m_type.create(shown | plat::CBS_DROPDOWNLIST, plat::Rect{100, 40, 280, 140}, *this, kTypeId) &&
        m_instrument.create(shown | plat::CBS_DROPDOWNLIST, plat::Rect{100, 80, 280, 180}, *this, kInstrumentId) &&
        m_lots.create(shown | plat::CBS_DROPDOWN, plat::Rect{100, 120, 280, 220}, *this, kLotsId) &&
        m_buy.Create("买入", shown, plat::Rect{100, 160, 200, 186}, *this, kBuyId) &&
        m_sell.Create("卖出", shown, plat::Rect{200, 160, 300, 186}, *this, kSellId) &&
        m_price.create(shown, plat::Rect{100, 200, 200, 226}, *this, kPriceId) &&
        m_stopLoss.create(shown, plat::Rect{100, 240, 200, 266}, *this, kStopLossId) &&
        m_takeProfit.create(shown, plat::Rect{100, 280, 200, 306}, *this, kTakeProfitId) &&
        m_close.Create({}, shown, plat::Rect{w - 28, 1, w - 1, 28}, *this, kTicketClose) &&
        m_submit.Create("提   交", shown, plat::Rect{60, h - 40, 146, h - 10}, *this, kTicketSubmit) &&
        m_cancel.Create("取   消", shown, plat::Rect{180, h - 40, 266, h - 10}, *this, kTicketCancel);
    if (!made) return false;
    for (CSkinComboBox* combo : {&m_type, &m_instrument, &m_lots}) SkinTicketCombo(*combo);
    for (CSkinEdit* edit : {&m_price, &m_stopLoss, &m_takeProfit}) SkinTicketEdit(*edit);
    SkinTicketRadio(m_buy);
    SkinTicketRadio(m_sell);
    SkinTicketClose(m_close);
    SkinTicketButton(m_submit);
    SkinTicketButton(m_cancel);
    const CRenderManager& skin = *CRenderManager::GetInstance();
    m_type.setFont(skin.GetFont(0));
    for (plat::Control* c : std::initializer_list<plat::Control*>{&m_instrument, &m_lots, &m_buy, &m_sell, &m_price,
                                                                  &m_stopLoss, &m_takeProfit})
        c->setFont(skin.GetFont(1));
    m_type.addString("市价建仓");
    m_type.addString("指价建仓");
    m_type.setCurSel(0);
    for (const CodeItem& item : m_data.instruments) m_instrument.addString(item.name + ", " + item.text);
    m_instrument.setCurSel(0);
    for (const char* lots : {"1", "2", "5", "10"}) m_lots.addString(lots);
    m_lots.setCurSel(0);
    m_buy.setCheck(1);
    m_loadingImage.Load(skin.FullPath(kTicketLoadingImage));
    LoadDecimals();
    ApplyParam();
    return true;
}

void COrderDlg::LoadDecimals() { m_decimals = LoadPriceDecimals(m_data.configFile); }

int COrderDlg::DecimalsOf(std::size_t index) const
{
    return index < m_decimals.size() ? m_decimals[index] : kExchangeDefaultDecimals;
}

std::string COrderDlg::FormatTicketPrice(double price, std::size_t index) const
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", DecimalsOf(index), price);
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
    CentreOnOwner();
    if (m_priceRefresh) {
        setTimer(kTicketPriceTimer, kTicketPriceMs);
        m_priceRefresh = false;
    }
    show(plat::SW_SHOW);
}

void COrderDlg::CentreOnOwner()
{
    const plat::Window* owner = plat::Window::fromId(this->owner());
    if (!owner) return;
    // The ticket is taller than the trading window: kept on the screen, its title reachable.
    const plat::Rect r = windowRect();
    const plat::Rect at = plat::centredWithin(plat::screenRectOf(*owner), r.width(), r.height(), plat::workArea());
    setWindowPos(0, at.left, at.top, 0, 0, plat::SWP_NOSIZE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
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
    invalidate();
}

void COrderDlg::RefreshPrice()
{
    const int index = SelectedInstrument();
    if (index < 0) return;
    if (m_type.getCurSel() == 1 && m_param.kind == 2) {
        invalidateRect(kLimitArea);
        return;
    }
    const CodeItem& item = m_data.instruments[std::size_t(index)];
    m_price.setText(FormatTicketPrice(BuyChecked() ? item.buyPrice : item.sellPrice, std::size_t(index)));
}

void COrderDlg::TypeChanged()
{
    // Only the two openings are the user's to choose; the other kinds keep their type.
    if (m_param.kind != 0 && m_param.kind != 2) return;
    m_param.kind = m_type.getCurSel() == 1 ? 2 : 0;
    const bool limit = m_param.kind == 2;
    invalidate();
    m_price.enable(limit);
    m_stopLoss.show(limit ? plat::SW_SHOW : plat::SW_HIDE);
    m_takeProfit.show(limit ? plat::SW_SHOW : plat::SW_HIDE);
    m_stopLoss.enable(limit);
    m_takeProfit.enable(limit);
    if (limit)
        m_price.setText("0.00");
    else
        RefreshPrice();
}

bool COrderDlg::Submit()
{
    if (m_submission.Loading()) return false;  // one order until its result
    if (!m_status.empty()) {
        // The last result's text goes from the screen too, before a refusal's box or the loading.
        m_status.clear();
        const plat::Rect client = clientRect();
        invalidateRect(StatusArea(client.width(), client.height()));
    }
    OrderInput in;
    in.typeText = m_type.text();
    const std::string instrument = m_instrument.text();
    const std::size_t comma = instrument.find(',');
    in.instrumentName = comma == std::string::npos ? std::string() : instrument.substr(0, comma);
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
    if (!SendOrder(m_data, m_submission, check.payload, id())) return false;
    setTimer(kTicketLoadingTimer, kTicketLoadingMs);
    return true;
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
    const plat::Rect client = clientRect();
    invalidateRect(StatusArea(client.width(), client.height()));
}

bool COrderDlg::onCommand(std::uint32_t cmd, std::uint32_t code, plat::WindowId from)
{
    // Any command, a control's notification too, stops the loading animation where it is.
    killTimer(kTicketLoadingTimer);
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
        if (code == plat::CBN_SELCHANGE) TypeChanged();
        return false;
    case kPriceId:
        if (code == plat::EN_CHANGE && (m_param.kind == 2 || m_param.kind == 3)) invalidateRect(kLimitArea);
        return false;
    default: return false;
    }
}

void COrderDlg::onTimer(std::uint32_t timerId)
{
    const plat::Rect client = clientRect();
    if (timerId == kTicketLoadingTimer) {
        m_loadingImage.NextFrame();
        const plat::Size s = m_loadingImage.FrameSize();
        const int top = client.height() - kAnimationFromBottom;
        invalidateRect(plat::Rect{kAnimationX, top, kAnimationX + s.cx, top + s.cy});
        return;
    }
    if (timerId == kTicketPriceTimer && m_param.kind == 0) {
        if (m_data.requestWindow) m_data.requestWindow->StartRequest(PricesUrl(m_data));
        RefreshPrice();
        m_price.invalidate();
    }
}

void COrderDlg::DrawFrame(plat::Dc& dc, int width, int height)
{
    const int kind = m_param.kind;
    DrawTicketTitle(dc, width, height, TicketTitle(kind, m_param.orderId));

    const std::vector<std::string> labels = TicketLabels(kind);
    for (std::size_t row = 0; row < labels.size(); ++row)
        DrawTicketText(dc, kLabelX, kLabelTop + kRowStep * int(row), labels[row]);

    const int index = SelectedInstrument();
    if ((kind == 2 || kind == 3) && index >= 0) {
        // A limit open's direction is the radio's; a limit close's is the position's.
        const int side = kind == 2 ? (BuyChecked() ? 0 : 1) : m_param.side;
        const TicketLimits limits =
            ComputeTicketLimits(kind, side, m_price.isEnabled(), std::atof(m_price.text().c_str()),
                                m_data.instruments[std::size_t(index)], DecimalsOf(std::size_t(index)));
        const struct {
            int x, y;
            const std::string& text;
        } places[] = {{210, 196, limits.priceBelow}, {210, 211, limits.priceAbove},
                      {220, 244, limits.stopLoss}, {220, 284, limits.takeProfit}};
        for (const auto& place : places)
            if (!place.text.empty()) DrawTicketText(dc, place.x, place.y, place.text);
    }

    if (!m_status.empty()) {
        CRenderManager::DrawRoundRect(dc, plat::Rect{3, height - 70, width - 3, height - 3}, 1, kTicketFrameColor, 6, 6);
        DrawTicketText(dc, 5, height - 65, m_status, kStatusColor);
    } else if (m_submission.Loading()) {
        m_loadingImage.Draw(dc, kAnimationX, height - kAnimationFromBottom);
    }

    DrawTicketFrame(dc, width, height);
}

bool COrderDlg::preTranslateMessage(plat::Msg& msg)
{
    // Escape leaves the ticket as 取消 does; the keyboard goes back to the trading window.
    if (EscapeCancels(msg, kTicketCancel)) {
        if (plat::Window* owner = plat::Window::fromId(this->owner())) owner->setFocus();
        return true;
    }
    return RefusedFieldKey(msg, {&m_price, &m_stopLoss, &m_takeProfit}, TicketPriceKeyPasses);
}
