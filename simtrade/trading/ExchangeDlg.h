// The client's trading window: attaches to the order-entry bar when started with its handle,
// logs in with the account the main program's login left, keeps the login alive, polls the
// current tab's data and prices, and takes the bar's commands and records.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <utility>
#include <vector>

#include "platform/controls/ListView.h"
#include "platform/ui/Ipc.h"
#include "simtrade/frame/SkinManager.h"
#include "simtrade/ticket/OrderCheck.h"

struct ExchangeData;
class CDownloadFileCtrl;
class CChangePwdDlg;
class COrderDlg;

inline constexpr std::uint32_t kCmdClose = 2;
inline constexpr std::uint32_t kCmdMarketClose = 1145;
inline constexpr std::uint32_t kCmdLimitClose = 1146;
inline constexpr std::uint32_t kCmdCancelOrder = 1147;
inline constexpr std::uint32_t kCmdLoginReset = 1148;
inline constexpr std::uint32_t kCmdChangePassword = 1149;
inline constexpr std::uint32_t kCmdNewOrder = 2032;
inline constexpr std::uint32_t kCmdRefresh = 2033;
inline constexpr std::uint32_t kCmdLoginStart = 2035;
inline constexpr std::uint32_t kCmdMappedTicket = 2043;
inline constexpr std::uint32_t kPollTimer = 0;
inline constexpr std::uint32_t kKeepAliveTimer = 1;
inline constexpr std::uint32_t kKeepAliveMs = 7000;
inline constexpr std::uint32_t kListId = 1008;
inline constexpr std::uint32_t kTabId = 2030;
inline constexpr const char* kLoggedOutText = "交易功能需要账号登录后才能使用！";

// One item of the list's context menu: a command id, or 0 for a separator.
using MenuEntry = std::pair<std::uint32_t, std::string>;

class CExchangeDlg : public CSkinManager {
public:
    explicit CExchangeDlg(ExchangeData& data);
    ~CExchangeDlg() override;

    // A top-level window; with a live bar (the "/<handle>" argument) it announces itself there.
    bool Create(const std::string& firstArgument);
    bool Embedded() const { return m_bar.valid(); }
    const plat::RemoteWindow& Bar() const { return m_bar; }
    CDownloadFileCtrl* RequestWindow() const { return m_request.get(); }
    int CurrentTab() const { return m_tab; }
    bool LoggedIn() const;
    void SelectTab(int tab);
    // Fills the current tab's view from the cached replies (tab 0 while logged out).
    void RefreshList();
    const plat::ListView& List() const { return m_list; }
    plat::ListView& List() { return m_list; }
    const CSkinTabCtrl& Tabs() const { return m_tabs; }
    CSkinTabCtrl& Tabs() { return m_tabs; }
    CSkinButton& NewOrderButton() { return m_newOrder; }
    CSkinButton& RefreshButton() { return m_refresh; }
    COrderDlg* Ticket() const { return m_ticket.get(); }
    // The password change window while command 1149 runs it modally, else null.
    CChangePwdDlg* PasswordWindow() const { return m_password; }

    // What opens the order ticket (the ticket window by default).
    std::function<void(const OrderParam&)> openTicket;
    // Called when the window ends (command 2); the program quits there.
    std::function<void()> onEnd;

    // The bar's handle of a first argument "/<decimal>", or an invalid one.
    static plat::RemoteWindow BarOfArgument(const std::string& firstArgument);
    // Rows of 9 fields and more: buy, sell, stop distance and spread of listed instruments.
    static void ApplyPrices(ExchangeData& data, const std::string& reply);
    // The list's context menu items on a tab (none outside tabs 1 and 2).
    static std::vector<MenuEntry> ContextMenuEntries(int tab);
    // The ticket of command 1145, 1146 or 1147 for a row of the list (its column texts).
    static OrderParam RowTicket(std::uint32_t command, const std::vector<std::string>& columns);
    // Where the account's display name is drawn in a client area of that width: a click there
    // opens the password change.
    static plat::Rect DisplayNameRect(const std::string& displayName, int width);
    // Escape and F1 pressed, or Alt+F4: keys the window swallows.
    static bool IsFilteredKey(plat::MsgId msg, std::uint32_t vk);
    // The program whose window takes the keyboard back on Escape: the bar's, else the one that
    // started this client.
    static std::int64_t KeyboardOwner(const plat::RemoteWindow& bar);

protected:
    int onCreate() override;
    void onDestroy() override;
    void DrawFrame(plat::Dc& dc, int width, int height) override;
    bool preTranslateMessage(plat::Msg& msg) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    void onClose() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void onTimer(std::uint32_t timerId) override;
    bool onCopyData(std::uint64_t from, const plat::CopyData& data) override;
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onRButtonUp(std::uint32_t flags, plat::Point p) override;
    void onSysKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    bool SetupWindow();
    void OpenMappedTicket(int keyAndSide);
    void OpenRowTicket(std::uint32_t command);
    void ShowContextMenu();
    void ChangePassword();
    void OpenTicket(const OrderParam& param);
    void LoginStart();
    void SendLogin();
    void LoginReset();
    void Close();
    void Poll();

    ExchangeData& m_data;
    plat::RemoteWindow m_bar;
    std::unique_ptr<CDownloadFileCtrl> m_request;
    CSkinTabCtrl m_tabs;
    CSkinListCtrl m_list;
    CSkinButton m_newOrder, m_refresh;
    CChangePwdDlg* m_password = nullptr;
    std::unique_ptr<COrderDlg> m_ticket;
    int m_tab = 0;
    bool m_ended = false;
};
