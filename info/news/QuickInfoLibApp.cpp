// The flash-news library object: settings, queue, view registry and delivery.
#include "info/news/QuickInfoLibApp.h"

#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "info/news/NewsMessages.h"
#include "platform/base/Time.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kNewsSettingsFile = "Brannock.ini";
constexpr const char* kNewsSection = "快讯设置";
constexpr int kQueuePollMs = 100;
// Sends wait in slices so that a stop request ends them.
constexpr int kSendSliceMs = 100;

std::mutex g_latestLock;
LatestFlashNews g_latest;
std::mutex g_libLock;
std::unique_ptr<CQuickInfoLibApp> g_lib;
std::atomic<plat::WindowId> g_rtWindow {0};

std::string timeOfDay(std::int64_t t)
{
    const plat::DateTime dt = plat::marketTime(t);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", dt.hour, dt.minute, dt.second);
    return text;
}

void removeAll(std::string& text, const std::string& what, const std::string& with)
{
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

QuickInfoSettings ReadQuickInfoSettings()
{
    const std::string file = GetUserDataPath(kFolderSetting) + kNewsSettingsFile;
    QuickInfoSettings s;
    s.ip = IniGetStringDef(kNewsSection, "ip", s.ip, file).substr(0, 259);
    s.port = IniGetIntDef(kNewsSection, "port", s.port, file);
    s.clientId = IniGetStringDef(kNewsSection, "ClientId", s.clientId, file);
    s.fallbackIp = IniGetStringDef(kNewsSection, "FallbackIp", s.fallbackIp, file);
    s.newsSite = IniGetStringDef(kNewsSection, "NewsSite", s.newsSite, file);
    s.soapHost = IniGetStringDef(kNewsSection, "SoapHost", s.soapHost, file);
    s.soapPort = IniGetIntDef(kNewsSection, "SoapPort", s.soapPort, file);
    s.soapKey = IniGetStringDef(kNewsSection, "SoapKey", s.soapKey, file);
    return s;
}

LatestFlashNews GetLatestFlashNews()
{
    std::lock_guard lock(g_latestLock);
    return g_latest;
}

CQuickInfoLibApp::CQuickInfoLibApp()
    : m_pPushClient(std::make_unique<CSocketClass>(this))
{
    m_queue.emplace_back();
    m_cursor = m_queue.begin();
}

CQuickInfoLibApp::~CQuickInfoLibApp()
{
    StopDelivery();
    if (m_pPushClient) m_pPushClient->Stop();
}

int CQuickInfoLibApp::Start()
{
    StartPushClient();
    return 1;
}

void CQuickInfoLibApp::StartPushClient()
{
    const QuickInfoSettings settings = ReadQuickInfoSettings();
    m_strServerIp = settings.ip;
    m_nPort = settings.port;
    m_strNewsSite = settings.newsSite;
    m_pPushClient->SetClientIdentifier(settings.clientId);
    m_pPushClient->SetFallbackAddress(settings.fallbackIp);
    m_pPushClient->Start(m_strServerIp, m_nPort, 0);
}

void CQuickInfoLibApp::PostNewsItem(std::unique_ptr<FlashNewsItem> item)
{
    if (!item) return;
    std::lock_guard lock(m_queueLock);
    m_queue.push_back(std::move(item));
    m_queue.erase(m_queue.begin(), m_cursor);
}

bool CQuickInfoLibApp::NextItem(std::unique_ptr<FlashNewsItem>* item)
{
    std::lock_guard lock(m_queueLock);
    auto next = std::next(m_cursor);
    if (next == m_queue.end()) return false;
    m_cursor = next;
    *item = std::move(*m_cursor);
    return true;
}

void CQuickInfoLibApp::RegisterView(plat::WindowId view)
{
    if (!view) return;
    std::lock_guard lock(m_registryLock);
    m_views.push_back(view);
}

void CQuickInfoLibApp::UnregisterView(plat::WindowId view)
{
    std::lock_guard lock(m_registryLock);
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CQuickInfoLibApp::DeliverItem(std::unique_ptr<FlashNewsItem> item)
{
    if (!item) return;
    item->timeText = timeOfDay(item->time);
    std::vector<plat::WindowId> views;
    {
        std::lock_guard lock(m_registryLock);
        views = m_views;
    }
    const auto stopping = [this] { return m_bStop.load(); };
    for (plat::WindowId view : views) {
        if (m_bStop) return;
        plat::LParam answer = 0;
        plat::sendMessageUnlessStopped(
            view, kMsgQuickInfoItem, 0, plat::LParam(item.get()), stopping, kSendSliceMs, &answer);
    }
    SetLatestItem(*item);
    if (const plat::WindowId rt = g_rtWindow.load(); rt && !m_bStop) {
        plat::LParam answer = 0;
        plat::sendMessageUnlessStopped(
            rt, kMsgQuickInfoLevel, 0, plat::LParam(item->level), stopping, kSendSliceMs, &answer);
    }
}

void CQuickInfoLibApp::SetLatestItem(const FlashNewsItem& item)
{
    std::string title = item.title;
    title.erase(std::remove_if(title.begin(), title.end(),
                    [](char c) { return c == '\n' || c == '\r' || c == '\t'; }),
        title.end());
    LatestFlashNews latest;
    latest.action = item.action;
    latest.kind = item.kind;
    latest.newsId = item.newsId;
    latest.level = item.level;
    if (item.kind == kNewsKindLong) latest.link = m_strNewsSite + "/content/" + item.newsId;
    if (item.kind == kNewsKindEconomic) removeAll(title, "<br/>", "\n");
    latest.title = std::move(title);
    latest.timeText = item.timeText;
    std::lock_guard lock(g_latestLock);
    g_latest = std::move(latest);
}

bool CQuickInfoLibApp::StartDelivery()
{
    if (m_delivery.joinable()) return false;
    m_bStop = false;
    m_deliveryStop.reset();
    m_delivery = std::thread([this] { QuickInfoDeliveryThread(this); });
    return true;
}

void CQuickInfoLibApp::StopDelivery()
{
    m_bStop = true;
    m_deliveryStop.set();
    if (m_delivery.joinable()) m_delivery.join();
}

int QuickInfoDeliveryThread(CQuickInfoLibApp* app)
{
    if (!app) return 1;
    while (!app->DeliveryStopping()) {
        std::unique_ptr<FlashNewsItem> item;
        if (!app->NextItem(&item)) {
            app->DeliveryStopEvent().wait(kQueuePollMs);
            continue;
        }
        if (item) app->DeliverItem(std::move(item));
    }
    return 0;
}

CQuickInfoLibApp* GetQuickInfoLibApp()
{
    std::lock_guard lock(g_libLock);
    return g_lib.get();
}

CQuickInfoLibApp* EnsureQuickInfoLibApp()
{
    std::lock_guard lock(g_libLock);
    if (!g_lib) {
        g_lib = std::make_unique<CQuickInfoLibApp>();
        g_lib->StartPushClient();
    }
    return g_lib.get();
}

void ReleaseQuickInfoLibApp()
{
    std::unique_ptr<CQuickInfoLibApp> lib;
    {
        std::lock_guard lock(g_libLock);
        lib = std::move(g_lib);
    }
    lib.reset();  // joins both threads
}

void SetQuickInfoRtWindow(plat::WindowId window) { g_rtWindow = window; }
plat::WindowId GetQuickInfoRtWindow() { return g_rtWindow.load(); }
