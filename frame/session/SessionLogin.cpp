// The child frame's login: the login window once per run, the connect of the site's main server
// kind, and the session's login to and logout from the quote site's web service.
#include "frame/KtChildFrame.h"

#include "host/FrameAppHost.h"
#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "common/settings/KtConfigBase.h"
#include "common/instruments/StockUserInfo.h"
#include "frame/ChildFrames.h"
#include "dialogs/accounts/PropertyPageLogin.h"
#include "frame/session/LoginSession.h"
#include "info/news/QuickInfoLibApp.h"
#include "view/pages/ViewQuickInfoRt.h"
#include "platform/system/Http.h"
#include "platform/ui/App.h"
#include "common/UrlText.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

constexpr const char* kWebLoginFile = "Brannock.ini";
constexpr const char* kWebLoginSection = "服务器IP";
constexpr const char* kWebLoginKey = "ip";
constexpr const char* kWebLoginPath = "/Login";
constexpr const char* kWebLogoutPath = "/Logout?Id=";
constexpr const char* kWebAgent = "Client";
constexpr std::size_t kWebAnswerMax = 1023;
// A longer answer is cut to kWebAnswerMax; one past this is refused whole.
constexpr std::uint64_t kWebAnswerCap = 65536;
constexpr int kLoginOverlayDelayMs = 1000;
constexpr plat::WParam kHelpOverlayAfterLogin = 1;

bool g_loginWindowShown = false;
int g_loginMarketCategory = 0;
constexpr int kMarketCategoryMask = 0xF000;

// The market category of the current frame's instrument (0 without one).
int CurrentMarketCategory()
{
    CKtChildFrame* frame = GetCurrentChildFrame();
    const StockUserInfo* code = frame ? frame->GetCurrentCode() : nullptr;
    return code ? (code->key.market & kMarketCategoryMask) : 0;
}
std::mutex g_webLoginLock;
std::string g_webSessionId;

std::string webLoginBase()
{
    const std::string file = GetUserDataPath(kFolderSetting) + kWebLoginFile;
    std::string ip = IniGetStringDef(kWebLoginSection, kWebLoginKey, "", file);
    // Only a web address: anything else would hand the text to the transfer library as a scheme.
    const bool web = ip.rfind("http://", 0) == 0 || ip.rfind("https://", 0) == 0;
    return web ? ip : std::string();
}

} // namespace

std::string FetchUrlText(const std::string& url)
{
    plat::HttpOptions options;
    options.userAgent = kWebAgent;
    options.proxy.type = plat::ProxyType::System;
    options.maxBodyBytes = kWebAnswerCap;
    const plat::HttpResponse answer = plat::httpGet(url, options);
    if (answer.error != plat::HttpError::None || answer.status != 200) return {};
    return answer.body.substr(0, kWebAnswerMax);
}

void WebLoginThread(plat::WindowId)
{
    const std::string base = webLoginBase();
    if (base.empty()) return;
    std::string id = FetchUrlText(base + kWebLoginPath);
    std::lock_guard<std::mutex> lock(g_webLoginLock);
    g_webSessionId = std::move(id);
}

std::string GetWebSessionId()
{
    std::lock_guard<std::mutex> lock(g_webLoginLock);
    return g_webSessionId;
}

void WebLogout()
{
    const std::string id = GetWebSessionId();
    if (id.empty()) return;
    const std::string base = webLoginBase();
    if (!base.empty()) FetchUrlText(base + kWebLogoutPath + UrlEncodeComponent(id));
}

bool IsLoginWindowShown() { return g_loginWindowShown; }
void ResetLoginForTests()
{
    g_loginWindowShown = false;
    std::lock_guard<std::mutex> lock(g_webLoginLock);
    g_webSessionId.clear();
}

int CKtChildFrame::Login(int)
{
    // The market menus follow the category of the instrument being logged in for.
    if (const int category = CurrentMarketCategory(); category != 0 && category != g_loginMarketCategory) {
        if (CKtChildFrame* current = GetCurrentChildFrame()) current->ApplyFrameMenus(0);
        g_loginMarketCategory = category;
    }
    CCommDataManager& manager = GetCommDataManager();
    CommConnection* stock = manager.GetConnection(1);
    if (!stock) return 0;
    manager.SetKeepAlive(false, -1);
    CKtConfigBase config;
    CommSiteInfo& site = CommSiteRecord();
    const std::string ini = CommIniPath();
    if (!g_loginWindowShown) {
        std::thread(WebLoginThread, id()).detach();
        // The web account's login; the quote login keeps the site record's account.
        CPropertyPageLogin window(CPropertyPageLogin::kModeFirstLogin);
        if (window.DoModal() == plat::IDCANCEL) {
            // Cancelled before anything is connected, the program ends; with the session
            // connected at start (自动登录), 连接主站 cancelled leaves it as it was.
            if (stock->handle != 0) {
                manager.SetKeepAlive(true, -1);
                return 0;
            }
            if (plat::App* app = plat::App::instance()) app->quit(0);
            return 0;
        }
        // The flash news start with the run's first login: the push client, then delivery.
        if (CQuickInfoLibApp* news = EnsureQuickInfoLibApp()) news->StartDelivery();
        EnsureQuickInfoRtView(*this);
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(kLoginOverlayDelayMs));
            PostAppMessage(kMsgHelpOverlay, kHelpOverlayAfterLogin);
        }).detach();
    } else {
        PostAppMessage(kMsgShowLogin);
    }
    g_loginWindowShown = true;
    LoginServedMask(-1, 0);
    if (config.ReadSiteInfo(site, ini)) {
        manager.showStatusOnce = 1;
        Reconnect(site.SwitchSum() > 0 ? site.SwitchSum() : 1, 0, true);
    } else if (stock->handle != 0) {
        stock->Disconnect();
    } else if (!stock->Connect()) {
        stock->handle = 0;
        ReportCommActivity(-1);
    }
    manager.SetKeepAlive(true, -1);
    return 1;
}

void CKtChildFrame::EndWebLogin()
{
    WebLogout();
}
