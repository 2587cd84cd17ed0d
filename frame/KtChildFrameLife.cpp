// The child frame's life: the frame map by page name, creation with the process's first-frame
// start, the frame's timers and pop-up prompts, close and destroy.
#include "frame/KtChildFrame.h"
#include "frame/requests/FormulaRequests.h"

#include "frame/ChildFrames.h"
#include "common/settings/FilterMenuPath.h"
#include "host/AnswerBus.h"
#include "host/Messages.h"
#include "chart/painter/MoveCost.h"
#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/bindings/ApiCompile.h"
#include "common/settings/CommSettingsRecords.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "frame/KtSplitterWnd.h"
#include "controls/ControlColorRefresh.h"
#include "controls/grid/KtGridCtrl.h"
#include "data/comm/CommDataManager.h"
#include "data/comm/HostCallbacks.h"
#include "common/instruments/PinyinTable.h"
#include "data/store/KtDiskCommunication.h"
#include "frame/KtChildFrameMap.h"
#include "frame/MainFrameHost.h"
#include "frame/NewsTicker.h"
#include "frame/bars/DialogBarRegistry.h"
#include "info/UpdateCheck.h"
#include "platform/base/Text.h"
#include "platform/frame/MdiFrame.h"
#include "platform/system/Http.h"
#include "platform/ui/App.h"
#include "view/ViewCutPage.h"

#include <atomic>
#include <cstdlib>
#include <map>
#include <thread>

namespace {

constexpr plat::HandleTable::Handle kFirstFrameTimerHandle = 0x10000;
constexpr const char* kVersionSection = "VersionInfo";
constexpr const char* kVersionKey = "VerName";
constexpr const char* kDynNewsFile = "dynnews.ini";
constexpr const char* kWelcomePage = "welcome.htm";
constexpr const char* kOptionSection = "选项";
constexpr const char* kPromptUrlKey = "弹出框请求_URL";
constexpr const char* kPromptFile = "InfoPrompt.cfg";
constexpr const char* kPromptSection = "InfoPrompt";
constexpr const char* kLocalStoreSite = "行情站点信息";
constexpr const char* kLocalStoreKind = "Socket/Http/Https";
// A prompt file is a few lines; anything longer is not one.
constexpr std::uint64_t kPromptMaxBytes = 64 * 1024;
constexpr int kPromptConnectTimeoutMs = 5000;
constexpr int kPromptTotalTimeoutMs = 15000;

std::map<std::string, CKtChildFrame*>& framesByName()
{
    // Never destroyed: frames held in statics (the replay's window) leave it at exit, after the
    // statics of this file are gone.
    static auto* map = new std::map<std::string, CKtChildFrame*>;
    return *map;
}

bool g_bFirstFrameInitDone = false;
bool g_bMainWindowRegistered = false;
std::string g_strDynNewsFile;
std::string g_strWelcomePage;
plat::WindowId g_hMainWnd = 0;
plat::WindowId g_compileDataTarget = 0;
std::uint32_t g_localStoreHandle = 0;
std::string g_strLastPromptText = "0";
std::string g_strLastPromptUrl = "0";
// The code map the formula library reads through entry 10 of the shared table (a pointer, null
// until a code map exists), and the field dictionary of entry 7.
void* g_frameRecordWord = nullptr;
formula::FieldDictionary g_fieldDictionary;


FirstFrameServices& realFrameServices()
{
    static FirstFrameServices services;
    return services;
}

FirstFrameServices* g_pFrameServices = nullptr;
bool g_bFirstFrameStartEnabled = false;

FirstFrameServices& frameServices() { return g_pFrameServices ? *g_pFrameServices : realFrameServices(); }

CKtDiskCommunication& localStoreChannel()
{
    static CKtDiskCommunication channel;
    return channel;
}

std::unique_ptr<CUpdateProgramThread>& updateCheckThread()
{
    static std::unique_ptr<CUpdateProgramThread> thread;
    return thread;
}

// The prompt fetches run apart from the UI thread; one at a time per process.
struct PromptFetch {
    std::thread worker;
    std::atomic<bool> running{false};
    ~PromptFetch()
    {
        if (worker.joinable()) worker.join();
    }
};
PromptFetch& promptFetch()
{
    static PromptFetch fetch;
    return fetch;
}

bool isWebAddress(const std::string& url)
{
    auto startsNoCase = [&url](std::string_view prefix) {
        return url.size() > prefix.size() && plat::equalsNoCase(std::string_view(url).substr(0, prefix.size()), prefix);
    };
    return startsNoCase("http://") || startsNoCase("https://");
}

plat::MsgId promptFetchedMessage() { return plat::registerMessage(kFramePromptFetchedMessage); }

} // namespace

plat::HandleTable& FrameTimerHandles()
{
    static plat::HandleTable handles(kFirstFrameTimerHandle);
    return handles;
}

void ForgetFrameInMap(const CKtChildFrame* frame)
{
    auto& map = framesByName();
    for (auto it = map.begin(); it != map.end();) it = it->second == frame ? map.erase(it) : std::next(it);
}

CKtChildFrame* RegisterFrameName(const std::string& pageName, CKtChildFrame* frame)
{
    if (!frame) return nullptr;
    auto& map = framesByName();
    const std::string current = frame->GetPageRecord().m_strName;
    if (!plat::equalsNoCase(current, pageName)) map.erase(current);
    if (auto it = map.find(pageName); it != map.end()) return it->second;
    map[pageName] = frame;
    return frame;
}

bool UnregisterFrameName(const std::string& pageName) { return framesByName().erase(pageName) != 0; }

CKtChildFrame* FindChildFrameByName(const std::string& pageName)
{
    if (pageName.empty()) return nullptr;
    auto& map = framesByName();
    auto it = map.find(pageName);
    if (it == map.end() || !it->second || !it->second->exists()) return nullptr;
    return it->second;
}

bool CKtChildFrame::IsNameRegistered() const
{
    auto& map = framesByName();
    auto it = map.find(m_pageRecord.m_strName);
    return it != map.end() && it->second == this;
}

std::string InsertVersionName(const std::string& fileName, const std::string& version)
{
    if (version.empty()) return fileName;
    const std::size_t dot = fileName.find('.');
    if (dot == std::string::npos) return fileName + "_" + version;
    return fileName.substr(0, dot) + "_" + version + fileName.substr(dot);
}

const std::string& GetDynNewsFileName() { return g_strDynNewsFile; }
const std::string& GetWelcomePageName() { return g_strWelcomePage; }
plat::WindowId GetCompileDataTarget() { return g_compileDataTarget; }
plat::WindowId GetFirstFrameMainWindow() { return g_hMainWnd; }
std::uint32_t GetLocalStoreHandle() { return g_localStoreHandle; }

int FirstFrameServices::ConnectLocalStore(CommConnectInfo& block) { return localStoreChannel().Connect(&block); }

void FirstFrameServices::SetAutoTimerFlag(int flag) { GetCommDataManager().SetAutoTimerFlag(flag); }

void FirstFrameServices::OpenMarketConnections(plat::WindowId window)
{
    GetCommDataManager().OpenMarketConnections(window, 1, 1, 1, 1, 1, 1, 0);
}

bool FirstFrameServices::BindFormulaLibrary(plat::WindowId mainWindow)
{
    CApiCompile* api = ApiCompileInstance();
    if (!api || !api->TryLoadCompiler()) {
        WriteRunLog("公式库未能装入");
        return false;
    }
    api->OpenCompile(std::intptr_t(mainWindow), nullptr, 2);
    return true;
}

void FirstFrameServices::ShowPrompt(const std::string& url, const std::string& description)
{
    // The information pop-up comes with the accounts windows; until then the prompt is logged.
    WriteRunLog("InfoPrompt: " + description + " " + url);
}

void SetFirstFrameServicesForTests(FirstFrameServices* services) { g_pFrameServices = services; }
void EnableFirstFrameStart(bool on) { g_bFirstFrameStartEnabled = on; }
bool IsFirstFrameStartEnabled() { return g_bFirstFrameStartEnabled || g_pFrameServices; }
FirstFrameServices& FirstFrameServicesOf() { return frameServices(); }
void SetCompileDataTargetWindow(plat::WindowId window)
{
    g_compileDataTarget = window;
    // The target of the program's own "Compile Data" requests hears the answers while it is the
    // target and says it takes them. Not a main window: it passes the question on to the child
    // frame, where code 5 is the end of a screening run, so every answer would end the
    // screening the user just started.
    static host::AnswerSubscription answers;
    if (!window) {
        answers.Reset();
        return;
    }
    if (answers.Active()) return;
    answers = host::Answers().Subscribe(host::AnswerBand::CompileTarget, {}, [](const host::Answer& answer) {
        const plat::WindowId target = g_compileDataTarget;
        if (!target || !plat::isWindow(target)) return;
        auto* publisher = dynamic_cast<CKtChildFrame*>(plat::Window::fromId(answer.source));
        const plat::Window* main = publisher ? mainWindowOf(*publisher) : nullptr;
        if (main && target == main->id()) return;
        constexpr plat::WParam kCompileDataTakesAnswers = 5;
        if (plat::sendMessage(target, plat::registerMessage(kMsgCompileData), kCompileDataTakesAnswers, 0) == 1)
            plat::sendMessage(target, plat::registerMessage(kMsgCommData), 0, reinterpret_cast<plat::LParam>(answer.record));
    });
}

bool TakeSwallowNextChar()
{
    if (!GetSwallowNextChar()) return false;
    SetSwallowNextChar(0);
    return true;
}

plat::Window* mainWindowOf(const CKtChildFrame& frame)
{
    plat::MdiFrame* main = GetMainFrameWindow();
    if (main && main->exists()) return main;
    plat::MdiFrame* own = frame.mdiFrame();
    return own && own->exists() ? own : nullptr;
}

void ResetFirstFrameForTests()
{
    g_bFirstFrameInitDone = false;
    g_bMainWindowRegistered = false;
    g_strLastPromptText = "0";
    g_strLastPromptUrl = "0";
}

int CKtChildFrame::onCreate()
{
    if (plat::MdiChild::onCreate() == -1) return -1;
    ApplyStoredMoveCostSettings();  // the cost distribution's stored choices and colours
    // Docking on every side of the main frame comes with the frame's bars (every frame asks it).
    const std::string version =
        IniGetStringDef(kVersionSection, kVersionKey, "", GetFilterMenuCfgPath());
    g_strDynNewsFile = InsertVersionName(kDynNewsFile, version);
    g_strWelcomePage = InsertVersionName(kWelcomePage, version);
    if (!IsFirstFrameStartEnabled()) {
        setTimer(m_hFrame, kFrameStartTimerMs);
        return 0;
    }
    InitFirstFrame();
    if (!g_bMainWindowRegistered) {
        PushControlColors(0);
        const plat::MsgId getMain = plat::registerMessage(kMsgGetMain);
        send(getMain, plat::WParam(getMain) + kMainRequestBind, 0);
        g_bMainWindowRegistered = true;
    }
    setTimer(m_hFrame, kFrameStartTimerMs);
    return 0;
}

int CKtChildFrame::InitFirstFrame()
{
    if (g_bFirstFrameInitDone) return 0;
    g_bFirstFrameInitDone = true;
    LoadPinyinTable();
    plat::Window* main = mainWindowOf(*this);
    g_hMainWnd = main ? main->id() : 0;
    FillFieldDictionary(g_fieldDictionary);
    BuildSharedObjectTable(GetPublicData(),
                           {&g_fieldDictionary, reinterpret_cast<void*>(&HostAllocate),
                            reinterpret_cast<void*>(&HostFree), &g_frameRecordWord,
                            g_hMainWnd ? reinterpret_cast<void*>(MainCompileDataCallbackOf()) : nullptr, nullptr});
    // The block writer tells the current frame of changes and asks it for the active page's codes.
    InstallBlockFrameHooks();
    CommConnectInfo block;
    block.Zero();
    block.SetRawText(CommConnectInfo::kName, CommConnectInfo::kNameWidth, plat::toGbk(kLocalStoreSite));
    block.SetRawText(CommConnectInfo::kKindName, 64, kLocalStoreKind);
    block.SetU32(CommConnectInfo::kWindow, g_hMainWnd);
    FirstFrameServices& services = frameServices();
    services.ConnectLocalStore(block);
    g_localStoreHandle = block.U32(CommConnectInfo::kHandleOut);
    services.SetAutoTimerFlag(0);
    services.OpenMarketConnections(g_hMainWnd);
    CreateFrameNewsTicker(AsProgramMainFrame(main));
    gridshared::RebuildFavouriteCodeMap();
    return 1;
}

void CKtChildFrame::onTimer(std::uint32_t timerId)
{
    if (timerId == m_hFrame) {
        killTimer(timerId);
        return;
    }
    if (timerId == m_hFrame + 1) {
        killTimer(timerId);
        post(plat::WM_CLOSE, 0, 0);
        return;
    }
    if (timerId == kUpdateCheckTimer) {
        killTimer(timerId);
        if (!updateCheckThread()) updateCheckThread() = StartUpdateCheckThread(g_hMainWnd);
    } else if (timerId == kPromptTimer) {
        CheckPrompt();
    }
    plat::MdiChild::onTimer(timerId);
}

void CKtChildFrame::CheckPrompt()
{
    setTimer(kPromptTimer, kPromptRepeatMs);
    const std::string url = IniGetStringDef(kOptionSection, kPromptUrlKey, "", GetFilterMenuCfgPath());
    // Only web addresses are fetched, and on a worker: a download here would hold the program.
    PromptFetch& fetch = promptFetch();
    if (url.empty() || !isWebAddress(url) || fetch.running) return;
    if (fetch.worker.joinable()) fetch.worker.join();  // it has ended
    fetch.running = true;
    m_bPromptFetching = true;
    const plat::WindowId window = id();
    const std::string path = GetUserDataPath(kFolderSetting) + kPromptFile;
    fetch.worker = std::thread([window, url, path, &fetch] {
        plat::HttpOptions options;
        options.maxBodyBytes = kPromptMaxBytes;
        options.connectTimeoutMs = kPromptConnectTimeoutMs;
        options.totalTimeoutMs = kPromptTotalTimeoutMs;
        const bool ok = plat::httpGetToFile(url, path, options).ok();
        fetch.running = false;
        plat::postMessage(window, promptFetchedMessage(), ok ? 1 : 0, 0);
    });
}

void CKtChildFrame::OnPromptFetched(plat::WParam ok)
{
    m_bPromptFetching = false;
    if (!ok) return;
    const std::string file = GetUserDataPath(kFolderSetting) + kPromptFile;
    const std::string description = IniGetStringDef(kPromptSection, "description", "", file);
    const std::string url = IniGetStringDef(kPromptSection, "url", "", file);
    if (description.empty()) return;
    if (plat::equalsNoCase(description, g_strLastPromptText) && plat::equalsNoCase(url, g_strLastPromptUrl)) return;
    g_strLastPromptText = description;
    g_strLastPromptUrl = url;
    frameServices().ShowPrompt(url, description);
}

void CKtChildFrame::onClose()
{
    // Pages and layouts close frames through their documents; a close asked of the window only
    // counts while the program shuts down.
    if (!g_bClosing) return;
    try {
        plat::MdiChild::onClose();
    } catch (...) {
        WriteRunLog("关闭子窗口时出错");
    }
}

void CKtChildFrame::onDestroy()
{
    // Only the frame's own entry goes: a second frame of that name was never registered.
    if (!g_bClosing && IsNameRegistered()) UnregisterFrameName(m_pageRecord.m_strName);
    DestroyAllDialogBars(&m_mapBars, true);  // the frame's bars go before its window
    plat::MdiChild::onDestroy();
}

void CKtChildFrame::SetPageAttributes(const PageRecord* record, bool registerName)
{
    if (!record) return;
    if (registerName) RegisterFrameName(record->m_strName, this);
    m_pageRecord = *record;
}

void CKtChildFrame::SetSplitter(std::unique_ptr<CKtSplitterWnd> splitter)
{
    if (m_pSplitter) m_pSplitter->destroy();
    m_pSplitter = std::move(splitter);
}

void FrameSession::PrepareStartupRequests(int flags, int loginType)
{
    m_preparedLoginTypes.push_back(loginType);
    SetRequestTarget(1);
}

plat::View* CKtChildFrame::onCreateClient(const std::string& viewClass, plat::Document* doc)
{
    if (viewClass.empty()) return nullptr;
    plat::View* view = plat::MdiChild::onCreateClient(viewClass, doc);
    SetFirstView(view);
    // A view with an edge of its own: the frame draws none around it.
    if (view && (view->exStyle() & plat::WS_EX_CLIENTEDGE)) modifyExStyle(plat::WS_EX_CLIENTEDGE, 0);
    return view;
}

// The frames of the map in map order (the window list of the main menu).
std::vector<CKtChildFrame*> GetRegisteredFrames()
{
    std::vector<CKtChildFrame*> out;
    for (const auto& [name, frame] : framesByName())
        if (frame) out.push_back(frame);
    return out;
}

// Shut-down: the first frame's connection of the local store goes.
void DisconnectLocalStore()
{
    if (g_localStoreHandle) localStoreChannel().Disconnect(g_localStoreHandle);
    g_localStoreHandle = 0;
}
