// The main menu's tool, settings and session commands: style templates, defaults, full screen,
// web pages and programs, the tray, the alarm switches, the session and the data download.
#include "frame/KtChildFrame.h"
#include "dialogs/settings/StyleTemplate.h"

#include "host/RequestBytes.h"

#include "frame/ChildFrames.h"
#include "common/settings/FilterMenuPath.h"
#include "frame/MainFrameHost.h"
#include "platform/frame/MdiFrame.h"
#include "chart/objects/KtRequest.h"
#include "common/DateHelpers.h"
#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/TextUtils.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "controls/OstMessageBox.h"
#include "host/Messages.h"
#include "frame/KtChildFrameMap.h"
#include "host/CommandIds.h"
#include "frame/commands/MenuCommandServices.h"
#include "frame/commands/MenuCommandState.h"
#include "platform/base/Path.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/frame/FrameWindow.h"
#include "platform/system/Process.h"
#include "view/ViewCutPage.h"

#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kColorTemplateFile = "ColorTempl.cfg";
constexpr const char* kFontTemplateFile = "FontTempl.cfg";
constexpr const char* kBackupSuffix = ".bak";
constexpr const char* kWindowStyleFile = "windowstyle.ini";
constexpr const char* kPageStyleSection = "页面风格";
constexpr const char* kColorTemplateKey = "配色模板";
constexpr const char* kBlackTemplate = "黑色经典";
constexpr const char* kWhiteTemplate = "白色经典";
constexpr const char* kRestoredText = "恢复默认设置成功,重新运行软件.";
constexpr const char* kRestoreFailedText = "恢复默认设置失败.";
constexpr const char* kFullScreenPrompt =
    "将切换到全屏状态。\n可用Alt+Enter组合键或是单击左下角的“菜单”返回到非全屏状态!";
constexpr const char* kPromptCaption = "提示";
constexpr const char* kFullScreenRememberKey = "切换到全屏状态";
constexpr std::uint32_t kFullScreenBoxStyle = 0x2000030;
constexpr const char* kSessionDeadText = "与服务器的连接已断开";
constexpr const char* kDoubleKLineRefused = "2小时，4小时，任意分钟线暂时不能进行双K线对比";
// The update notes' server, and the settings of the maker's site and the calculator.
constexpr const char* kUpdateNotesFile = "F10.cfg";
constexpr const char* kUpdateNotesSection = "IP";
constexpr const char* kUpdateNotesKey = "ip";
constexpr const char* kUpdateNotesPage = "/Update_Explain.html";
constexpr const char* kUpdateNotesTitle = "升级说明";
constexpr const char* kUpdateNotesNoServer = "升级说明无法打开: F10.cfg 中没有有效的服务器地址。";
constexpr const char* kUpdateNotesNoOpener = "升级说明无法打开: 系统没有可以打开网页的程序。";
constexpr const char* kOptionSection = "选项";
constexpr const char* kMakerSiteKey = "厂商网址";
constexpr const char* kMakerSiteDefault = "https://www.orvex.example/";
// A program named there wins; without one the desktop's usual calculators are tried in turn.
constexpr const char* kCalculatorKey = "计算器程序";
constexpr const char* kCalculatorNameSeparator = "、";
// The calculators' names (or the path found) go between the two parts.
constexpr const char* kCalculatorMissing[] = {"没有找到计算器程序“", "”，请先安装计算器。"};
constexpr const char* kCalculatorFailed[] = {"计算器程序“", "”无法启动。"};
// The password change request: 25 eight-byte units and a 28-byte header.
constexpr std::uint16_t kChangePasswordType = 0x010C;
constexpr std::uint16_t kChangePasswordUnits = 25;
constexpr std::size_t kChangePasswordSize = kChangePasswordUnits * 8 + 28;
constexpr std::size_t kChangePasswordBlockOffset = 20;
constexpr int kChangePasswordFlags = 2;
constexpr int kChangePasswordKind = 1;
static_assert(kChangePasswordSize == 228);
static_assert(kChangePasswordBlockOffset + kPasswordBlockSize <= kChangePasswordSize);
constexpr std::int8_t kRequestSerialStep = 1;
constexpr int kDownloadModeAfterConnect = 1;
constexpr int kAfterConnectRequest = 102;
constexpr int kChartPeriodTwoHours = 11, kChartPeriodFourHours = 12, kChartPeriodMultiDay = 9;
constexpr int kKLineKindA = 4, kKLineKindB = 5;
constexpr int kIntervalDays = 30;
constexpr std::size_t kMaxTemplateValue = 1023;

std::string settingFile(const char* name) { return GetUserDataPath(kFolderSetting) + name; }



int dateDaysBefore(int yyyymmdd, int days)
{
    using namespace std::chrono;
    const year_month_day d{year(yyyymmdd / 10000), month(unsigned(yyyymmdd / 100 % 100)), day(unsigned(yyyymmdd % 100))};
    if (!d.ok()) return yyyymmdd;
    const year_month_day r{sys_days(d) - std::chrono::days(days)};
    return int(r.year()) * 10000 + int(unsigned(r.month())) * 100 + int(unsigned(r.day()));
}

// The chart of a K-line page: its pane of kind 4.
bool isKLinePage(CViewCutPage* page)
{
    return page && (page->IsViewKind(kKLineKindA) || page->IsViewKind(kKLineKindB));
}

} // namespace

bool IsBareHostAndPort(const std::string& text)
{
    if (text.empty()) return false;
    std::size_t colon = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c <= 0x20 || c == 0x7F || c == '/' || c == '\\' || c == '@' || c == '?' || c == '#') return false;
        if (c == ':') {
            if (colon != std::string::npos) return false;
            colon = i;
        }
    }
    if (colon == 0) return false;
    if (colon == std::string::npos) return true;
    const std::string port = text.substr(colon + 1);
    if (port.empty() || port.size() > 5) return false;
    for (char c : port)
        if (c < '0' || c > '9') return false;
    return std::stoi(port) <= 65535;
}

IntervalDates GetIntervalReportDates(int today)
{
    IntervalDates d;
    d.end = PreviousWeekday(today);
    d.start = dateDaysBefore(d.end, kIntervalDays);
    return d;
}

namespace {

// One field list per key of the template's section; the count, 0 for an empty or missing file.
int ReadColorTemplate(const std::string& name, std::vector<std::vector<std::string>>& list)
{
    const std::string path = settingFile(kColorTemplateFile);
    if (plat::fileSize(path) < 1) return 0;
    std::vector<std::string> keys;
    IniGetKeyNames(name.c_str(), keys, path);
    for (const std::string& key : keys) {
        if (key.empty()) break;
        std::string value = IniReadString(name, key, "", path);
        if (value.size() > kMaxTemplateValue) value.resize(kMaxTemplateValue);
        std::vector<std::string> fields;
        SplitStringToArray(value, ";", fields);
        list.push_back(std::move(fields));
    }
    return int(list.size());
}

// Applies the named section of ColorTempl.cfg to the settings object.
void ApplyColorTemplate(const std::string& name)
{
    std::vector<std::vector<std::string>> entries;
    ReadColorTemplate(name, entries);
    for (const auto& fields : entries) ApplyColourTemplateLine(fields);
}

} // namespace

bool FrameCommands::RunMenuToolCommand(std::uint32_t id)
{
    MenuCommandServices& services = GetMenuCommandServices();
    plat::MdiFrame* main = AsProgramMainFrame(mainWindowOf(m_frame));
    CViewCutPage* page = m_frame.GetActivePage();
    switch (id) {
    case kCmdUpdateNotes: {
        const std::string ip = IniGetStringDef(kUpdateNotesSection, kUpdateNotesKey, "", settingFile(kUpdateNotesFile));
        // Only a host with an optional port: the text must not reach another scheme or a user part.
        if (!IsBareHostAndPort(ip)) {
            WriteRunLog("update notes: no valid server in F10.cfg");
            plat::messageBox(&m_frame, kUpdateNotesNoServer, kPromptCaption);
            return true;
        }
        // The desktop's own opener shows it, so that the information page keeps its instrument.
        if (!services.OpenUrl("http://" + ip + kUpdateNotesPage)) {
            WriteRunLog("update notes: the desktop opener refused the address");
            plat::messageBox(&m_frame, kUpdateNotesNoOpener, kPromptCaption, plat::MB_ICONWARNING);
        }
        return true;
    }
    case kCmdMakerSite:
        services.OpenUrl(IniGetStringDef(kOptionSection, kMakerSiteKey, kMakerSiteDefault, GetFilterMenuCfgPath()));
        return true;
    case kCmdCalculator: {
        const std::string program = IniGetStringDef(kOptionSection, kCalculatorKey, "", GetFilterMenuCfgPath());
        const std::vector<std::string> names =
            program.empty() ? plat::desktopCalculators() : std::vector<std::string>{program};
        const std::string path = services.FindProgram(names);
        std::string error;
        if (path.empty()) {
            std::string named;
            for (const std::string& name : names) named += (named.empty() ? "" : kCalculatorNameSeparator) + name;
            plat::messageBox(&m_frame, kCalculatorMissing[0] + named + kCalculatorMissing[1], kPromptCaption, plat::MB_ICONWARNING);
        }
        else if (!services.StartProgram(path, &error))
            plat::messageBox(&m_frame, kCalculatorFailed[0] + path + kCalculatorFailed[1], kPromptCaption, plat::MB_ICONWARNING);
        return true;
    }
    case kCmdTemplateBlack:
    case kCmdTemplateWhite: {
        const std::string name = id == kCmdTemplateBlack ? kBlackTemplate : kWhiteTemplate;
        ApplyColorTemplate(name);
        IniWriteString(kPageStyleSection, kColorTemplateKey, name, settingFile(kWindowStyleFile));
        m_frame.RefreshAllFrames();
        return true;
    }
    case kCmdRestoreDefaults: {
        bool ok = true;
        for (const char* file : {kColorTemplateFile, kFontTemplateFile}) {
            const std::string target = settingFile(file);
            // A copy already made stays; the next one is still tried.
            if (!plat::copyFile(target + kBackupSuffix, target)) ok = false;
        }
        plat::messageBox(&m_frame, ok ? kRestoredText : kRestoreFailedText, main ? main->text() : std::string());
        return true;
    }
    case kCmdFullScreen:
        RunFullScreen();
        return true;
    case kCmdOpenMainWindow:
        if (plat::Window* w = mainWindowOf(m_frame)) w->show(w->isIconic() ? plat::SW_RESTORE : plat::SW_SHOWNA);
        return true;
    case kCmdTrayExit:
        if (main) {
            MainFrameSetExitFromTray(main, true);
            MainFrameClose(main);
            if (plat::Window::fromId(main->id())) MainFrameSetExitFromTray(main, false);
        }
        return true;
    case kCmdMiniWindow:
        if (main) services.ShowWindow("CDlgMini", &m_frame);
        return true;
    case kCmdAlarmSwitch:
        m_frame.OnCompileData(40, IsAlarmListAlive() ? 0 : 1);
        return true;
    case kCmdAlarmSettings:
        m_frame.OnCompileData(42, 0);
        return true;
    case kCmdNewAlarmSystem: {
        // The settings sheet over the alarm list, both made once; the list keeps its state.
        const plat::Window* list = plat::Window::fromId(plat::WindowId(GetAlarmListWindow()));
        const bool listShown = list && list->isVisible();
        m_frame.OnCompileData(42, 0);
        if (listShown) m_frame.OnCompileData(41, 1);
        return true;
    }
    case kCmdAlarmList:
        m_frame.OnCompileData(41, 1);
        return true;
    case kCmdIntervalReport: {
        // The weekday before today and 30 days before it; the opener copies the active report's range.
        const IntervalDates d = GetIntervalReportDates(GetDateYYYYMMDD());
        services.RunDialog("CPhaseSortItem " + std::to_string(d.start) + " " + std::to_string(d.end), mainWindowOf(m_frame));
        return true;
    }
    case kCmdDoubleKLine: {
        if (!isKLinePage(page)) return true;
        const int period = page->GetPeriod();
        if (period == kChartPeriodMultiDay || period == kChartPeriodTwoHours || period == kChartPeriodFourHours) {
            plat::messageBox(&m_frame, kDoubleKLineRefused, {}, plat::MB_OK);
            return true;
        }
        services.RunDialog("CDoubleKLine", &m_frame);
        return true;
    }
    default:
        return false;
    }
}

void FrameCommands::RunFullScreen()
{
    auto* frame = dynamic_cast<plat::FrameWindow*>(mainWindowOf(m_frame));
    if (!frame) return;
    if (!HasMenuOption(kOptionFullScreen)) {
        OstMessageBox(frame, kFullScreenPrompt, kPromptCaption, kFullScreenBoxStyle, 0, false, kFullScreenRememberKey);
        SetMenuOption(kOptionFullScreen, true);
        frame->setFullScreen(true);
        frame->show(plat::SW_SHOWMAXIMIZED);
    } else {
        SetMenuOption(kOptionFullScreen, false);
        frame->setFullScreen(false);
        frame->show(plat::SW_SHOWNORMAL);
        frame->show(plat::SW_SHOWMAXIMIZED);
    }
    frame->recalcLayout();
}

bool FrameCommands::RunMenuSessionCommand(std::uint32_t id)
{
    MenuCommandServices& services = GetMenuCommandServices();
    switch (id) {
    case kCmdConnect:
        DeleteQuoteCacheFolders();
        m_frame.ReleaseTrendFiles();
        m_frame.Login(0);
        return true;
    case kCmdDisconnect:
        m_frame.Logout(-1);
        return true;
    case kCmdReinitialise:
        RunReinitialiseData(true);
        return true;
    case kCmdRedownload:
        RunReinitialiseData(false);
        return true;
    case kCmdShowDownloads:
        services.ShowWindow("DownloadWindows 1", &m_frame);
        return true;
    case kCmdStockBatch: {
        const int state = services.StockSessionState();
        if (state < 0) return true;
        if (state == 0) {
            plat::messageBox(&m_frame, kSessionDeadText, kPromptCaption, plat::MB_ICONWARNING);
            return true;
        }
        services.RunStockBatch();
        return true;
    }
    case kCmdChangePassword:
        RunChangePassword();
        return true;
    case kCmdCommOptions:
        OpenCommSettings(m_frame);
        return true;
    default:
        return false;
    }
}

namespace {
MarketDataReloads& marketDataReloads()
{
    static MarketDataReloads reloads;
    return reloads;
}
} // namespace

const MarketDataReloads& GetMarketDataReloads() { return marketDataReloads(); }

void FrameCommands::RunReinitialiseData(bool fullReset)
{
    MenuCommandServices& services = GetMenuCommandServices();
    ++(fullReset ? marketDataReloads().reinitialisations : marketDataReloads().downloads);
    if (fullReset) {
        DeleteQuoteCacheFolders();
        m_frame.ReleaseTrendFiles();
    }
    services.PostAppThreadMessage(kShowConnectingMessage);
    services.ClearBourseTable();
    services.RunDataDownload(&m_frame, kDownloadModeAfterConnect);
    services.PostAppThreadMessage(kCloseConnectingMessage);
    if (!fullReset) return;
    m_frame.ReloadAfterDownload();
    m_frame.post(plat::registerMessage(kMsgGetMain), plat::registerMessage(kMsgGetMain) + kAfterConnectRequest, 0);
}

void FrameCommands::RunChangePassword()
{
    PasswordBlock block{};
    const std::string user = GetSiteUserName();
    std::memcpy(block.data(), user.data(), std::min(user.size(), kPasswordBlockSize - 1));
    if (GetMenuCommandServices().RunChangePassword(block, &m_frame) != plat::IDOK) return;
    std::vector<std::uint8_t> request(kChangePasswordSize, 0);
    PutRequestU16(request, kRequestTypeAt, kChangePasswordType);
    request[kRequestSerialAt] = NextRequestSerial(kRequestSerialStep);
    // The owner word is the frame's handle, never its address.
    PutRequestU32(request, kRequestOwnerAt, m_frame.GetFrameTimerId());
    PutRequestU16(request, kRequestCountAt, kChangePasswordUnits);
    std::memcpy(request.data() + kChangePasswordBlockOffset, block.data(), kPasswordBlockSize);
    m_frame.PostRequest(request.data(), int(request.size()), kChangePasswordFlags, kChangePasswordKind);
    // The passwords leave the memory with the request.
    std::fill(request.begin(), request.end(), 0);
    block.fill(0);
}
