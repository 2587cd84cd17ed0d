#include "app/KtControlApp.h"

#include "frame/ChartPageAhead.h"
#include "frame/ChildFrames.h"
#include "app/CommandLineInfo.h"
#include "chart/CutTechAnalysis.h"
#include "chart/intraday/CutStockTrend.h"
#include "app/LookupShortcuts.h"
#include "app/OstDayTip.h"
#include "common/FolderBuilder.h"
#include "common/comm/ExchangeConfig.h"
#include "common/settings/RightTabFile.h"
#include "host/pagefile/PageAttributeFile.h"
#include "app/SallowApi.h"
#include "app/mainframe/ControlHostImpl.h"
#include "app/mainframe/ProgramHostImpl.h"
#include "app/mainframe/MainFrame.h"
#include "app/resources/ShellResources.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/KtConfigBase.h"
#include "common/settings/PublicData.h"
#include "controls/KtDataTip.h"
#include "dialogs/settings/ShippedSettings.h"
#include "dialogs/settings/StyleApply.h"
#include "frame/KtChildFrame.h"
#include "host/CommandIds.h"
#include "info/dialogs/HtmlTemplate.h"
#include "info/web/KtHtmlView.h"
#include "platform/base/Profile.h"
#include "platform/controls/PrintDialog.h"
#include "platform/frame/DocTemplate.h"
#include "platform/frame/Document.h"
#include "platform/frame/Print.h"
#include "platform/ui/Messages.h"
#include "quote/resources/QuoteResources.h"
#include "view/pagefile/KtDocManager.h"
#include "view/ViewCutPage.h"
#include "dialogs/settings/KeyTables.h"

#include <atomic>
#include <exception>

namespace {

constexpr const char* kStateFileName = "Brannock.UIstate";
constexpr const char* kStateProfileName = "Brannock";
constexpr const char* kLastOpenSection = "System";
constexpr const char* kLastOpenKey = "LastOpenDoc";

std::atomic<CKtControlApp*> g_app{nullptr};

void applyExRightsMode(int mode)
{
    CPublicData* data = GetPublicData();
    if (mode == -1) {
        data->SetOptionBits(kExRightsBitA, 0);
        data->ClearOptionBits(kExRightsBitB, 0);
    } else if (mode == 1) {
        data->SetOptionBits(kExRightsBitA | kExRightsBitB, 0);
    } else {
        data->ClearOptionBits(kExRightsBitA | kExRightsBitB, 0);
    }
    data->ClearOptionBits(kExRightsBitClear, 0);
}

// The settings files the program writes whole or ships as it writes them: one found cut,
// zero-filled or with a flipped byte is set aside and named, never read in part and written
// back. Each is read here, so the damage is named at start, not when a window first needs it.
void CheckFilesWrittenWhole()
{
  const std::string setting = GetUserDataPath(kFolderSetting);
  for (const std::string& file :
       {ExchangeConfigPathOfMainProgram(GetProgramDir()), CPageAttributeFile().GetFileName(), GetRightTabFilePath(),
        setting + "F10.cfg", setting + "ShortCut.ini", setting + "UniteAnalyseStock.ini",
        setting + "serversetting.ini"}) {
    plat::profile::expectWrittenWhole(file);
    plat::profile::sectionNames(file);
  }
  ReadHtmlTemplate("[HTML_BODY]");  // the research page's templates, checked the same way
}

bool isArrowOrControlKey(plat::WParam ch)
{
    return ch == 13 || ch == 27 || (ch >= 37 && ch <= 40);
}

}  // namespace

CKtControlApp::CKtControlApp() {
  g_app.store(this);
  InstallControlHost();
  InstallProgramHost();
  // Handler tables, so the command-state updates find the application's commands.
  addCommand(kCmdFileNew, [this] { OnFileNew(); });
  addCommand(kCmdFileOpen, [this] {
    if (m_pDocManager) m_pDocManager->OnFileOpen();
  });
  addCommand(kCmdPrintSetup, [this] { OnFilePrintSetup(); });
  addCommand(kCmdAppExit, [this] { OnAppExit(); });
  addCommandRange(kCmdRecentFirst, kCmdRecentLast, [this](std::uint32_t id) {
    if (m_pDocManager) m_pDocManager->openRecentFile(int(id - kCmdRecentFirst));
  });
}

CKtControlApp::~CKtControlApp() {
  if (m_pDocManager && GetProgramDocManager() == m_pDocManager.get()) SetProgramDocManager(nullptr);
  CKtControlApp* self = this;
  g_app.compare_exchange_strong(self, nullptr);
}

bool CKtControlApp::InitInstance() {
  // The profile follows the program folder chosen by now.
  m_profileFile = GetUserDataPath(kFolderSetting) + kAppProfileFileName;
  m_strStateFile = GetUserDataPath(kFolderSetting) + kStateFileName;
  m_strStateProfile = kStateProfileName;
  CheckFilesWrittenWhole();

  // The resource library is bound for its one call and unloaded again.
  CSallowApi().Load(GetProgramDir());

  CPublicData* data = GetPublicData();
  SetDataTipStyleSink(&SetDataTipStyle);
  // The quote tables' menus and cursors are there before the first page asks for them.
  RegisterQuoteResources();
  data->LoadSettings();
  // A fresh install gets its named style, schemes and keyboard, so changes have a place to go.
  InstallShippedSettings();
  InstallLookupShortcuts();
  data->LoadCurrentStyle();
  ApplyStyleTemplate({}, {}, kStyleColours | kStyleFonts, nullptr);
  LoadHotKeyTemplate(0);

  applyExRightsMode(GetProfileInt(kExRightsSection, kExRightsKey, 0));
  return true;
}

int CKtControlApp::ExitInstance() {
  m_objects.clear();
  ClearKeyTables();  // the program-wide hot-key tables go with the program
  WriteProfileInt(kExRightsSection, kExRightsKey, -1);
  return 0;
}

bool CKtControlApp::PreTranslateMessage(plat::Msg& msg) {
  return msg.message == plat::WM_KEYUP && msg.wParam == plat::VK_F12;
}

bool CKtControlApp::OnIdle(long count) {
  plat::runIdleCommandUpdates();
  if (CMainFrame* main = GetMainFrame(); main && main->exists()) {
    CKtChildFrame* frame = GetCurrentChildFrame();
    CViewCutPage* page = frame && frame->isVisible() ? frame->GetActivePage() : nullptr;
    CKtDrawObj* pane = page && page->isVisible() ? page->GetCurrentPane() : nullptr;
    main->FollowChartWithDrawToolBar(dynamic_cast<CCutTechAnalysis*>(pane) || dynamic_cast<CCutStockTrend*>(pane));
    MakeChartPageAheadAtIdle();
  }
  return false;
}

plat::Window* CKtControlApp::GetMainWnd() const {
  return plat::Window::fromId(m_mainWnd);
}

void CKtControlApp::SetMainWnd(plat::Window* window) {
  m_mainWnd = window ? window->id() : 0;
}

// The web-page frame takes what the application is asked to pass on to a page: commands
// without a record, the code command behind the first "?" of an address, and typed characters.
int CKtControlApp::DoAppCommand(std::uint32_t id, const AppCommandRecord* record) {
  if (!record) {
    if (CKtChildFrame* frame = OpenChildFrame(kWebPageViewType)) frame->handleCommand(id, 0, 0);
    return 0;
  }
  if (id == plat::registerMessage(kMainWindowMessage)) {
    const std::string address = record->text;
    if (address.find('.') == std::string::npos) return 1;
    // The record is this process's own (no other program hands over a record here).
    const std::size_t question = address.find('?');
    if (question == std::string::npos) return 0;
    CKtChildFrame* frame = OpenChildFrame(kWebPageViewType);
    auto* view = frame ? dynamic_cast<CKtHtmlView*>(frame->activeView()) : nullptr;
    if (!view) return 0;
    view->OpenCodeCommand(address.substr(question + 1));
    return 1;
  }
  CKtChildFrame* frame = OpenChildFrame(kWebPageViewType);
  if (!frame || !frame->activeView()) return 0;
  const plat::Msg& msg = record->message;
  // Of the keyboard and mouse messages only typed characters go on.
  if (msg.message == plat::WM_CHAR && !isArrowOrControlKey(msg.wParam)) {
    plat::sendMessage(frame->id(), msg.message, msg.wParam, msg.lParam);
    return 1;
  }
  return 0;
}

void CKtControlApp::ShowTipAtStartup(const CCommandLineInfo& info) {
  // Not for embedding or automation.
  if (!info.m_bShowSplash) return;
  ShowDayTip(true);
}

void CKtControlApp::ShowTipOfTheDay() { ShowDayTip(false); }

void CKtControlApp::OnFileNew() {
  DeleteProfileValue(kLastOpenSection, kLastOpenKey);
  if (m_pDocManager) m_pDocManager->OnFileNew();
}

void CKtControlApp::OnFilePrintSetup() {
  // Printing writes PDF files: the dialog offers the printers there are.
  plat::PrintDialog dialog(true, plat::PD_PRINTSETUP | plat::PD_NOSELECTION, GetMainWnd());
  dialog.setPrinters(plat::printerNames(), 0);
  dialog.setPrinterNote(plat::printerNote());
  dialog.doModal();
}

void CKtControlApp::OnAppExit() {
  plat::Window* main = GetMainWnd();
  if (!main) return;
  // Leaving the program is not closing its window: the program's main frame takes it as the
  // tray's exit (no close note, no hiding to the notification area, the exit question when
  // set); another main window gets WM_CLOSE.
  if (dynamic_cast<CMainFrame*>(main)) {
    plat::sendMessage(main->id(), plat::WM_COMMAND, kCmdTrayExit, 0);
    return;
  }
  plat::sendMessage(main->id(), plat::WM_CLOSE);
}

plat::DocTemplate* CKtControlApp::AddDocTemplate(std::unique_ptr<plat::DocTemplate> docTemplate) {
  if (!m_pDocManager) {
    m_pDocManager = std::make_unique<CKtDocManager>();
    SetProgramDocManager(m_pDocManager.get());
  }
  return m_pDocManager->addDocTemplate(std::move(docTemplate));
}

plat::Document* CKtControlApp::OpenDocumentFile(const std::string& path) {
  return m_pDocManager ? m_pDocManager->openDocumentFile(path) : nullptr;
}

bool CKtControlApp::ProcessShellCommand(const CCommandLineInfo& info) {
  switch (info.m_nShellCommand) {
  case CCommandLineInfo::FileNew:
    OnFileNew();
    // A start page that failed to open is not tried again.
    if (!GetMainWnd()) OnFileNew();
    return GetMainWnd() != nullptr;
  case CCommandLineInfo::FileOpen:
    return OpenDocumentFile(info.m_strFileName) != nullptr;
  default:
    return true;
  }
}

void CKtControlApp::SetAppObject(std::uint16_t id, std::unique_ptr<CKtAppObject> object) {
  m_objects[id] = std::move(object);
}

CKtAppObject* CKtControlApp::GetAppObject(std::uint16_t id) const {
  auto it = m_objects.find(id);
  return it == m_objects.end() ? nullptr : it->second.get();
}

std::vector<plat::CmdTarget*> CKtControlApp::commandRoute() {
  std::vector<plat::CmdTarget*> route{this};
  if (m_pDocManager) route.push_back(m_pDocManager.get());
  return route;
}

CKtControlApp* GetKtControlApp() {
  return g_app.load();
}
