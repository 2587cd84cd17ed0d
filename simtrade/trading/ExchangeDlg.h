// The client's trading window: attaches to the order-entry bar when started with its handle,
// logs in with the account the main program's login left, keeps the login alive, polls the
// current tab's data and prices, and takes the bar's commands and records.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/controls/ListView.h"
#include "platform/ui/Ipc.h"
#include "platform/ui/Window.h"

struct ExchangeData;
class CDownloadFileCtrl;
class CChangePwdDlg;

// What an order ticket is opened with.
struct OrderParam {
    int kind = 0;  // 0 market open, 1 market close, 2 limit open, 3 limit close, 4 cancel
    std::string name;
    int side = 0;  // 0 buy, 1 sell
    std::string lots = "1";
    std::string stopLoss = "0.00";
    std::string takeProfit = "0.00";
    std::string orderId = "0";
};

inline constexpr std::uint32_t kCmdClose = 2;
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
inline constexpr const char* kLoggedOutText = "交易功能需要账号登录后才能使用！";

class CExchangeDlg : public plat::Window {
public:
    explicit CExchangeDlg(ExchangeData& data);
    ~CExchangeDlg() override;

    // A top-level window; with a live bar (the "/<handle>" argument) it announces itself there.
    bool Create(const std::string& firstArgument);
    bool Embedded() const { return m_bar.valid(); }
    const plat::RemoteWindow& Bar() const { return m_bar; }
    CDownloadFileCtrl* RequestWindow() const { return m_request.get(); }
    int CurrentTab() const { return m_tab; }
    void SelectTab(int tab);
    // Fills the current tab's view from the cached replies (tab 0 while logged out).
    void RefreshList();
    const plat::ListView& List() const { return m_list; }
    // The password change window once command 1149 opened it, else null.
    CChangePwdDlg* PasswordWindow() const { return m_password.get(); }

    // Where notices go (a message box by default) and what opens the order ticket.
    std::function<void(const std::string&)> showNotice;
    std::function<void(const OrderParam&)> openTicket;
    // Called when the window ends (command 2); the program quits there.
    std::function<void()> onEnd;

    // The bar's handle of a first argument "/<decimal>", or an invalid one.
    static plat::RemoteWindow BarOfArgument(const std::string& firstArgument);
    // Rows of 9 fields and more: buy, sell, stop distance and spread of listed instruments.
    static void ApplyPrices(ExchangeData& data, const std::string& reply);

protected:
    int onCreate() override;
    void onDestroy() override;
    void onPaint(plat::Dc& dc) override;
    void onClose() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void onTimer(std::uint32_t timerId) override;
    bool onCopyData(std::uint64_t from, const plat::CopyData& data) override;
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
    void onSysKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    bool SetupWindow();
    void OpenMappedTicket(int keyAndSide);
    bool LoggedIn() const;
    void Notice(const std::string& text);
    void LoginStart();
    void SendLogin();
    void LoginReset();
    void Close();
    void Poll();

    ExchangeData& m_data;
    plat::RemoteWindow m_bar;
    std::unique_ptr<CDownloadFileCtrl> m_request;
    plat::ListView m_list;
    std::unique_ptr<CChangePwdDlg> m_password;
    int m_tab = 0;
    bool m_ended = false;
};
