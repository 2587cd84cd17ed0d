#include "dialogs/accounts/AccountRequests.h"

#include "common/AppServices.h"
#include "common/DatedLog.h"
#include "common/FolderBuilder.h"
#include "common/Md5Context.h"
#include "common/UrlText.h"
#include "common/settings/IniFile.h"
#include "dialogs/common/WebForm.h"
#include "platform/base/Time.h"
#include "platform/controls/Dialog.h"
#include "platform/ui/App.h"

#include <array>
#include <memory>
#include <mutex>
#include <regex>
#include <thread>

namespace accountrequests_detail {

constexpr std::size_t kTimeTextChars = 10;
constexpr std::size_t kDigestTimeChars = 9;
constexpr std::size_t kMobileChars = 11;
constexpr std::size_t kPasswordMin = 6;
constexpr std::size_t kPasswordMax = 18;
constexpr std::size_t kTraceSwitchChars = 9;

constexpr std::array<const char*, 39> kMobilePrefixes = {
    "139", "138", "137", "136", "135", "134", "159", "158", "157", "150", "151", "152", "147",
    "188", "187", "182", "183", "184", "178", "130", "131", "132", "156", "155", "166", "186",
    "185", "145", "176", "133", "153", "189", "180", "181", "177", "173", "170", "171", "198",
};

constexpr const char* kTraceStart = "登录开始*************************************";
constexpr const char* kTraceCheckStart = "Check Name and PWD start";
constexpr const char* kTraceCheckEnd = "Check Name and PWD end";
constexpr const char* kTraceEmpty = "ErrorLog: Name,Pwd is Empty!";
constexpr const char* kTraceLoginStart = "ErrorLog: login Start";
constexpr const char* kTraceLoginEnd = "ErrorLog: login end";

std::string BrannockPath() { return GetUserDataPath(kFolderSetting) + kAppProfileFileName; }

std::string Setting(const char* key, const char* fallback)
{
    return IniGetStringDef(kAccountServiceSection, key, fallback, BrannockPath());
}

// Values of members that look like secrets (tokens, passwords) are masked in the reply trace.
std::string MaskReplySecrets(const std::string& line)
{
    static const std::regex secret("(\"[A-Za-z_]*(token|psw|pwd|pass)[A-Za-z_]*\"\\s*:\\s*\")([^\"]*)(\")",
                                   std::regex::icase);
    std::string out;
    auto begin = std::sregex_iterator(line.begin(), line.end(), secret);
    std::size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        out += line.substr(last, std::size_t(m.position(0)) - last);
        out += m.str(1) + MaskText(m.str(3)) + m.str(4);
        last = std::size_t(m.position(0) + m.length(0));
    }
    return out + line.substr(last);
}

std::string TrimRight(std::string text, char c)
{
    while (!text.empty() && text.back() == c)
        text.pop_back();
    return text;
}

}  // namespace accountrequests_detail

namespace acctreq = accountrequests_detail;


AccountServiceSettings ReadAccountServiceSettings()
{
    AccountServiceSettings s;
    s.webService = acctreq::Setting(kWebServiceKey, kDefaultWebService);
    s.accountServer = acctreq::Setting(kAccountServerKey, kDefaultAccountServer);
    s.salt = acctreq::Setting(kDigestSaltKey, kDefaultDigestSalt);
    s.registerKey = acctreq::Setting(kRegisterKeyKey, kDefaultRegisterKey);
    return s;
}

std::string RequestTimeText()
{
    // The clock gives whole seconds; the milliseconds would fall behind the tenth digit anyway.
    const std::int64_t ms = plat::nowUtc() * 1000;
    return std::to_string(ms).substr(0, acctreq::kTimeTextChars);
}

std::string RequestDigest(const std::string& salt, const std::string& keyText, const std::string& timeText)
{
    return Md5HexDigest(salt + keyText + timeText.substr(0, acctreq::kDigestTimeChars));
}

std::string MaskText(const std::string& text)
{
    std::string out;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)  // one star per UTF-8 lead byte
            out += '*';
    return out;
}

bool IsValidMobileNumber(const std::string& text)
{
    if (text.size() != acctreq::kMobileChars)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    for (const char* prefix : acctreq::kMobilePrefixes)
        if (text.compare(0, 3, prefix) == 0)
            return true;
    return false;
}

bool CheckMobileNumber(const plat::Dialog& dialog)
{
    return IsValidMobileNumber(dialog.getDlgItemText(kIdcMobileNumber));
}

bool IsValidAccountPassword(const std::string& text)
{
    if (text.size() < acctreq::kPasswordMin || text.size() > acctreq::kPasswordMax)
        return false;
    for (unsigned char c : text)
        if (c < 0x21 || c > 0x7E || c == '#')
            return false;
    return true;
}

bool IsWebLoginReply(const std::string& line, const std::string& message)
{
    return !message.empty() && line.find("\"code\":\"0\"") != std::string::npos;
}

bool IsTradingRegisterReply(const std::string& line)
{
    return !line.empty() && line.find('1') == std::string::npos;
}

bool IsTradingResetReply(const std::string& line) { return line.find('0') != std::string::npos; }

bool IsLoginTraceOn()
{
    std::string value;
    IniGetString(kLoginTraceSection, kLoginTraceKey, value, acctreq::BrannockPath());
    return value.substr(0, acctreq::kTraceSwitchChars) == "1";
}

void WriteLoginTrace(const std::string& text)
{
    WriteDatedLog(text, kLoginTraceFile, GetUserDataPath(kFolderExternExeProgram));
}

void RunWhileWaiting(plat::Window* window, const std::function<void()>& work)
{
    if (!window || !window->exists() || !plat::App::instance()) {
        work();
        return;
    }
    // The loop may have ended (the application quits) before the worker's task arrives: the
    // task then finds no loop.
    struct Wait {
        std::mutex lock;
        plat::LocalLoop* loop = nullptr;
        bool done = false;
    };
    auto wait = std::make_shared<Wait>();
    plat::LocalLoop loop;
    wait->loop = &loop;
    const bool wasEnabled = window->isEnabled();
    const plat::WindowId windowId = window->id();
    // Turning the input off takes the keyboard from the field it was in; it goes back there.
    const plat::WindowId focused = plat::Window::focus();
    window->enable(false);
    std::thread worker([wait, &work] {
        work();
        {
            std::lock_guard guard(wait->lock);
            wait->done = true;
        }
        plat::App::postTask([wait] {
            std::lock_guard guard(wait->lock);
            if (wait->loop)
                wait->loop->exit(0);
        });
    });
    bool finished = false;
    {
        std::lock_guard guard(wait->lock);
        finished = wait->done;
    }
    if (!finished)
        loop.exec();
    {
        std::lock_guard guard(wait->lock);
        wait->loop = nullptr;
    }
    worker.join();
    if (!wasEnabled || !plat::Window::fromId(windowId))
        return;
    window->enable(true);
    plat::Window* field = plat::Window::fromId(focused);
    if (field && field != window && field->topLevel() == window->topLevel() && plat::Window::focus() != focused)
        field->setFocus();
}

CAccountRequests::CAccountRequests(plat::Window* waitingDialog)
    : CAccountRequests(ReadAccountServiceSettings(), waitingDialog)
{
}

CAccountRequests::CAccountRequests(AccountServiceSettings settings, plat::Window* waitingDialog)
    : m_settings(std::move(settings)), m_pWaiting(waitingDialog)
{
}

std::string CAccountRequests::WebUrl(const char* path) const
{
    return acctreq::TrimRight(m_settings.webService, '/') + path;
}

std::string CAccountRequests::AccountServerUrl(const std::string& pathAndQuery) const
{
    std::string host = acctreq::TrimRight(m_settings.accountServer, '/');
    if (host.find("://") == std::string::npos)
        host = "http://" + host;
    // A host without a port reaches the server's own port.
    const std::size_t hostStart = host.find("://") + 3;
    if (host.find(':', hostStart) == std::string::npos)
        host += ":" + std::to_string(kAccountServerPort);
    return host + pathAndQuery;
}

void CAccountRequests::Send(const std::string& url, const std::string& body, bool post)
{
    std::string line, message;
    RunWhileWaiting(m_pWaiting, [&] { WebFormRequest(url, body, line, message, post); });
    m_strReplyLine = std::move(line);
    m_strReplyMessage = std::move(message);
}

bool CAccountRequests::VerifyWebAccount(const std::string& account, const std::string& password)
{
    m_strReplyLine.clear();
    m_strReplyMessage.clear();
    const bool trace = IsLoginTraceOn();
    if (trace) {
        WriteLoginTrace(acctreq::kTraceStart);
        WriteLoginTrace(acctreq::kTraceCheckStart);
        WriteLoginTrace(account);
        WriteLoginTrace(MaskText(password));
        WriteLoginTrace(acctreq::kTraceCheckEnd);
    }
    if (account.empty() || password.empty()) {
        if (trace)
            WriteLoginTrace(acctreq::kTraceEmpty);
        return false;
    }
    const std::string time = RequestTimeText();
    const std::string digest = RequestDigest(m_settings.salt, account, time);
    const std::string tail = "&time=" + time + "&cipherText=" + digest;
    const std::string body = "Account=" + UrlEncode(account) + "&Psw=" + UrlEncode(password) + tail;
    if (trace) {
        WriteLoginTrace(acctreq::kTraceLoginStart);
        WriteLoginTrace("Account=" + UrlEncode(account) + "&Psw=" + MaskText(password) + tail);
    }
    Send(WebUrl("/auth/softWareLogin"), body, true);
    if (trace) {
        WriteLoginTrace(acctreq::MaskReplySecrets(acctreq::TrimRight(m_strReplyLine, '\r')));
        WriteLoginTrace(acctreq::kTraceLoginEnd);
    }
    return IsWebLoginReply(m_strReplyLine, m_strReplyMessage);
}

std::string CAccountRequests::SendCode(const std::string& mobile, const char* sentType)
{
    const std::string time = RequestTimeText();
    const std::string body = "time=" + time + "&mobile=" + UrlEncode(mobile) + "&cipherText=" +
                             RequestDigest(m_settings.salt, mobile, time) + "&sentType=" + sentType;
    Send(WebUrl("/auth/sendSms"), body, true);
    return m_strReplyMessage;
}

bool CAccountRequests::SendRegisterCode(const std::string& mobile)
{
    return SendCode(mobile, "100") == kReplySuccess;
}

bool CAccountRequests::SendResetCode(const std::string& mobile)
{
    return SendCode(mobile, "2") == kReplySuccess;
}

std::string CAccountRequests::RegisterWebAccount(const std::string& mobile, const std::string& password,
                                                 const std::string& code)
{
    const std::string time = RequestTimeText();
    const std::string body = "time=" + time + "&Account=" + UrlEncode(mobile) +
                             "&Psw=" + UrlEncode(password) + "&cipherText=" + RequestDigest(m_settings.salt, mobile, time) +
                             "&ActivationCode=" + UrlEncode(code) + "&DataFrom=orvex";
    Send(WebUrl("/auth/register"), body, true);
    return m_strReplyMessage;
}

bool CAccountRequests::UpdateWebPassword(const std::string& mobile, const std::string& newPassword,
                                         const std::string& code)
{
    const std::string time = RequestTimeText();
    const std::string body = "Account=" + UrlEncode(mobile) + "&newPsw=" + UrlEncode(newPassword) +
                             "&ActivationCode=" + UrlEncode(code) + "&time=" + time +
                             "&cipherText=" + RequestDigest(m_settings.salt, mobile, time);
    Send(WebUrl("/auth/updatePwd"), body, true);
    return m_strReplyMessage == kReplySuccess;
}

bool CAccountRequests::RegisterTradingAccount(const std::string& mobile, const std::string& password)
{
    m_strReplyLine.clear();
    m_strReplyMessage.clear();
    if (mobile.empty() || password.empty())
        return false;
    Send(AccountServerUrl("/Register.ashx?name=" + UrlEncode(mobile) + "&pass=" + UrlEncode(password) +
                          "&key=" + UrlEncode(m_settings.registerKey)),
         {}, false);
    return IsTradingRegisterReply(acctreq::TrimRight(m_strReplyLine, '\r'));
}

bool CAccountRequests::ResetTradingPassword(const std::string& mobile, const std::string& newPassword)
{
    m_strReplyLine.clear();
    m_strReplyMessage.clear();
    if (mobile.empty() || newPassword.empty())
        return false;
    const std::string query = "?name=" + UrlEncode(mobile) + "&pass=" + UrlEncode(newPassword);
    Send(AccountServerUrl("/ResetPass.ashx" + query), {}, false);
    return IsTradingResetReply(m_strReplyLine);
}
