#include "simtrade/trading/ExchangeDlg.h"

#include <algorithm>
#include <cstdlib>

#include "common/TextScramble.h"
#include "common/TextUtils.h"
#include "common/comm/ExchangeLink.h"
#include "common/comm/ExchangeRecords.h"
#include "platform/base/Text.h"
#include "platform/system/Process.h"
#include "platform/ui/Input.h"
#include "simtrade/ExchangeData.h"
#include "simtrade/request/DownloadFileCtrl.h"
#include "simtrade/request/ExchangeRequests.h"
#include "simtrade/views/AccountViews.h"
#include "simtrade/password/ChangePwdDlg.h"
#include "simtrade/ticket/OrderDlg.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"
#include "platform/controls/ControlConstants.h"
#include "platform/frame/ForeignWindow.h"
#include "platform/ui/DeferWindowPos.h"
#include "simtrade/skin/RenderManager.h"
#include "simtrade/skin/SkinResources.h"

namespace exchange_dlg_detail {

std::vector<std::string> SplitAt(const std::string& text, const char* sep)
{
    std::vector<std::string> out;
    SplitStringToArray(text, sep, out);
    return out;
}

constexpr std::uint32_t kNewOrderId = kCmdNewOrder;
constexpr std::uint32_t kRefreshId = kCmdRefresh;
constexpr const char* kTabHot = "Res\\main\\tab_dots_highlight.png";
constexpr const char* kTabDown = "Res\\main\\tab_dots_down.png";
constexpr plat::Color kTextColor = plat::rgb(230, 230, 230);
// The account rows are light: light text on them could not be read.
constexpr plat::Color kListBackColor = plat::rgb(200, 200, 200);
constexpr plat::Color kListTextColor = plat::rgb(0, 0, 0);
constexpr const char* kIconImage = "Res\\Main\\icon.png";
constexpr int kDisplayNameHeight = 16;
// The window's size before the bar or the user changes it.
constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 240;
constexpr const char* kChangePasswordText = "修改密码";
// Room beside a column title: the header's padding on both sides and its separator.
constexpr int kTitleMargin = 20;

// The list's and the buttons' places for a client area of that size.
plat::Rect ListRect(int cx, int cy) { return plat::Rect{1, 27, cx, cy}; }
plat::Rect NewOrderRect(int cx) { return plat::Rect{cx - 200, 0, cx - 200 + 49, 26}; }
plat::Rect RefreshRect(int cx) { return plat::Rect{cx - 150, 0, cx - 150 + 45, 26}; }

void SkinContextMenu(CSkinMenu& menu)
{
    menu.SetMenuImages("Res\\Menu\\menu_left_bg.png", "Res\\Menu\\menu_right_bg.png", "Res\\Menu\\menu_selected.png",
                       "Res\\Menu\\menu_separtor.png");
}

} // namespace exchange_dlg_detail

using namespace exchange_dlg_detail;

CExchangeDlg::CExchangeDlg(ExchangeData& data) : CSkinManager(102, nullptr), m_data(data) {}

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
    // No system caption either way: alone the frame draws its own buttons.
    p.style = barLives ? plat::WS_POPUP : plat::WS_POPUP | plat::WS_MINIMIZEBOX | plat::WS_MAXIMIZEBOX;
    // Alone it stands centred on the screen: at 0,0 it lay over the terminal's caption and menus.
    const plat::Rect area = plat::workArea();
    const plat::Rect alone = plat::centredWithin(area, kWindowWidth, kWindowHeight, area);
    p.rect = barLives ? plat::Rect{0, 0, kWindowWidth, kWindowHeight} : alone;
    SetFrameMode(barLives ? kFrameEmbedded : kFrameAlone);
    if (!create(p)) return false;
    plat::Ipc::publish(id(), {exchangelink::kCommandMessage});
    if (barLives) {
        // The bar lives when it takes record 5; otherwise the client runs alone.
        const auto record = ClientAttachInfo{id(), plat::currentProcessId()}.ToBytes();
        plat::LParam result = 0;
        if (plat::Ipc::sendCopyData(bar, id(), exchangelink::kAttachKind, record.data(), record.size(), &result,
                                    exchangelink::kSendTimeoutMs))
            m_bar = bar;
        else {
            SetFrameMode(kFrameAlone);  // the bar did not take it: a window of its own
            moveWindow(alone);
        }
    }
    plat::postMessage(id(), plat::WM_COMMAND, kCmdLoginStart, 0);
    return true;
}

int CExchangeDlg::onCreate() { return SetupWindow() ? 0 : -1; }

bool CExchangeDlg::SetupWindow()
{
    if (!InitFrame(m_data.resourceMarker)) return false;
    CRenderManager& skin = *CRenderManager::GetInstance();
    AddClientFonts();
    constexpr int font0 = 0, font1 = 1;
    const int w = clientRect().width(), h = clientRect().height();
    if (const CImageEx* icon = skin.GetImage(kIconImage)) {
        const plat::Icon picture(icon->Image());
        setIcon(picture, true);
        setIcon(picture, false);
    }

    if (!m_tabs.Create(plat::Rect{1, 1, 401, 27}, *this, kTabId)) return false;
    for (const char* caption : {"账户信息", "持仓单", "委托单", "成交单"}) m_tabs.insertItem(m_tabs.getItemCount(), caption);
    m_tabs.SetItemSize(80, 25);
    m_tabs.setFont(skin.GetFont(font0));
    m_tabs.SetTextColor(kTextColor);
    m_tabs.SetItemBackImage(kTabHot, kTabDown);
    m_tabs.setCurSel(0);

    const struct {
        CSkinButton& button;
        const char* text;
        plat::Rect rect;
        std::uint32_t id;
        plat::Color color;
    } buttons[] = {{m_newOrder, "下单", NewOrderRect(w), kNewOrderId, plat::rgb(200, 255, 0)},
                   {m_refresh, "刷新", RefreshRect(w), kRefreshId, kTextColor}};
    for (const auto& b : buttons) {
        if (!b.button.Create(b.text, plat::WS_CHILD | plat::WS_VISIBLE, b.rect, *this, b.id)) return false;
        b.button.SetTextColor(b.color);
        b.button.SetBackImage(kTabHot, kTabDown, kTabDown, kTabHot);
    }

    if (!m_list.Create(plat::LVS_REPORT, ListRect(w, h), *this, kListId)) return false;
    m_list.SetHeaderImages("Res\\ListCtrl\\folder_nav_item_bg_hover.png", "Res\\ListCtrl\\folder_nav_item_bg_pressed.png",
                           "Res\\ListCtrl\\category_sep.png");
    m_list.SetHeaderHeight(30);
    m_list.SetItemImages("Res\\ListCtrl\\item_bg_hover.png", "Res\\ListCtrl\\item_bg_selected.png");
    m_list.SetScrollImage("Res\\ScrollBar\\SKIN_SCROLL.bmp");
    m_list.setFont(skin.GetFont(font1));
    m_list.SetRowHeight(24);
    m_list.SetColors(kListBackColor, kListTextColor);
    m_list.SetScrollColors(plat::rgb(32, 32, 32), kTextColor);
    m_list.show(plat::SW_HIDE);

    m_request = std::make_unique<CDownloadFileCtrl>(m_data);
    if (!m_request->Create(*this)) return false;
    m_request->SetMainWindow(id());
    m_data.requestWindow = m_request.get();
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

void CExchangeDlg::onSize(std::uint32_t type, int cx, int cy)
{
    CSkinManager::onSize(type, cx, cy);
    if (!m_list.exists() || !m_newOrder.exists() || !m_refresh.exists()) return;
    plat::DeferredWindowPos batch = plat::beginDeferWindowPos(3);
    plat::deferWindowPos(batch, m_list, ListRect(cx, cy));
    plat::deferWindowPos(batch, m_newOrder, NewOrderRect(cx));
    plat::deferWindowPos(batch, m_refresh, RefreshRect(cx));
    plat::endDeferWindowPos(batch);
}

void CExchangeDlg::DrawFrame(plat::Dc& dc, int width, int height)
{
    CSkinManager::DrawFrame(dc, width, height);
    if (isIconic()) {
        // Minimised: the icon centred, nothing else.
        if (const plat::Icon* icon = this->icon(true); icon && !icon->isNull())
            icon->draw(dc, (width - icon->size().cx + 1) / 2, (height - icon->size().cy + 1) / 2);
        return;
    }
    const CRenderManager& skin = *CRenderManager::GetInstance();
    if (!LoggedIn()) {
        CRenderManager::TextOut(dc, 50, 50, kLoggedOutText, skin.GetFont(2), kTextColor);
        return;
    }
    const auto text = [&dc, font = skin.GetFont(1)](int x, int y, const std::string& t) {
        CRenderManager::TextOut(dc, x, y, t, font, kTextColor);
    };
    const plat::Rect name = DisplayNameRect(m_data.displayName, width);
    text(name.left, name.top, m_data.displayName);
    const auto fields = m_tab == 0 && m_request->CachedReply(0) ? AccountFields(*m_request->CachedReply(0), m_data.displayName)
                                                                : decltype(AccountFields("", "")){};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int y = 50 + int(i % 4) * 30;
        const int x = i < 4 ? 50 : 350;
        const int right = i < 4 ? 250 : 550;
        text(x, y, fields[i].first);
        text(right - 8 * int(plat::gbkLength(fields[i].second)), y, fields[i].second);
    }
}

void CExchangeDlg::RefreshList()
{
    if (!LoggedIn()) m_tab = 0;
    if (m_tabs.exists() && m_tabs.getCurSel() != m_tab) m_tabs.setCurSel(m_tab);
    if (m_tab == 0) {
        m_list.show(plat::SW_HIDE);
        invalidate();
        return;
    }
    const auto titles = TabColumns(m_tab);
    if (m_list.columnCount() != int(titles.size())) {
        m_list.deleteAllItems();
        while (m_list.columnCount() > 0) m_list.deleteColumn(0);
        auto widths = ColumnWidths(m_tab, clientRect().width());
        // A title is never cut: its column is at least as wide as the title drawn in the list's
        // font (the list scrolls sideways when they don't all fit).
        plat::Dc dc;
        dc.selectFont(m_list.font());
        for (std::size_t c = 0; c < titles.size(); ++c)
            widths[c] = std::max(widths[c], dc.getTextExtent(titles[c]).cx + kTitleMargin);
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
    // A running password window goes with this window (it is owned by it) and ends its run.
    m_ticket.reset();
    if (m_data.requestWindow == m_request.get()) m_data.requestWindow = nullptr;
    CSkinManager::onDestroy();
}

bool CExchangeDlg::LoggedIn() const { return !m_data.loginToken.empty(); }

void CExchangeDlg::ChangePassword()
{
    // One run at a time: a second request while the window runs finds it open.
    if (m_password) return;
    CChangePwdDlg dlg(m_data);
    if (!dlg.Create(*this)) return;
    dlg.showNotice = [this](const std::string& t) { Notice(t); };
    m_password = &dlg;
    dlg.DoModal();
    m_password = nullptr;
}

void CExchangeDlg::SelectTab(int tab)
{
    if (tab < 0 || tab > 3) return;
    m_tab = tab;
    RefreshList();
    plat::postMessage(id(), plat::WM_TIMER, kPollTimer, 0);
}

bool CExchangeDlg::onCommand(std::uint32_t cmd, std::uint32_t code, plat::WindowId from)
{
    if (CSkinManager::onCommand(cmd, code, from)) return true;
    const int value = std::int32_t(from);
    switch (cmd) {
    case kCmdMarketClose:
    case kCmdLimitClose:
    case kCmdCancelOrder: OpenRowTicket(cmd); return true;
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
        if (value == kPasswordChanged) {
            plat::postMessage(id(), plat::WM_COMMAND, kCmdLoginReset, 0);
            Notice("密码修改成功，请重新登录交易系统！");
        } else {
            Notice(PasswordFailureText(value, m_data));
        }
        return true;
    case kCmdLoginReset: LoginReset(); return true;
    case kCmdChangePassword: ChangePassword(); return true;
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
    if (!m_data.CurrentServer()) return;  // no server loaded: no login can start
    m_data.UseCurrentServer();
    const std::string password = ReadStoredPassword(m_data.storedPassword);
    if (password.empty()) return;
    const std::string url = LoginUrl(m_data, m_data.account, password);
    if (!MaySendPassword(m_data, url, [this](const std::string& q) { return AskYesNo(q); })) return;
    m_data.loginResultWindow = id();
    m_request->StartRequest(url);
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
    CRenderManager::GetInstance()->ClearImage();
    m_ticket.reset();
    if (onEnd) onEnd();
}

void CExchangeDlg::ApplyPrices(ExchangeData& data, const std::string& reply)
{
    for (const std::string& row : SplitAt(reply, "\n")) {
        const auto f = SplitAt(row, "|");
        if (f.size() < 9) continue;
        CodeItem* item = FindCodeByName(data.instruments, f[0]);
        if (!item) continue;
        item->buyPrice = std::atof(f[1].c_str());
        item->sellPrice = std::atof(f[2].c_str());
        item->stopDistance = std::atof(f[6].c_str());
        item->spread = std::atof(f[7].c_str());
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

plat::Rect CExchangeDlg::DisplayNameRect(const std::string& displayName, int width)
{
    const int length = 8 * int(plat::gbkLength(displayName));
    const int left = width - length - 215;
    return plat::Rect{left, 3, left + length, 3 + kDisplayNameHeight};
}

void CExchangeDlg::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    // The account's name is the way to its password, not a handle that drags the window.
    if (LoggedIn() && DisplayNameRect(m_data.displayName, clientRect().width()).contains(p)) {
        plat::postMessage(id(), plat::WM_COMMAND, kCmdChangePassword, 0);
        return;
    }
    CSkinManager::onLButtonDown(flags, p);
}

void CExchangeDlg::onRButtonUp(std::uint32_t flags, plat::Point p)
{
    // The account page has no list: its own menu holds the password change.
    if (!LoggedIn() || m_tab != 0) {
        CSkinManager::onRButtonUp(flags, p);
        return;
    }
    CSkinMenu menu;
    SkinContextMenu(menu);
    menu.appendMenu(plat::MF_STRING, kCmdChangePassword, kChangePasswordText);
    const plat::Point at = clientToScreen(p);
    menu.Track(at.x, at.y, *this);
}

bool CExchangeDlg::IsFilteredKey(plat::MsgId msg, std::uint32_t vk)
{
    return (msg == plat::WM_KEYDOWN && (vk == plat::VK_ESCAPE || vk == plat::VK_F1)) ||
           (msg == plat::WM_SYSKEYDOWN && vk == plat::VK_F4);
}

std::int64_t CExchangeDlg::KeyboardOwner(const plat::RemoteWindow& bar)
{
    return bar.valid() ? bar.pid : std::int64_t(plat::parentProcessId());
}

bool CExchangeDlg::preTranslateMessage(plat::Msg& msg)
{
    // A window of its own (started by 交易委托) closes with Alt+F4 as any other window does;
    // inside the order-entry bar the bar closes it.
    if (!Embedded() && msg.message == plat::WM_SYSKEYDOWN && msg.wParam == plat::VK_F4) {
        Close();
        return true;
    }
    if (IsFilteredKey(msg.message, std::uint32_t(msg.wParam))) {
        // Escape does not close the window; it gives the keyboard back to the program that
        // started the client (the terminal's page the user came from). Another parent that
        // shows no window keeps nothing from it.
        if (msg.message == plat::WM_KEYDOWN && msg.wParam == plat::VK_ESCAPE) plat::focusTopWindowOf(KeyboardOwner(m_bar));
        return true;
    }
    return CSkinManager::preTranslateMessage(msg);
}

void CExchangeDlg::onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags)
{
    if (IsFilteredKey(plat::WM_KEYDOWN, vk)) return;
    CSkinManager::onKeyDown(vk, repeat, flags);
}

void CExchangeDlg::onSysKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags)
{
    if (IsFilteredKey(plat::WM_SYSKEYDOWN, vk)) return;
    CSkinManager::onSysKeyDown(vk, repeat, flags);
}

bool CExchangeDlg::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (!header) return false;
    if (w == kTabId && header->code == plat::TCN_SELCHANGE) {
        SelectTab(m_tabs.getCurSel());
        return true;
    }
    if (w == kListId && header->code == plat::NM_RCLICK) {
        ShowContextMenu();
        return true;
    }
    if (w == kListId && header->code == plat::NM_DBLCLK) {
        if (m_tab == 1 && m_list.getSelectionMark() != -1) plat::postMessage(id(), plat::WM_COMMAND, kCmdMarketClose, 0);
        return true;
    }
    return CSkinManager::onNotify(w, header, result);
}

std::vector<MenuEntry> CExchangeDlg::ContextMenuEntries(int tab)
{
    if (tab == 1) return {{kCmdNewOrder, "新订单"}, {0, ""}, {kCmdMarketClose, "市价平仓"}, {kCmdLimitClose, "指价平仓"}};
    if (tab == 2) return {{kCmdNewOrder, "新订单"}, {0, ""}, {kCmdCancelOrder, "撤销委托单"}};
    return {};
}

void CExchangeDlg::ShowContextMenu()
{
    if (m_list.getSelectionMark() == -1) return;
    CSkinMenu menu;
    SkinContextMenu(menu);
    for (const MenuEntry& e : ContextMenuEntries(m_tab)) {
        if (e.first == 0)
            menu.appendSeparator();
        else
            menu.appendMenu(plat::MF_STRING, e.first, e.second);
    }
    const plat::Point at = plat::getCursorPos();
    menu.Track(at.x, at.y, *this);
}

OrderParam CExchangeDlg::RowTicket(std::uint32_t command, const std::vector<std::string>& columns)
{
    const auto column = [&columns](std::size_t c) { return c < columns.size() ? columns[c] : std::string(); };
    OrderParam param;
    param.kind = command == kCmdMarketClose ? 1 : command == kCmdLimitClose ? 3 : 4;
    param.orderId = column(0);
    param.name = column(2);
    param.side = plat::equalsNoCase(column(4), "买") ? 0 : 1;
    param.lots = column(5);
    param.stopLoss = column(7);
    param.takeProfit = column(8);
    return param;
}

void CExchangeDlg::OpenRowTicket(std::uint32_t command)
{
    const int row = m_list.getSelectionMark();
    if (row < 0 || row >= m_list.getItemCount()) return;
    std::vector<std::string> columns;
    for (int c = 0; c < m_list.columnCount(); ++c) columns.push_back(m_list.getItemText(row, c));
    OpenTicket(RowTicket(command, columns));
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
