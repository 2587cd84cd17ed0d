// The client's one request window: an invisible child of the trading window that runs every
// request to the two servers and tells the waiting window of each result by a command.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "simtrade/request/DownloadFileWndBase.h"

struct ExchangeData;

// Result commands (WM_COMMAND, the id and the value as lParam, which the receiver's onCommand
// gets as `from`: read it as std::int32_t).
inline constexpr std::uint32_t kCmdLoginOk = 1125;
inline constexpr std::uint32_t kCmdLoginFailed = 1126;  // lParam the reply's value, -1 on failure
inline constexpr std::uint32_t kCmdOrderResult = 1128;
inline constexpr std::uint32_t kCmdPrices = 1129;
// The price reply goes with a message of its own, sent: lParam a const std::string* valid during
// the call (a command's lParam holds no address).
inline constexpr plat::MsgId kPriceReplyMessage = plat::WM_USER + kCmdPrices;
inline constexpr std::uint32_t kCmdDataChanged = 1130;
inline constexpr std::uint32_t kCmdKeepAliveFailed = 1132;
inline constexpr std::uint32_t kCmdPasswordChanged = 1133;
inline constexpr std::uint32_t kRequestWindowId = 1234;

class CDownloadFileCtrl : public FCDownloadFileWndBase {
public:
    explicit CDownloadFileCtrl(ExchangeData& data);

    // A child without WS_VISIBLE, empty rectangle, control id 1234, window name "HttpDownload".
    bool Create(plat::Window& parent);
    // Forgets the last data replies, so the first ones after a new login are told.
    void ClearReplyCache();
    // The window told of keep-alive, password and data results (the trading window).
    void SetMainWindow(plat::WindowId window) { m_mainWindow = window; }

    // The last data reply of a kind (0 account data, 1-3 the order lists), or none.
    const std::optional<std::string>& CachedReply(std::size_t kind) const { return m_cache.at(kind); }

    // The reply's leading decimal integer: blanks skipped, an optional sign, 0 without digits.
    static int ReplyValue(const std::string& reply);

protected:
    bool OnCheckTime(const std::string& url, const std::string& lastModified) override;
    void OnDownloadFinished(const std::string& url, const std::string& reply) override;
    void OnDownloadError(const std::string& url) override;
    std::string TrustedCertificates() const override;

private:
    void Log(const std::string& line) const;
    void Post(plat::WindowId to, std::uint32_t command, plat::LParam value) const;
    // True when the reply differs from the cached one of its kind (then it is cached).
    bool Changed(std::size_t kind, const std::string& reply);

    ExchangeData& m_data;
    plat::WindowId m_mainWindow = 0;
    std::array<std::optional<std::string>, 4> m_cache;  // account data, types 1, 2, 3
};
