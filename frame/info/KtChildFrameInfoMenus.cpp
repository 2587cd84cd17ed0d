// The info menus' fixed actions (stock-profile pop-up, favourites, commentary, info tools), the
// service menu and its items.
#include "frame/KtChildFrame.h"
#include "frame/ChildFrameSplit.h"

#include "frame/ChildFrames.h"
#include "host/FrameAppHost.h"
#include "frame/MainFrameHost.h"
#include "host/Messages.h"
#include "platform/frame/MdiFrame.h"
#include "chart/objects/KtDrawObj.h"
#include "common/FolderBuilder.h"
#include "common/InfoIndexFile.h"
#include "common/InfoPaths.h"
#include "common/RunLog.h"
#include "common/bindings/ApiCompile.h"
#include "common/settings/IniFile.h"
#include "common/instruments/StockUserInfo.h"
#include "data/store/DataManagerBase.h"
#include "formula/data/DragDataInfo.h"
#include "frame/bars/DialogBarRegistry.h"
#include "frame/commands/MenuCommandServices.h"
#include "frame/info/ChatLauncher.h"
#include "info/web/LoginCredentials.h"
#include "info/web/InfoLinks.h"
#include "frame/requests/FormulaRequests.h"
#include "host/CommandIds.h"
#include "info/InfoOperateRequest.h"
#include "frame/session/LoginDeal.h"
#include "platform/base/File.h"
#include "platform/base/Path.h"
#include "platform/controls/Menu.h"
#include "platform/controls/MessageBox.h"
#include "platform/frame/ControlBar.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "view/KtFloatWnd.h"
#include "view/KtSplitViewBase.h"
#include "view/ViewCutPage.h"
#include "view/views/ViewQuote.h"

#include <string>
#include <vector>

namespace {

constexpr const char* kInfoFavouritesTitle = "最近收藏";
constexpr const char* kInfoFavouritesEmptyText = "资讯收藏夹是空的,不能打开。";
constexpr const char* kInfoCommentaryFolder = "实时解盘";
constexpr const char* kInfoCommentaryTitle = "实时解盘";
constexpr const char* kInfoCommentaryEmpty = "没有发现任何实时解盘数据!";
constexpr const char* kInfoNoticeCaption = "提示";
constexpr int kInfoBrowserFavourites = 45;
constexpr int kInfoTreePageShown = 1;
constexpr int kInfoTreePageHidden = -1;

constexpr const char* kInfoProfileSection = "网上个股资料";
constexpr const char* kInfoProfileSeparator = "菜单分割条";

constexpr const char* kServiceTreeFile = "ServiceTree.ini";
constexpr const char* kServiceMissingText = "无此信息!";
constexpr const char* kServiceExpressWord = "express";
constexpr const char* kServiceInfoWord = "info";
constexpr const char* kServiceTechWord = "Tech";
constexpr const char* kServiceSelectWord = "Select";
constexpr plat::WParam kServiceDragLink = 0x100B;
constexpr plat::WParam kServiceDragFormula = 0x1003;
constexpr std::int32_t kServiceScreeningKind = 0x900;

std::string infoMenuSetting(const std::string& name) { return GetUserDataPath(kFolderSetting) + name; }

// The online stock profile's entries of InfoTree.ini (sections naming "网上个股资料", keys in file
// order): value and key of each entry with a value; into the menu, when given, an item numbered
// from 1 for each and a separator for each "菜单分割条".
std::vector<std::pair<std::string, std::string>> onlineProfileItems(plat::Menu* menu)
{
    const std::string path = infoMenuSetting(kInfoTreeFile);
    std::vector<std::string> sections;
    IniGetKeyNames(nullptr, sections, path);
    std::vector<std::pair<std::string, std::string>> items;
    for (const std::string& section : sections) {
        if (section.find(kInfoProfileSection) == std::string::npos) continue;
        std::vector<std::string> keys;
        IniGetKeyNames(section.c_str(), keys, path);
        for (const std::string& key : keys) {
            if (key == kInfoProfileSeparator) {
                if (menu) menu->appendSeparator();
                continue;
            }
            const std::string value = IniGetStringDef(section, key, "", path);
            if (value.empty()) continue;
            items.emplace_back(value, key);
            if (menu) menu->appendMenu(plat::MF_STRING, std::uint32_t(items.size()), key);
        }
    }
    return items;
}

// The records of the channel files of one info data sub-folder, in list order.
std::vector<InfoIndexRecord> commentaryRecords(const std::string& folder)
{
    std::vector<std::string> channels;
    CDataManagerBase::GetCommentaryChannels(nullptr, -1, channels, nullptr);
    std::vector<InfoIndexRecord> all;
    for (const std::string& channel : channels) {
        if (!plat::isSafeFileName(channel + ".fav")) continue;
        std::vector<InfoIndexRecord> some = ReadInfoIndexFile(GetInfoDataSubDir(folder) + channel + ".fav");
        all.insert(all.end(), some.begin(), some.end());
    }
    return all;
}

} // namespace

bool FrameInfoLinks::ShowCommentaryFavourites(const std::string& folder)
{
    const std::vector<InfoIndexRecord> records = commentaryRecords(folder);
    if (records.empty()) return false;
    GetMenuCommandServices().OpenInfoBrowser(&m_frame, kInfoCommentaryTitle, records, kInfoBrowserFavourites);
    return true;
}

bool FrameInfoLinks::OnInfoSecondBranch(std::int32_t id)
{
    MenuCommandServices& services = GetMenuCommandServices();
    switch (id) {
    case kInfoSuperStock:
    case kInfoForumSplit: {
        CViewCutPage* page = m_frame.GetActivePage();
        StockUserInfo* stock = page ? page->GetCurrentStock() : nullptr;
        CKtChildFrame* opened = OpenChildFrame(std::uint16_t(id));
        // The split page's placeholder steps aside for the page's unit (left red otherwise).
        if (auto* split = dynamic_cast<CChildFrameSplit*>(opened)) split->TakePageCommand();
        if (!opened || !page) return true;
        // The instrument goes to the page the unit shows; an empty unit keeps its prompt.
        CViewCutPage* target = opened->GetActivePage();
        if (auto* unit = dynamic_cast<CKtSplitViewBase*>(target)) target = dynamic_cast<CViewCutPage*>(unit->GetInnerView());
        if (target && stock) target->OpenCodePage(stock, false);
        if (plat::MdiFrame* main = GetMainFrameWindow()) main->mdiActivate(opened);
        return true;
    }
    case kInfoTradeSystem: {
        const std::string profile = infoMenuSetting(kInfoProfile);
        std::vector<std::string> keys;
        IniGetKeyNames(kInfoOrderSection, keys, profile);
        for (const std::string& key : keys) {
            const std::string value = IniGetStringDef(kInfoOrderSection, key, "", profile);
            if (value.empty()) continue;
            OpenInfoItem(value, kInfoOrderSection, {});
            break;
        }
        return true;
    }
    case kInfoProviderChoice: services.RunDialog("CKtDlgZiXunSetting", &m_frame); return true;
    case kInfoChat: StartChatProgram(&GetPostLoginState().service, nullptr, 1); return true;
    case kSideBarCommand: {
        plat::MdiFrame* main = ProgramMainFrame();
        plat::ControlBar* bar = main ? MainFrameFindBar(main, kBarTypeInfoTree) : nullptr;
        // The bar is made when it is first asked for, and then shown (it is made visible, so
        // the toggle alone would hide it at once).
        const bool made = !bar && main;
        if (made) bar = MainFrameCreateInfoTreeBar(main);
        if (!bar) return true;
        const bool show = made || !main->isControlBarVisible(*bar);
        main->showControlBar(*bar, show);
        // The bar shows its information tree (it stayed on the formula tree it opens with).
        MainFrameSelectInfoTreePage(*bar, show ? kInfoTreePageShown : kInfoTreePageHidden);
        if (show) {
            const plat::MsgId comm = plat::registerMessage(kMsgCommData);
            bar->post(comm, comm, 0);
        }
        return true;
    }
    case kInfoSearch: services.ShowWindow("CDlgInfoSearch", &m_frame); return true;
    case kInfoFavouritesCmd: {
        const std::string path = GetInfoDataSubDir({}) + kInfoFavouritesFile;
        if (!plat::fileExists(path)) {
            plat::messageBox(&m_frame, kInfoFavouritesEmptyText, {}, plat::MB_OK);
            return true;
        }
        services.OpenInfoBrowser(&m_frame, kInfoFavouritesTitle, ReadInfoIndexFile(path), kInfoBrowserFavourites);
        return true;
    }
    case kCmdCommentaryPage:
        // Asked for: the pushes may show the pop-up again.
        SetCommentaryClosedByUser(false);
        if (!ShowCommentaryFavourites(kInfoCommentaryFolder))
            plat::messageBox(&m_frame, kInfoCommentaryEmpty, kInfoNoticeCaption, plat::MB_ICONWARNING);
        return true;
    default: return true;
    }
}

bool FrameCommands::OnInfoToolCommand(std::uint32_t id)
{
    if (id == kInfoToolSend) {
        GetMenuCommandServices().ShowWindow("CInfoSend", GetMainFrameWindow());
        return true;
    }
    if (id >= kCmdScrollOn && id <= kCmdMenuIndicator) {
        if (auto* quote = dynamic_cast<CViewQuote*>(m_frame.GetActivePage())) {
            if (CKtDrawObj* figure = quote->GetSubFigure()) figure->OnCommand(id, 0);
        }
        return true;
    }
    if (id != kInfoToolProfile) return true;
    plat::Menu menu;
    const std::vector<std::pair<std::string, std::string>> items = onlineProfileItems(&menu);
    if (items.empty()) return true;
    const plat::Point at = plat::getCursorPos();
    const std::uint32_t chosen =
        menu.trackPopupMenu(plat::TPM_RIGHTBUTTON | plat::TPM_RETURNCMD | plat::TPM_NONOTIFY, at.x, at.y, &m_frame);
    if (chosen < 1 || chosen > items.size()) return true;
    m_frame.InfoLinks().OpenInfoItem(items[chosen - 1].first, kInfoProfileSection, items[chosen - 1].second);
    GiveKeysToShownFrame(&m_frame);
    return true;
}

// 网上F10 is greyed while the tree lists nothing for it: its pop-up would not open.
bool FrameCommandStates::OnUpdateInfoToolCommand(plat::CmdUi& ui)
{
    if (ui.id() != kInfoToolProfile) return false;
    ui.enable(!onlineProfileItems(nullptr).empty());
    return true;
}

bool FrameCommands::OnServiceMenuCommand(std::uint32_t id)
{
    if (id == kCmdServiceMenuPlaceholder) return true;
    std::string title, section;
    const std::string link = FindTreeItemLink(kServiceTreeFile, int(id - kCmdServiceMenuPlaceholder), &title, &section, nullptr);
    if (link.empty()) {
        plat::messageBox(&m_frame, kServiceMissingText, kInfoNoticeCaption, plat::MB_ICONWARNING);
        return true;
    }
    m_frame.InfoLinks().OpenServiceItem(link, section, title);
    return true;
}

int FrameInfoLinks::OpenServiceItem(const std::string& link, const std::string& section, const std::string& title)
{
    const std::vector<std::string> f = SplitLinkFields(link);
    if (f.size() < 2) return 0;
    const int kind = ClassifyLinkKind(f[1]);
    if (kind != 0) {
        CKtChildFrame* current = GetCurrentChildFrame();
        if (!current) return 0;
        if (kind != kLinkKindText && !IsWebLinkTarget(f[0])) {
            WriteRunLog("service link refused: " + f[0]);
            return 0;
        }
        DragDataInfo info;
        info.request = kind;
        info.SetText(kind == kLinkKindText ? f[0] : ExpandLinkTarget(f[0], kind, LoginLinkFill(current->InfoLinks().ActivePageCodeText())));
        current->send(plat::registerMessage(kMsgCompileDragData), kServiceDragLink, plat::LParam(&info));
        return 1;
    }
    if (f[1] == kServiceExpressWord) {
        CKtChildFrame* current = GetCurrentChildFrame();
        CViewCutPage* page = m_frame.GetActivePage();
        if (!current || !page || !page->exists()) return 0;
        StockUserInfo* stock = page->GetCurrentStock();
        if (!stock || (stock->key.codeText() == "000001" && stock->name.empty())) return 0;
        const int viewKind = page->GetViewKind();
        if (viewKind != 4 && viewKind != 5) page->send(plat::WM_COMMAND, kCmdTechAnalysis, 0);
        CApiCompile* api = ApiCompileInstance();
        if (!api) return 0;
        if (f.size() < 3) return int(api->OpenCompile(std::intptr_t(m_frame.id()), nullptr, 0) != 0);
        if (f[2] == kServiceTechWord) {
            const std::intptr_t formula = api->FindExpression(&f[0]);
            if (formula) current->send(plat::registerMessage(kMsgCompileDragData), kServiceDragFormula, formula);
            return formula ? 1 : 0;
        }
        if (f[2] == kServiceSelectWord) return int(OpenLibraryExpress(kServiceScreeningKind, f[0].c_str()) != 0);
        return 0;
    }
    if (f[1] == kServiceInfoWord) {
        if (!plat::isSafeFileName(f[0])) return 0;
        if (ShowCommentaryFavourites(f[0])) return 1;
        plat::messageBox(&m_frame, "没有发现任何<" + title + ">数据!", kInfoNoticeCaption, plat::MB_ICONWARNING);
        return 0;
    }
    PostInfoSpecialRequest(&m_frame, section, title, kServiceTreeFile);
    return 1;
}
