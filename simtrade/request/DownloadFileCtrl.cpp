#include "simtrade/request/DownloadFileCtrl.h"

#include <algorithm>
#include <climits>

#include "platform/base/Text.h"
#include "simtrade/ExchangeData.h"
#include "simtrade/request/ExchangeRequests.h"

namespace download_ctrl_detail {

// Where after its start the URL holds the text (the first row of the table that matches wins).
bool Holds(const std::string& url, const char* text)
{
    const std::size_t at = url.find(text);
    return at != std::string::npos && at > 0;
}

constexpr const char* kDataKinds[4] = {"GetUserData.aspx", "type=1", "type=2", "type=3"};

} // namespace download_ctrl_detail

using namespace download_ctrl_detail;

CDownloadFileCtrl::CDownloadFileCtrl(ExchangeData& data) : m_data(data) {}

bool CDownloadFileCtrl::Create(plat::Window& parent)
{
    if (!createChild(parent, plat::Rect{0, 0, 0, 0}, kRequestWindowId, 0)) return false;
    setText("HttpDownload");
    return true;
}

void CDownloadFileCtrl::ClearReplyCache()
{
    for (auto& c : m_cache) c.reset();
}

int CDownloadFileCtrl::ReplyValue(const std::string& reply)
{
    std::size_t i = 0;
    while (i < reply.size() && std::isspace(static_cast<unsigned char>(reply[i]))) ++i;
    bool negative = false;
    if (i < reply.size() && (reply[i] == '-' || reply[i] == '+')) negative = reply[i++] == '-';
    long long value = 0;
    for (; i < reply.size() && std::isdigit(static_cast<unsigned char>(reply[i])); ++i)
        value = std::min<long long>(value * 10 + (reply[i] - '0'), INT_MAX);
    return int(negative ? -value : value);
}

bool CDownloadFileCtrl::OnCheckTime(const std::string&, const std::string&) { return true; }

void CDownloadFileCtrl::Log(const std::string& line) const
{
    WriteOrderLog(m_data, line);
}

void CDownloadFileCtrl::Post(plat::WindowId to, std::uint32_t command, plat::LParam value) const
{
    if (to) plat::postMessage(to, plat::WM_COMMAND, command, value);
}

bool CDownloadFileCtrl::Changed(std::size_t kind, const std::string& reply)
{
    if (m_cache[kind] && *m_cache[kind] == reply) return false;
    m_cache[kind] = reply;
    return true;
}

void CDownloadFileCtrl::OnDownloadFinished(const std::string& url, const std::string& reply)
{
    const std::string query = QueryName(url);
    if (Holds(url, "?login")) {
        Log("Response_Finished: " + query);
        const plat::WindowId to = plat::isWindow(m_data.loginResultWindow) ? m_data.loginResultWindow : m_mainWindow;
        if (plat::toUpperAscii(reply).rfind("OK", 0) == 0) {
            m_data.loginToken = reply.size() > 3 ? reply.substr(3) : std::string();
            Post(to, kCmdLoginOk, 0);
        } else {
            Post(to, kCmdLoginFailed, ReplyValue(reply));
        }
    } else if (Holds(url, "?active")) {
        if (plat::toUpperAscii(reply).find("TRUE") == std::string::npos) {
            Log("Response_Finished: " + query + " Ret:" + reply);
            Post(m_mainWindow, kCmdKeepAliveFailed, ReplyValue(reply));
        }
    } else if (Holds(url, "?chpass")) {
        Log("Response_Finished: " + query + " Ret:" + reply);
        Post(m_mainWindow, kCmdPasswordChanged, ReplyValue(reply));
    } else if (Holds(url, "placeorder")) {
        Log("Response_Finished: " + query);
        Post(m_data.orderResultWindow, kCmdOrderResult, ReplyValue(reply));
    } else if (Holds(url, "getnewpriceall")) {
        if (m_mainWindow) plat::sendMessage(m_mainWindow, kPriceReplyMessage, kCmdPrices, plat::LParam(&reply));
    } else {
        for (std::size_t kind = 0; kind < 4; ++kind) {
            if (!Holds(url, kDataKinds[kind])) continue;
            if (Changed(kind, reply)) Post(m_mainWindow, kCmdDataChanged, 0);
            break;
        }
    }
}

std::string CDownloadFileCtrl::TrustedCertificates() const { return m_data.trustedCertificates; }

void CDownloadFileCtrl::OnDownloadError(const std::string& url)
{
    Log("Response_Error: " + QueryName(url));
    if (Holds(url, "?login"))
        Post(m_data.loginResultWindow, kCmdLoginFailed, -1);
    else if (Holds(url, "?active"))
        Post(m_mainWindow, kCmdKeepAliveFailed, -1);
    else if (Holds(url, "?chpass"))
        Post(m_mainWindow, kCmdPasswordChanged, -1);
    else if (Holds(url, "placeorder"))
        Post(m_data.orderResultWindow, kCmdOrderResult, -1);
}
