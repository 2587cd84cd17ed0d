#include "app/HaldenApp.h"
#include "app/OstDayTip.h"
#include "controls/FOSysColorCache.h"

#include "app/CommandLineInfo.h"
#include "app/HaldenDoc.h"
#include "app/HelpOverlays.h"
#include "app/KtMultiDocTemplate.h"
#include "app/ShellWindows.h"
#include "frame/DiskCache.h"
#include "app/SplashWnd.h"
#include "app/mainframe/MainFrame.h"
#include "app/resources/AppResources.h"
#include "chart/drawing/ChartAidOpeners.h"
#include "common/FolderBuilder.h"
#include "common/bindings/ClientRegistration.h"
#include "common/bindings/ProcessManager.h"
#include "common/settings/IniFile.h"
#include "common/settings/KtConfigBase.h"
#include "app/mainframe/DamagedFileNoticeImpl.h"
#include "controls/VerInfoDlg.h"
#include "dialogs/operator/DataDownload.h"
#include "dialogs/operator/OperatorOpeners.h"
#include "dialogs/DlgBlockManager.h"
#include "dialogs/DlgHisBuySellSetDate.h"
#include "dialogs/DlgMassData.h"
#include "dialogs/settings/SystemSetProSheet.h"
#include "dialogs/tools/DlgUniteAnalysis.h"
#include "dialogs/blocks/NalDlgSrvCondition.h"
#include "dialogs/blocks/TorQZReportDlg.h"
#include "dialogs/tools/DlgBrokerList.h"
#include "dialogs/tools/CalculatorOpeners.h"
#include "dialogs/tools/ToolDialogOpeners.h"
#include "dialogs/accounts/AccountDialogOpeners.h"
#include "dialogs/accounts/AccountSkinFiles.h"
#include "quote/KtGridTable.h"
#include "dialogs/accounts/DlgLogin.h"
#include "dialogs/StartupDownload.h"
#include "dialogs/datamaint/DataMaintOpeners.h"
#include "frame/ChildFrame.h"
#include "frame/commands/FrameToolCommands.h"
#include "host/CommandIds.h"
#include "info/DlgInfoSearch.h"
#include "info/InfoBrowser.h"
#include "view/pages/ViewInfoIndex.h"
#include "view/pages/ViewSearch.h"
#include "view/pages/ViewSpecial.h"
#include "info/browser/MemoInfoDataBrowseDlg.h"
#include "info/web/KtHtmlView.h"
#include "info/web/SkinFolder.h"
#include "platform/ui/App.h"
#include "view/ViewRight.h"
#include "view/views/ViewQuote.h"
#include "info/web/HtmlDlgOpener.h"
#include "platform/base/Text.h"
#include "platform/controls/MessageBox.h"
#include "platform/frame/DocTemplate.h"
#include "platform/frame/FrameWindow.h"
#include "platform/system/Process.h"
#include "platform/system/SingleInstance.h"
#include "platform/web/Browser.h"
#include "view/pagefile/KtDocManager.h"
#include "host/TabManagerLock.h"
#include "view/views/PageViewClasses.h"
#include "view/views/ViewReport.h"
#include "info/dialogs/DlgQVZiXunInfo.h"
#include "info/dialogs/NalStockYjbg.h"
#include "info/items/KtDlgZiXunSetting.h"
#include "info/items/InfoSend.h"
#include "info/service/ZiXunUserGrade.h"
#include "common/settings/ReportTabPaths.h"
#include "common/RunLog.h"
#include "updater/UpdateJournal.h"

#include <atomic>

namespace {

constexpr const char* kUpdateCommandLine = "Update";
constexpr int kHandedOverLockWaitMs = 15000;
constexpr const char* kSwitchSupper = "SUPPER";
constexpr const char* kSwitchAutoConnect = "StartAutoConnect";
constexpr const char* kSkinSection = "当前皮肤";
constexpr const char* kSkinKey = "当前皮肤";
constexpr const char* kUserCheckFile = "userCheckAddr.cfg";
constexpr const char* kLoginSection = "登录框";
constexpr const char* kHideMainKey = "是否隐藏主窗口";
// The market 行情报价 shows: the Shanghai A shares, as the start page.
constexpr std::uint16_t kNewQuoteFrameMarket = 0x1101;
constexpr const char* kDocumentClass = "CHaldenDoc";

std::atomic<int> g_autoConnect{0};
std::atomic<int> g_supper{0};

} // namespace

// The application's hidden window for the thread messages of the connecting window and the
// help overlays; the child frame posts them from any thread.
class CHaldenApp::MessageWindow : public plat::Window {
public:
    explicit MessageWindow(CHaldenApp& app) : m_app(app) {}

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        switch (msg) {
        case kMsgShowLogin:
            m_app.OnShowLogin();
            return 0;
        case kMsgLoginStatus:
            if (const std::string* text = payload<std::string>()) m_app.OnLoginStatus(*text);
            return 0;
        case kMsgHideLogin:
            m_app.OnHideLogin();
            return 0;
        case kMsgHelpOverlay: {
            const std::string* chart = payload<std::string>();
            m_app.OnHelpOverlay(w, chart ? *chart : std::string());
            return 0;
        }
        default:
            return 0;
        }
    }

    void onNcDestroy() override
    {
        plat::WindowId self = AppMessageWindow();
        if (self != 0 && !plat::isWindow(self)) SetAppMessageWindow(0);
    }

private:
    CHaldenApp& m_app;
};

const std::vector<DocTemplateRow>& DocTemplateRows()
{
    static const std::vector<DocTemplateRow> rows = {
        {kSplitAnalysisViewType, "CChildFrame", "CKtSplitViewBase"},
        {kInfoForumSplit, "CChildFrameSplit", "CViewNewSplit"},
        {kInfoSuperStock, "CChildFrameSuperStock", "CViewSuperStock"},
        {kDefaultViewType, "CChildFrame", "CViewQuote"},
        {kCmdMultiStock, "CChildFrame", "CViewMulti"},
        {kViewReport, "CChildFrame", "CViewReport"},
        {kWebPageViewType, "CChildFrame", "CKtHtmlView"},
        {kViewInfo, "CChildFrame", "CViewInfo"},
        {kPageTypeInfo, "CChildFrame", "CViewInfo"},
        {kViewFeatureInfo, "CChildFrame", "CViewSpecial"},
        {kPaneDetailView, "CChildFrame", "CViewDetail"},
        {kReportViewType, "CChildFrame", "CViewReportAnalysis"},
        {kViewFinanceAnalysis, "CChildFrame", "CViewFinanceAnalysis"},
        {kViewTypeSearchPage, "CChildFrame", "CViewSearch"},
        {kViewBlockHotspots, "CChildFrame", "CFLHomeView"},
        {kViewInfoTree, "CChildFrame", "CInfoTreeDisp"},
        {kViewFinanceFigures, "CChildFrame", "CKtGraphicFinanceView"},
        {kViewTwoStockCompare, "CChildFrame", "CViewCompare"},
        {kCmdArbitrage, "CChildFrame", "CViewTLFX"},
        {kViewLevel2Trend, "CChildFrame", "CViewLevel2Quote"},
    };
    return rows;
}

CHaldenApp::CHaldenApp(std::vector<std::string> args) : m_args(std::move(args))
{
    addCommand(kCmdNewQuoteFrame, [this] { OnNewQuoteFrame(); });
    addCommand(kCmdAppAbout, [this] { OnAppAbout(); });
}

CHaldenApp::~CHaldenApp()
{
    if (m_messageWindow) SetAppMessageWindow(0);
}

std::string CHaldenApp::GetFileName()
{
    static const std::string path = CommIniFilePath();
    return path;
}

std::vector<std::string> CHaldenApp::CollectSwitches(const std::vector<std::string>& args)
{
    std::vector<std::string> switches;
    for (const std::string& arg : args)
        if (!arg.empty() && (arg[0] == '-' || arg[0] == '/')) switches.push_back(arg.substr(1));
    return switches;
}

bool CHaldenApp::IsUpdateCommandLine(const std::vector<std::string>& args)
{
    std::string line;
    for (const std::string& arg : args) {
        if (!line.empty()) line += ' ';
        line += arg;
    }
    return plat::equalsNoCase(line, kUpdateCommandLine);
}

void CHaldenApp::EvaluateFirstSwitch(const std::vector<std::string>& switches)
{
    if (switches.empty()) return;
    if (plat::equalsNoCase(switches.front(), kSwitchSupper)) {
        g_supper.store(1);
        return;
    }
    if (plat::equalsNoCase(switches.front(), kSwitchAutoConnect)) g_autoConnect.store(1);
}

CCommandLineInfo CHaldenApp::MakeShellCommand(const std::vector<std::string>& args)
{
    CCommandLineInfo info;
    info.ParseCommandLine(args);
    if (plat::equalsNoCase(info.m_strFileName, kUpdateCommandLine))
        info.m_nShellCommand = CCommandLineInfo::FileNew;
    return info;
}

bool CHaldenApp::CreateMessageWindow()
{
    if (m_messageWindow && m_messageWindow->exists()) return true;
    m_messageWindow = std::make_unique<MessageWindow>(*this);
    if (!m_messageWindow->createPopup(0, plat::Rect{0, 0, 1, 1}, plat::WS_POPUP)) return false;
    SetAppMessageWindow(m_messageWindow->id());
    return true;
}

void CHaldenApp::RegisterClasses()
{
    RegisterHaldenDocClass();
    RegisterChildFrameClasses();
    RegisterHtmlViewClasses();
    RegisterSearchPageClasses();
    RegisterSpecialPageClass();
    RegisterInfoIndexViewClass();
    RegisterReportViewClasses();
    RegisterQuoteViewClass();
    RegisterRightViewClass();
    RegisterMenuPageViewClasses();
    // The dialogs the commands ask for by name.
    RegisterBlockManagerOpener();
    RegisterMassSettingOpener();
    RegisterHisBuySellDateOpener();
    RegisterUniteAnalysisOpener();
    RegisterHtmlDlgOpener();
    RegisterSystemSettingsOpeners();
    RegisterInfoSearchOpener();
    RegisterInfoBrowser();
    RegisterDataDownloadOpeners();
    RegisterOperatorOpeners();
    RegisterChartAidOpeners();
    RegisterCalculatorOpeners();
    RegisterToolDialogOpeners();
    RegisterInfoProviderOpener();
    RegisterReservationOpener();
    RegisterMemoBrowserOpener();
    RegisterTorQZReportOpener();
    RegisterServerScreeningOpener();
    RegisterBrokerListOpener();
    RegisterDataMaintOpeners();
    RegisterInfoSendOpener();
    RegisterUserGradeOpener();
    RegisterAccountDialogOpeners();
    RegisterDayTipOpener();
}

void CHaldenApp::RegisterProgram()
{
    // Failures are silent; the sibling control of the original is not registered here.
    const std::string path = plat::currentExecutablePath();
    SetRegValue(kFilePathCompany, kFilePathProduct, kFilePathKey, kFilePathValue, path.c_str());
}

int CHaldenApp::CreateDocTemplates()
{
    int made = 0;
    for (const DocTemplateRow& row : DocTemplateRows()) {
        auto owned = std::make_unique<CKtMultiDocTemplate>(IDR_HALDENTYPE, kDocumentClass,
                                                           row.frameClass, row.viewClass);
        CKtMultiDocTemplate* docTemplate = owned.get();
        if (!AddDocTemplate(std::move(owned))) continue;
        GetDocManager()->AddViewTemplate(row.viewType, docTemplate);
        if (row.viewType == kDefaultViewType) m_pDefaultTemplate = docTemplate;
        ++made;
    }
    if (GetDocManager()) GetDocManager()->setMainFrame(m_pMainFrame.get());
    return made;
}

bool CHaldenApp::InitInstance()
{
    // The palette controls' colours and metrics, read once the palette exists.
    GetFOSysColorCache();
    // Started again by the updater, the copy that handed over may still be ending (it ends the
    // program's other copies first, each given a second): its lock is waited for, not taken as
    // a second copy, which would leave the user with no program after the update.
    m_instanceLock = std::make_unique<plat::SingleInstance>(
        kInstanceMutexName, IsUpdateCommandLine(m_args) ? kHandedOverLockWaitMs : 0);
    if (m_instanceLock->heldElsewhere()) return false;
    // An install cut short is finished or undone before anything it moves is read: the program
    // may start on a folder the updater left half done, and the updater may not run again.
    if (SettleCutInstallBesideUpdater(GetProgramDir()) == JournalOutcome::failed)
        WriteRunLog("an update cut short could not be finished; the updater tries again at its start");

    if (!IsUpdateCommandLine(m_args)) {
        ++m_nUpdateChecks;
        CheckForUpdate();
    }
    WipeCacheFolders();
    // A file a web page hands over (a report, an attachment) lands beside the program's downloads.
    plat::Browser::setDownloadFolder(GetUserDataPath(kFolderDownloadDataTemp));

    ConnectShellWindows();
    InstallDiskDataTasks();
    // The connecting window runs modeless on this thread, so start-up never waits for it.
    CreateMessageWindow();
    EnsureStartSkinFiles();
    // Once the first prices are on the screen: the start waits for none of these pictures.
    CKtGridTable::WhenFirstPricePainted([] { plat::App::postTask([] { DrawWaitingSkinFiles(); }); });
    EnsureDefaultReportTabs();
    CDlgLogin& login = GetLoginDialog();
    if (login.Create()) login.ShowWindowEx(plat::SW_SHOW);

    RunStartupDownload(-1);

    SetCurrentSkin(GetProfileString(kSkinSection, kSkinKey, kDefaultSkinName));

    const std::vector<std::string> switches = CollectSwitches(m_args);
    OnHideLogin();
    EvaluateFirstSwitch(switches);
    ForceExitProcess(0);

    if (!CKtControlApp::InitInstance()) return false;
    RegisterProgram();

    CCommandLineInfo splashInfo;  // also asked by the tip of the day at the end
    splashInfo.ParseCommandLine(m_args);
    CSplashWnd::EnableSplashScreen(false);

    TabManagerLockGuard tabLock;

    m_pMainFrame = std::make_unique<CMainFrame>();
    if (!m_pMainFrame->LoadFrame(IDR_MAINFRAME, kMainFrameStyle)) return false;
    SetMainWnd(m_pMainFrame.get());
    plat::FrameWindow::setAppTarget(this);
    // The program's first page frame starts the session.
    EnableFirstFrameStart(true);

    RegisterClasses();
    CreateDocTemplates();

    if (!ProcessShellCommand(MakeShellCommand(m_args))) return false;

    const std::string userCheck = GetUserDataPath(kFolderSetting) + kUserCheckFile;
    if (IniGetIntDef(kLoginSection, kHideMainKey, 0, userCheck) == 0)
        m_pMainFrame->show(plat::SW_SHOWMAXIMIZED);

    m_pMainFrame->RestoreBarState();
    m_pMainFrame->updateWindow();
    RegisterClientWindow(m_pMainFrame->text());

    // Before the tip of the day, whose modal loop would hold the box back until it is closed.
    ShowDamagedFileNoticeWhenUp();
    ShowTipAtStartup(splashInfo);
    m_pMainFrame->bringToTop();
    return true;
}

int CHaldenApp::ExitInstance()
{
    EndStartupDayBars();
    CloseResearchReportWindows();
    ForceExitProcess(plat::currentProcessId());
    return CKtControlApp::ExitInstance();
}

void CHaldenApp::OnShowLogin()
{
    CDlgLogin& login = GetLoginDialog();
    if (!login.exists()) login.Create();
    login.ShowWindowEx(plat::SW_SHOW);
}

void CHaldenApp::OnLoginStatus(const std::string& text)
{
    CDlgLogin& login = GetLoginDialog();
    if (!login.exists()) return;
    if (login.isVisible()) login.bringToTop();
    login.SetStatusText(text);
}

void CHaldenApp::OnHideLogin()
{
    CDlgLogin& login = GetLoginDialog();
    if (login.exists()) login.HideSplash();
}

void CHaldenApp::OnHelpOverlay(plat::WParam w, const std::string& chart) { ShowHelpOverlays(w, chart); }

void CHaldenApp::OnNewQuoteFrame()
{
    if (!m_pDefaultTemplate) return;
    // The quote table frame (opened or brought forward) on the start page's market: a quote
    // page of its own would show no table, only a black page.
    ShowMarketInQuoteReport(std::string(), kNewQuoteFrameMarket);
}

void CHaldenApp::OnAppAbout() { CVerInfoDlg::RunAboutBox(GetMainWnd()); }

int GetAutoConnectFlag() { return g_autoConnect.load(); }
int GetSupperFlag() { return g_supper.load(); }

void ResetStartupFlagsForTests()
{
    g_autoConnect.store(0);
    g_supper.store(0);
}

