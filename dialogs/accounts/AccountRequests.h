// The requests of the web account (login, SMS codes, registration, password update) to the
// account web service and of the simulated-trading account (registration, password reset) to
// the account server; the request time and digest, the shared input rules and the login trace.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace plat {
class Dialog;
class Window;
}

// [账户服务] of Setting/Brannock.ini; the defaults name the demo stand-in (tools/accountweb).
inline constexpr const char* kAccountServiceSection = "账户服务";
inline constexpr const char* kWebServiceKey = "WebService";
inline constexpr const char* kAccountServerKey = "AccountServer";
inline constexpr const char* kDigestSaltKey = "Salt";
inline constexpr const char* kRegisterKeyKey = "RegisterKey";
inline constexpr const char* kDefaultWebService = "http://127.0.0.1:8934";
inline constexpr const char* kDefaultAccountServer = "127.0.0.1:8083";
inline constexpr const char* kDefaultDigestSalt = "orvex-demo-1";
inline constexpr const char* kDefaultRegisterKey = "27";
inline constexpr int kAccountServerPort = 8083;

// The login trace: [登录设置] Login=1 of Brannock.ini turns it on; ExternExeProgram/<day>/Log.txt.
inline constexpr const char* kLoginTraceSection = "登录设置";
inline constexpr const char* kLoginTraceKey = "Login";
inline constexpr const char* kLoginTraceFile = "Log.txt";
inline constexpr int kFolderExternExeProgram = 49;
// Read at each call: the trace switch, and one dated line into the trace file.
bool IsLoginTraceOn();
void WriteLoginTrace(const std::string& text);

// The mobile number edit of the registration and reset dialogs.
inline constexpr int kIdcMobileNumber = 10484;
inline constexpr const char* kReplySuccess = "成功";

struct AccountServiceSettings {
    std::string webService;     // http(s) base of the /auth/ paths
    std::string accountServer;  // host[:port] (8083 when no port) of the account server
    std::string salt;           // first part of every request digest; never logged
    std::string registerKey;    // the key of the trading-account registration
};
AccountServiceSettings ReadAccountServiceSettings();

// Milliseconds since 1970 in decimal, cut to 10 characters: the whole seconds for any date
// from 2001-09-09 to 2286.
std::string RequestTimeText();
// md5(salt + key text + the first 9 characters of the time text), 32 lower-case hex digits.
std::string RequestDigest(const std::string& salt, const std::string& keyText, const std::string& timeText);
// One "*" per character (UTF-8 sequences count once): passwords and codes in traces.
std::string MaskText(const std::string& text);

// 11 digits whose first three are one of the operators' prefixes.
bool IsValidMobileNumber(const std::string& text);
// The text of the dialog's mobile number edit (10484), checked as above.
bool CheckMobileNumber(const plat::Dialog& dialog);
// 6 to 18 bytes, each printable ASCII (0x21-0x7E) but "#".
bool IsValidAccountPassword(const std::string& text);

// The reply rules: a web login needs a message and "code":"0" in the line; the trading-account
// registration a line without "1"; its reset a line with "0".
bool IsWebLoginReply(const std::string& line, const std::string& message);
bool IsTradingRegisterReply(const std::string& line);
bool IsTradingResetReply(const std::string& line);

// Runs work on a worker thread while the window takes no input and a local loop turns, so a
// slow service never freezes the windows; returns once work is done. Without a window (or an
// application object) the work runs at once.
void RunWhileWaiting(plat::Window* window, const std::function<void()>& work);

// One dialog's account requests. Every field goes UTF-8 and percent-encoded into the body or
// query; the dialog (when given) waits with its input off while a request runs.
class CAccountRequests {
public:
    explicit CAccountRequests(plat::Window* waitingDialog = nullptr);
    CAccountRequests(AccountServiceSettings settings, plat::Window* waitingDialog);

    // POST /auth/softWareLogin; nothing is sent for an empty account or password. Writes the
    // login trace when it is on.
    bool VerifyWebAccount(const std::string& account, const std::string& password);
    // POST /auth/sendSms with sentType 100 / 2: true when the message is "成功".
    bool SendRegisterCode(const std::string& mobile);
    bool SendResetCode(const std::string& mobile);
    // POST /auth/register: the reply message ("成功" is a registration).
    std::string RegisterWebAccount(const std::string& mobile, const std::string& password,
                                   const std::string& code);
    // POST /auth/updatePwd: true when the message is "成功".
    bool UpdateWebPassword(const std::string& mobile, const std::string& newPassword,
                           const std::string& code);
    // GET /Register.ashx and /ResetPass.ashx of the account server; nothing is sent for an
    // empty number or password.
    bool RegisterTradingAccount(const std::string& mobile, const std::string& password);
    bool ResetTradingPassword(const std::string& mobile, const std::string& newPassword);

    // What the last request brought back (empty after a failure of the transport).
    const std::string& LastReplyLine() const { return m_strReplyLine; }
    const std::string& LastReplyMessage() const { return m_strReplyMessage; }
    const AccountServiceSettings& Settings() const { return m_settings; }

private:
    std::string WebUrl(const char* path) const;
    std::string AccountServerUrl(const std::string& pathAndQuery) const;
    void Send(const std::string& url, const std::string& body, bool post);
    std::string SendCode(const std::string& mobile, const char* sentType);

    AccountServiceSettings m_settings;
    plat::Window* m_pWaiting = nullptr;  // not owned
    std::string m_strReplyLine;
    std::string m_strReplyMessage;
};
