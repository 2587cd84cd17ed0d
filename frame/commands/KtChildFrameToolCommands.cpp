// The frame's tool and block commands, the period and relay messages, the help commands, the
// system settings sheet and the block import from a text file.
#include "frame/KtChildFrame.h"

#include "frame/MainFrameHost.h"
#include "host/Messages.h"
#include "platform/frame/MdiFrame.h"
#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/bindings/ExternalProgram.h"
#include "common/blocks/BlockFiles.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "common/instruments/StockUserInfo.h"
#include "frame/bars/DialogBarRegistry.h"
#include "frame/commands/FrameToolCommands.h"
#include "frame/commands/MenuCommandServices.h"
#include "frame/commands/ToolCommands.h"
#include "info/web/InfoLinks.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "frame/session/DataRequest.h"
#include "common/UserRights.h"
#include "common/settings/FilterMenuPath.h"
#include "host/CommandIds.h"
#include "host/KeyBindings.h"
#include "platform/base/File.h"
#include "platform/base/Path.h"
#include "platform/controls/CmdTarget.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/Menu.h"
#include "platform/controls/MessageBox.h"
#include "platform/frame/ControlBar.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Input.h"
#include "view/KtFloatWnd.h"
#include "view/ViewCutPage.h"
#include "frame/ChildFrames.h"
#include "host/FrameAppHost.h"
#include "chart/objects/KtDrawObj.h"
#include "chart/objects/KtRequest.h"
#include "common/InfoIndexFile.h"
#include "common/instruments/StockLookup.h"
#include "dialogs/ProgressDlg.h"
#include "dialogs/trading/DlgToolBarInfoXiaDan.h"
#include "formula/data/DragDataInfo.h"
#include "frame/download/DownloadMessages.h"
#include "platform/base/Text.h"
#include "view/BlockMenu.h"
#include "frame/resources/FrameCommandResources.h"
#include "platform/controls/Resources.h"

#include <algorithm>
#include <memory>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kToolStockPool = kStockPoolRequestTag;
constexpr int kToolPasswordDialogs = 256;
constexpr const char* kStockPoolName = kStockPoolRequestName;
constexpr plat::WParam kToolDragBlock = 0x1007;
constexpr const char* kToolMultiActionText = "272;74";
constexpr std::uint16_t kPeriodFrameView = std::uint16_t(-1);
constexpr int kPeriodTechnical = 9;
constexpr std::uint32_t kPeriodTechPane = 4;
constexpr int kServerDownloadRight = 10;
constexpr const char* kNoRightText = "您无权限操作，请和软件供应商联系分配权限。";
constexpr const char* kTarvishProgram = "Tarvish";
constexpr const char* kTarvishMissingText = "Tarvish.exe 程序不存在，请和软件供应商联系获取。";
constexpr const char* kOrderBarSection = "选项";
constexpr const char* kOrderBarKey = "是否显示交易框";

constexpr std::uint32_t kPeriodBase = kCmdPeriodFirst - 1;  // period code n is kPeriodBase + n

constexpr const char* kHelpFile = "help.chm";
constexpr const char* kHelpAskText = "帮助文件不存在，是否下载？";
constexpr const char* kHelpCaption = "提示";
constexpr const char* kHelpOpenFailedText = "没有能打开帮助文件的程序，文件在：\n";
constexpr const char* kHelpNoConnectionText =
    "由于没有连接服务器，无法完成此功能。\n请在保持连接的情况下使用此功能！";
constexpr const char* kOnlineHelpFile = "Brannock.ini";
constexpr const char* kOnlineHelpSection = "system";
constexpr const char* kOnlineHelpKey = "网上帮助";
constexpr const char* kServiceFile = "userCheckAddr.cfg";
constexpr const char* kServiceSection = "service";
constexpr const char* kServiceKey = "Url";

constexpr const char* kHelpDownloadText = "正在下载帮助，正常情况下请别退出...";
constexpr int kHelpProgressMode = 4;
// The help file comes from the quote server.
constexpr int kHelpServerKind = 1;

constexpr const char* kImportDefaultBlock = "自选股";
constexpr const char* kImportFilter = "文本文件(*.txt)|*.txt||";
constexpr const char* kImportFailedText = "导入板块失败, 请重试!";

// The pages of the system settings sheet "系统设置", in page order: class, mode, page id.
struct SystemSettingsPage {
    const char* pageClass;
    int mode;
    int id;
};
constexpr SystemSettingsPage kSystemSettingsPages[kSystemSettingsPageCount] = {
    {"CDlgColorSetting", 9, 130},   {"CDlgColorSetting", 2, 30853},  {"CSysParamSetting", 0, 294},
    {"CSysParamSetting", 0, 10102}, {"CCommonTechSetDlg", 0, 30849}, {"CTechUnionDlg", 0, 10091},
    {"CKeyboardSet", 0, 30851}};

std::string toolSettingFile(const char* name) { return GetUserDataPath(kFolderSetting) + name; }

// The active page of the report frame, opened when missing.
CViewCutPage* toolReportPage()
{
    CKtChildFrame* report = OpenChildFrame(kViewReport);
    return report ? report->GetActivePage() : nullptr;
}

void addToNamedBlock(CViewCutPage* page, const std::string& block)
{
    StockUserInfo* stock = page ? page->GetCurrentStock() : nullptr;
    if (!stock || block.empty()) return;
    UpdateBlockFile(block, kBlockAdd, {stock}, {}, 0);
}

// The block of a block.def menu command: its entry's text in the block menu.
std::string blockDefName(std::uint32_t id)
{
    plat::Menu menu;
    FillBlockMenu(menu, kToolBlockDefFirst, BlockDefPath());
    return menu.getMenuString(id, plat::MF_BYCOMMAND);
}

// The common block of the command: the id less 26258 indexes the keys of "常用板块".
void addToCommonBlock(CViewCutPage* page, std::uint32_t id)
{
    RegisterFrameCommandResources();
    const std::string section = plat::resources::string(IDS_COMMON_BLOCK_SECTION).value_or("");
    if (section.empty()) return;
    std::vector<std::string> keys;
    IniGetKeyNames(section.c_str(), keys, UserBlockDefPath());
    if (keys.empty()) IniGetKeyNames(section.c_str(), keys, BlockDefPath());
    const int index = int(id) - int(kBlockMenuQuoteUserBase);
    if (index < 0 || index >= int(keys.size())) return;
    addToNamedBlock(page, keys[std::size_t(index)]);
}

// The order-entry bar of the main frame: made and shown when missing, else toggled; the state
// is kept in the filter menu settings.
void toggleOrderBar()
{
    plat::MdiFrame* main = ProgramMainFrame();
    if (!main) return;
    plat::ControlBar* bar = MainFrameFindBar(main, kBarTypeOrderEntry);
    bool shown = true;
    if (!bar) {
        bar = CreateDialogBar(MainFrameBarMap(main), main, nullptr, kBarTypeOrderEntry);
        if (!bar) return;
    } else {
        shown = !bar->isVisible();
    }
    auto* orderBar = dynamic_cast<CDlgToolBarInfoXiaDan*>(bar);
    if (orderBar && !shown) orderBar->ShowClient(false);
    main->showControlBar(*bar, shown);
    if (orderBar && shown) orderBar->ShowClient(true);
    // The bars left beside it take its room back, not stretch into it.
    main->recalcLayout();
    // A notice shown over the place the bar takes moves off it.
    if (CKtFloatWnd* notice = GetCommentaryWindow(); notice && shown && notice->exists())
        notice->KeepClearOf(bar->windowRect());
    IniWriteString(kOrderBarSection, kOrderBarKey, shown ? "1" : "0", GetFilterMenuCfgPath());
}

// Tarvish beside the program: a running copy (that very file) is brought forward.
void startTarvish(plat::Window* owner)
{
    const std::string path = plat::programDir() + kTarvishProgram;
    if (!plat::fileExists(path)) {
        plat::messageBox(owner, kTarvishMissingText, {}, plat::MB_OK);
        return;
    }
    if (const std::uint32_t running = CExternalProgram::FindProcessByPath(path, true)) {
        CExternalProgram::ActivateWindowByTitleEx(running);
        return;
    }
    CExternalProgram::Launch(path, " ", plat::programDir());
}

} // namespace

int SystemSettingsStartIndex(int startPage)
{
    if (startPage >= 0 && startPage < kSystemSettingsPageCount) return startPage;
    for (int i = 0; i < kSystemSettingsPageCount; ++i) {
        if (kSystemSettingsPages[i].id == startPage) return i;
    }
    return 0;
}

int OpenSystemSettings(plat::Window* parent, int startPage)
{
    // The sheet, its start index and its pages (class:mode:id), for the dialog's own part.
    std::string request = "CSystemSetProSheet " + std::to_string(SystemSettingsStartIndex(startPage));
    for (const SystemSettingsPage& page : kSystemSettingsPages)
        request += std::string(" ") + page.pageClass + ":" + std::to_string(page.mode) + ":" + std::to_string(page.id);
    return GetMenuCommandServices().RunDialog(request, parent);
}

std::vector<CodeInfo> ParseBlockImportText(const std::string& text)
{
    std::vector<CodeInfo> codes;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 2;
        const std::size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        std::size_t codeEnd = line.find(' ', space + 1);
        if (codeEnd == std::string::npos) codeEnd = line.size();
        const std::string code = line.substr(space + 1, std::min<std::size_t>(codeEnd - space - 1, 6));
        const auto market = static_cast<std::uint16_t>(std::atol(line.substr(0, space).c_str()));
        codes.emplace_back(market, code);
    }
    return codes;
}

bool ImportBlockFile(const std::string& path, const std::string& blockName)
{
    std::string text;
    if (!plat::readFile(path, text)) return false;
    if (text.empty()) return true;
    std::vector<StockUserInfo*> stocks;
    for (const CodeInfo& code : ParseBlockImportText(text)) {
        if (StockUserInfo* stock = FindStockByCodeInfo(&code, false)) stocks.push_back(stock);
    }
    UpdateBlockFile(blockName, kBlockAppend, stocks, {}, 0);
    return true;
}

bool FrameCommands::OnToolCommand(std::uint32_t id)
{
    CViewCutPage* page = m_frame.GetActivePage();
    m_nLastPageCommand = id;
    MenuCommandServices& services = GetMenuCommandServices();
    switch (id) {
    case kToolScreening: services.ShowWindow("NalDlgSrvCondition", &m_frame); return true;
    case kCmdScreenCapture: services.RunDialog("CCatchScreenDlg", &m_frame); return true;
    case kToolLabelButtons: services.RunDialog("CDlgLabelSetting", &m_frame); return true;
    case kToolIndicatorTabs: services.RunDialog("CDlgTechLabelSetting", &m_frame); return true;
    case kToolRightTabs: services.RunDialog("CDlgRightTabSetting", &m_frame); return true;
    case kToolUserIndicators: services.RunDialog("CUserTechDistribute", &m_frame); return true;
    case kCmdOrderEntryBar: toggleOrderBar(); return true;
    case kSignalTrading: services.ShowWindow("CReplayDlg", &m_frame); return true;
    case kToolServerDownload:
        if (HasUserRight(kServerDownloadRight)) services.RunDialog("CDlgServerDownload 30911", &m_frame);
        else plat::messageBox(&m_frame, kNoRightText, {}, plat::MB_OK);
        return true;
    case kToolTarvish: startTarvish(&m_frame); return true;
    case kCmdRankGrid: return true;
    case kToolStockPool: {
        CKtChildFrame* current = GetCurrentChildFrame();
        if (!current) return true;
        std::vector<std::uint8_t> packet = BuildStockPoolRequest(NextRequestSerial(1));
        current->PostRequest(packet.data(), int(packet.size()), 1, 1);
        DragDataInfo info;
        info.SetText(kStockPoolName);
        m_frame.send(plat::registerMessage(kMsgCompileDragData), kToolDragBlock, plat::LParam(&info));
        return true;
    }
    case kToolPasswordRetrieval:
        if (CommConnection* stock = GetCommDataManager().GetConnection(1))
            stock->SetCommOptions(kToolPasswordDialogs, std::intptr_t(m_frame.GetFrameWnd()), std::intptr_t(m_frame.GetFrameWnd()));
        return true;
    case kCmdRankGridAlt: services.RunMenuAction(kToolMultiActionText); return true;
    default: break;
    }
    if (!page) page = toolReportPage();
    if (!page) return true;
    if (id == kToolColumnGroups) {
        services.RunDialog("CDlgTableSetting 30842", &m_frame);
        return true;
    }
    if (id >= kMktOptionFirst && id <= kRankCommandEnd) {
        if (CViewCutPage* report = toolReportPage()) report->OnContextMenuCommand(int(id), 0, 0, 0);
        return true;
    }
    if (id >= kCommonBlockFirst && id <= kCommonBlockLast) {
        addToCommonBlock(page, id);
        return true;
    }
    if (id >= kToolBlockDefFirst && id <= kToolBlockDefLast) {
        addToNamedBlock(page, blockDefName(id));
        return true;
    }
    page->OnContextMenuCommand(int(id), 0, 0, 0);
    return true;
}

plat::LParam FrameCommands::OnPeriodMessage(plat::WParam w, plat::LParam)
{
    if (w < kCmdPeriodFirst || w > kCmdMultiDayPeriod) return 1;
    CViewCutPage* page = m_frame.GetActivePage();
    if (!page) return 1;
    if (!m_frame.IsFrameViewType(-1)) {
        // The period shows in the quote/chart frame, opened on the instrument.
        StockUserInfo* stock = page->GetCurrentStock();
        CKtChildFrame* chart = OpenChildFrame(kPeriodFrameView);
        page = chart ? chart->GetActivePage() : nullptr;
        if (!page) return 1;
        if (stock) page->OpenCodePage(stock, false);
    }
    const auto n = static_cast<plat::LParam>(w - kPeriodBase);
    const plat::MsgId parent = plat::registerMessage(kMsgOstParent);
    const int kind = page->GetViewKind();
    if (n == kPeriodTechnical && (kind == 4 || kind == 5)) {
        if (CKtDrawObj* pane = page->GetTrendPane(kPeriodTechPane)) pane->OnHostMessage(parent, n);
    }
    // The next-period handler sets the period the key data carries.
    const plat::LParam key = plat::LParam(parent & 0xFFFF) | (n << 16);
    page->RunKeyCommand(KeyCommand::NextPeriod, key);
    return 1;
}

plat::LParam FrameCommands::OnPageCommandRelay(plat::WParam, plat::LParam)
{
    if (CViewCutPage* page = m_frame.GetActivePage()) page->send(plat::WM_COMMAND, kCmdIntraday, 0);
    return 0;
}

bool OpenHelpFile(plat::Window* owner)
{
    const std::string path = toolSettingFile(kHelpFile);
    if (!plat::fileExists(path)) return false;
    if (!plat::openLocalFile(path)) {
        WriteRunLog("help file not opened: " + path);
        plat::messageBox(owner, kHelpOpenFailedText + path, kHelpCaption, plat::MB_ICONWARNING | plat::MB_OK);
    }
    return true;
}

bool IsHelpFileName(const std::string& name) { return plat::equalsNoCase(name, kHelpFile); }

bool IsHelpDownloadShown()
{
    const CProgressDlg* progress = GetDataTaskProgressDlg();
    return progress && progress->GetStatusText() == kHelpDownloadText;
}

void FrameCommands::OnHelpFile()
{
    if (OpenHelpFile(&m_frame)) return;
    const std::string path = toolSettingFile(kHelpFile);
    if (plat::messageBox(&m_frame, kHelpAskText, kHelpCaption, plat::MB_ICONWARNING | plat::MB_YESNO) != plat::IDYES) return;
    if (GetConnectionCount() == 0) {
        plat::messageBox(&m_frame, kHelpNoConnectionText, kHelpCaption, plat::MB_ICONWARNING);
        return;
    }
    auto request = BuildInfoFileRequest(path, NextRequestSerial(1), false, 0, 0);
    if (!request || request->empty()) return;
    // To the quote server: the request names no instrument, so no kind would be found for it
    // and it would be dropped, the progress window waiting for good.
    m_frame.PostRequest(request->data(), int(request->size()), 1, kHelpServerKind);
    auto progress = std::make_unique<CProgressDlg>(&m_frame, nullptr);
    if (!progress->Create()) return;
    progress->SetStatusText(kHelpDownloadText);
    progress->cancelKind = kHelpProgressMode;
    // Made hidden: the user is to see that the download runs.
    progress->show(plat::SW_SHOW);
    SetDataTaskProgressDlg(std::move(progress));
}

bool FrameCommandStates::OnUpdateOnlineHelp(plat::CmdUi& ui)
{
    if (!ui.menu()) return false;
    const std::string text = IniGetStringDef(kOnlineHelpSection, kOnlineHelpKey, "", toolSettingFile(kOnlineHelpFile));
    if (text.empty()) return false;
    const bool wide = (static_cast<unsigned char>(text[0]) & 0x80) != 0;
    ui.setText(std::string(wide ? 2 : 3, ' ') + text);
    return true;
}

void FrameCommands::OnServicePage()
{
    const std::string url = IniGetStringDef(kServiceSection, kServiceKey, "", toolSettingFile(kServiceFile));
    if (!url.empty() && IsWebLinkTarget(url)) GetMenuCommandServices().OpenUrl(url);
}

void CKtChildFrame::ImportBlockFromText(const std::string&, int)
{
    std::string block = kImportDefaultBlock;
    plat::FileDialog dialog(true, "txt", {}, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT, kImportFilter, this);
    if (dialog.doModal() != plat::IDOK) return;
    if (!ImportBlockFile(dialog.getPathName(), block)) plat::messageBox(this, kImportFailedText, {}, plat::MB_OK);
}
