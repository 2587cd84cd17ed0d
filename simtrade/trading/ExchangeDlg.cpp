#include "simtrade/trading/ExchangeDlg.h"

#include <algorithm>
#include <cstdlib>

#include "common/TextScramble.h"
#include "common/TextUtils.h"
#include "common/comm/ExchangeLink.h"
#include "common/comm/ExchangeRecords.h"
#include "platform/base/Text.h"
#include "platform/controls/MessageBox.h"
#include "platform/system/Process.h"
#include "platform/ui/Input.h"
#include "simtrade/ExchangeData.h"
#include "simtrade/request/DownloadFileCtrl.h"
#include "simtrade/request/ExchangeRequests.h"
#include "simtrade/views/AccountViews.h"
#include "simtrade/password/ChangePwdDlg.h"
#include "simtrade/ticket/OrderDlg.h"
#include "platform/paint/Dc.h"
#include "platform/controls/ControlConstants.h"

namespace exchange_dlg_detail {

std::vector<std::string> SplitAt(const std::string& text, const char* sep)
{
    std::vector<std::string> out;
    SplitStringToArray(text, sep, out);
    return out;
}

constexpr std::uint32_t kVkEscape = 0x1B;
constexpr std::uint32_t kVkF1 = 0x70;
constexpr std::uint32_t kVkF4 = 0x73;

} // namespace exchange_dlg_detail

using namespace exchange_dlg_detail;

CExchangeDlg::CExchangeDlg(ExchangeData& data) : m_data(data) {}

CExchangeDlg::~CExchangeDlg() { destroy(); }

plat::RemoteWindow CExchangeDlg::BarOfArgument(const std::string& firstArgument)
{
    if (firstArgument.size() < 2 || firstArgument[0] != '/') return {};
    char* end = nullptr;
    const unsigned long long handle = std::strtoull(firstArgument.c_str() + 1, &end, 10);
    if (!end || *end != '\0' || handle == 0) return {};
    return plat::RemoteWindow::fromHandle(handle);
}

bool CExchangeDlg::Create(const std::string& firstArgument)
{
    // Embedded the bar holds the window, so it has no frame; alone it is a window of its own.
    const plat::RemoteWindow bar = BarOfArgument(firstArgument);
    const bool barLives = bar.valid() && plat::isProcessAlive(plat::ProcessId(bar.pid));
    plat::CreateParams p;
    p.text = "Exchange";
    p.style = barLives ? plat::WS_POPUP : plat::WS_OVERLAPPEDWINDOW;
    p.rect = plat::Rect{0, 0, 800, 240};
    if (!create(p)) return false;
    plat::Ipc::publish(id(), {exchangelink::kCommandMessage});
    if (barLives) {
        // The bar lives when it takes record 5; otherwise the client runs alone.
        const auto record = ClientAttachInfo{id(), plat::currentProcessId()}.ToBytes();
        plat::LParam result = 0;
        if (plat::Ipc::sendCopyData(bar, id(), exchangelink::kAttachKind, record.data(), record.size(), &result,
                                    exchangelink::kSendTimeoutMs))
            m_bar = bar;
    }
    plat::postMessage(id(), plat::WM_COMMAND, kCmdLoginStart, 0);
    return true;
}

int CExchangeDlg::onCreate() { return SetupWindow() ? 0 : -1; }

bool CExchangeDlg::SetupWindow()
{
    m_request = std::make_unique<CDownloadFileCtrl>(m_data);
    if (!m_request->Create(*this)) return false;
    m_request->SetMainWindow(id());
    m_data.requestWindow = m_request.get();
    if (!m_list.create(plat::LVS_REPORT, plat::Rect{1, 27, 800, 240}, *this, kListId)) return false;
    m_ticket = std::make_unique<COrderDlg>(m_data);
    if (!m_ticket->Create(*this)) return false;
    m_ticket->showNotice = [this](const std::string& t) { Notice(t); };
    m_ticket->onOrderDone = [this] { plat::postMessage(id(), plat::WM_TIMER, kPollTimer, 0); };
    return true;
}

void CExchangeDlg::OpenTicket(const OrderParam& param)
{
    if (openTicket)
        openTicket(param);
    else if (m_ticket)
        m_ticket->Open(param);
}

void CExchangeDlg::onSize(std::uint32_t, int cx, int cy)
{
    if (m_list.exists()) m_list.moveWindow(plat::Rect{1, 27, cx, cy});
}

void CExchangeDlg::onPaint(plat::Dc& dc)
{
    dc.setTextColor(plat::rgb(230, 230, 230));
    if (!LoggedIn()) {
        dc.textOut(50, 50, kLoggedOutText);
        return;
    }
    const auto fields = m_tab == 0 && m_request->CachedReply(0) ? AccountFields(*m_request->CachedReply(0), m_data.displayName)
                                                                : decltype(AccountFields("", "")){};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int y = 50 + int(i % 4) * 30;
        const int x = i < 4 ? 50 : 350;
        const int right = i < 4 ? 250 : 550;
        dc.textOut(x, y, fields[i].first);
        dc.textOut(right - 8 * int(plat::gbkLength(fields[i].second)), y, fields[i].second);
    }
}

void CExchangeDlg::RefreshList()
{
    if (!LoggedIn()) m_tab = 0;
    if (m_tab == 0) {
        m_list.show(plat::SW_HIDE);
        invalidate();
        return;
    }
    const auto titles = TabColumns(m_tab);
    if (m_list.columnCount() != int(titles.size())) {
        m_list.deleteAllItems();
        while (m_list.columnCount() > 0) m_list.deleteColumn(0);
        const auto widths = ColumnWidths(m_tab, clientRect().width());
        for (std::size_t c = 0; c < titles.size(); ++c) m_list.insertColumn(int(c), titles[c], plat::LVCFMT_LEFT, widths[c]);
    }
    if (const auto& reply = m_request->CachedReply(std::size_t(m_tab))) {
        const int lines = int(std::count(reply->begin(), reply->end(), '\n'));
        if (lines - 2 != m_list.getItemCount()) m_list.deleteAllItems();
        const auto rows = ListRows(m_tab, *reply, m_data.instruments);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            if (m_list.getItemCount() < int(k) + 1) m_list.insertItem(int(k), rows[k][0]);
            for (std::size_t c = 0; c < rows[k].size(); ++c) m_list.setItemText(int(k), int(c), rows[k][c]);
        }
    }
    m_list.show(plat::SW_SHOW);
}

void CExchangeDlg::OpenMappedTicket(int keyAndSide)
{
    if (!LoggedIn()) return;
    OrderParam param;
    param.name = LoadMappedInstrument(m_data.configFile, keyAndSide / 10);
    param.side = keyAndSide % 10;
    OpenTicket(param);
}

void CExchangeDlg::onDestroy()
{
    m_password.reset();
    m_ticket.reset();
    if (m_data.requestWindow == m_request.get()) m_data.requestWindow = nullptr;
    plat::Window::onDestroy();
}

bool CExchangeDlg::LoggedIn() const { return !m_data.loginToken.empty(); }

void CExchangeDlg::Notice(const std::string& text)
{
    if (showNotice)
        showNotice(text);
    else
        plat::messageBox(this, text);
}

void CExchangeDlg::SelectTab(int tab)
{
    if (tab < 0 || tab > 3) return;
    m_tab = tab;
    RefreshList();
    plat::postMessage(id(), plat::WM_TIMER, kPollTimer, 0);
}

bool CExchangeDlg::onCommand(std::uint32_t cmd, std::uint32_t, plat::WindowId from)
{
    const int value = std::int32_t(from);
    switch (cmd) {
    case kCmdClose: Close(); return true;
    case kCmdLoginOk:
        if (const ServerInfo* s = m_data.CurrentServer()) {
            WriteLoginAccount(m_data.configFile, m_data.serverIndex, m_data.account, m_data.storedPassword);
            ServerInfo& inUse = m_data.servers[std::size_t(s - m_data.servers.data())];
            inUse.account = m_data.account;
            inUse.password = m_data.storedPassword;
        }
        return true;
    case kCmdLoginFailed: return true;
    case kCmdDataChanged: RefreshList(); return true;
    case kCmdKeepAliveFailed:
        if (!m_data.account.empty()) {
            LoginReset();
            plat::postMessage(id(), plat::WM_COMMAND, kCmdLoginStart, 0);
        }
        return true;
    case kCmdPasswordChanged:
        if (value == -1029) {
            plat::postMessage(id(), plat::WM_COMMAND, kCmdLoginReset, 0);
            Notice("密码修改成功，请重新登录交易系统！");
        } else {
            const std::string text = m_data.ErrorText(value);
            Notice("密码修改失败:" + (text.empty() ? std::to_string(value) : text));
        }
        return true;
    case kCmdLoginReset: LoginReset(); return true;
    case kCmdChangePassword:
        if (!m_password) {
            m_password = std::make_unique<CChangePwdDlg>(m_data);
            if (!m_password->Create(*this)) {
                m_password.reset();
                return true;
            }
            m_password->showNotice = [this](const std::string& t) { Notice(t); };
        }
        m_password->Account().setText(m_data.account);
        m_password->NewPassword().setText("");
        m_password->Confirmation().setText("");
        m_password->show(plat::SW_SHOW);
        return true;
    case kCmdNewOrder:
        if (!LoggedIn()) {
            Notice("请先登录交易系统！");
            return true;
        }
        if (m_ticket) m_ticket->SetPriceRefresh(true);
        OpenTicket(OrderParam{});
        return true;
    case kCmdRefresh: plat::postMessage(id(), plat::WM_TIMER, kPollTimer, 0); return true;
    case kCmdLoginStart: LoginStart(); return true;
    case kCmdMappedTicket: OpenMappedTicket(value); return true;
    default: return false;
    }
}

void CExchangeDlg::LoginStart()
{
    LoginReset();
    SendLogin();
    m_request->StartRequest(PricesUrl(m_data));
    plat::postMessage(id(), plat::WM_TIMER, kPollTimer, 0);
    setTimer(kKeepAliveTimer, kKeepAliveMs);
    if (m_bar.valid()) {
        ClientSessionInfo session;
        session.addrType = m_data.addrType;
        session.infoAddress = m_data.infoHost;
        session.account = m_data.account;
        const auto record = session.ToBytes();
        plat::LParam result = 0;
        plat::Ipc::sendCopyData(m_bar, id(), exchangelink::kSessionKind, record.data(), record.size(), &result,
                                exchangelink::kSendTimeoutMs);
    }
}

void CExchangeDlg::SendLogin()
{
    LoadExchangeLogin(m_data);
    if (m_data.displayName.empty()) m_data.displayName = m_data.account.empty() ? "游客" : m_data.account;
    if (m_data.account.empty() || m_data.storedPassword.empty()) return;
    const ServerInfo* s = m_data.CurrentServer();
    if (!s) return;  // no server loaded: no login can start
    m_data.addrType = s->addrType;
    m_data.orderHost = s->orderAddress;
    m_data.infoHost = s->infoAddress;
    m_data.orderPort = s->orderPort;
    m_data.infoPort = s->infoPort;
    const std::string password = ReadStoredPassword(m_data.storedPassword);
    if (password.empty()) return;
    m_data.loginResultWindow = id();
    m_request->StartRequest(LoginUrl(m_data, m_data.account, password));
    setTimer(kPollTimer, 150);
}

void CExchangeDlg::LoginReset()
{
    m_data.loginToken.clear();
    m_request->ClearReplyCache();
    if (!m_data.account.empty()) m_request->StartRequest(LogoutUrl(m_data));
    killTimer(kPollTimer);
    killTimer(kKeepAliveTimer);
    invalidate();
}

void CExchangeDlg::Poll()
{
    if (!LoggedIn()) return;
    m_request->StartRequest(m_tab == 0 ? AccountDataUrl(m_data) : OrderListUrl(m_data, m_tab));
    if (m_tab <= 1)
        setTimer(kPollTimer, 1000);
    else
        killTimer(kPollTimer);
}

void CExchangeDlg::onTimer(std::uint32_t timerId)
{
    if (timerId == kPollTimer)
        Poll();
    else if (timerId == kKeepAliveTimer)
        m_request->StartRequest(KeepAliveUrl(m_data));
}

void CExchangeDlg::onClose() { Close(); }

void CExchangeDlg::Close()
{
    if (m_ended) return;
    m_ended = true;
    if (LoggedIn()) m_request->StartRequest(LogoutUrl(m_data));
    killTimer(kPollTimer);
    killTimer(kKeepAliveTimer);
    if (onEnd) onEnd();
}

void CExchangeDlg::ApplyPrices(ExchangeData& data, const std::string& reply)
{
    for (const std::string& row : SplitAt(reply, "\n")) {
        const auto f = SplitAt(row, "|");
        if (f.size() < 9) continue;
        for (CodeItem& item : data.instruments) {
            if (item.name != f[0].substr(0, CodeItem::kNameChars)) continue;
            item.buyPrice = std::atof(f[1].c_str());
            item.sellPrice = std::atof(f[2].c_str());
            item.stopDistance = std::atof(f[6].c_str());
            item.spread = std::atof(f[7].c_str());
            break;
        }
    }
}

bool CExchangeDlg::onCopyData(std::uint64_t, const plat::CopyData& data)
{
    if (data.kind == exchangelink::kPricePushKind) {
        const auto push = PricePush::FromBytes(data.data, data.size);
        if (!push || push->buyThousandths < 0.1f || push->sellThousandths < 0.1f) return false;
        if (CodeItem* item = m_data.FindCode(push->code)) {
            item->buyPrice = double(push->buyThousandths) / 1000;
            item->sellPrice = double(push->sellThousandths) / 1000;
            if (m_ticket && m_ticket->isVisible()) plat::postMessage(m_ticket->id(), plat::WM_COMMAND, kTicketShowPrice, 0);
        }
        return true;
    }
    if (data.kind == exchangelink::kTicketKind) {
        const auto ticket = TicketRequest::FromBytes(data.data, data.size);
        if (!ticket) return false;
        if (!LoggedIn()) {
            Notice("请先登录交易系统！");
            return false;
        }
        if (CodeItem* item = m_data.FindCode(ticket->code)) {
            OrderParam param;
            param.name = item->name;
            param.side = ticket->buy ? 0 : 1;
            OpenTicket(param);
        }
        return true;
    }
    return true;
}

void CExchangeDlg::onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags)
{
    if (vk == kVkEscape || vk == kVkF1) return;
    plat::Window::onKeyDown(vk, repeat, flags);
}

void CExchangeDlg::onSysKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags)
{
    if (vk == kVkF4) return;
    plat::Window::onSysKeyDown(vk, repeat, flags);
}

plat::LParam CExchangeDlg::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kPriceReplyMessage && l && !plat::Ipc::cameFromOutside(msg, w, l)) {
        ApplyPrices(m_data, *reinterpret_cast<const std::string*>(l));
        return 1;
    }
    // A command from the bar: only closing and logging in are taken from outside.
    if (msg == plat::registerMessage(exchangelink::kCommandMessage)) {
        if (w == kCmdClose || w == kCmdLoginStart) plat::postMessage(id(), plat::WM_COMMAND, w, 0);
        return 1;
    }
    return plat::Window::onMessage(msg, w, l);
}
