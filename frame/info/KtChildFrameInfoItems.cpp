// Acting on one link value of the info menus: web links to the info view or the browser, text
// items, programs below the program folder and the order programs.
#include "frame/KtChildFrame.h"

#include "common/InfoPaths.h"
#include "frame/ChildFrames.h"
#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/settings/IniFile.h"
#include "frame/commands/ToolCommands.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "platform/base/File.h"
#include "platform/controls/Menu.h"
#include "platform/controls/MessageBox.h"
#include "common/bindings/ExternalProgram.h"
#include "formula/data/DragDataInfo.h"
#include "common/bindings/ExternalLaunch.h"
#include "frame/MainFrameHost.h"
#include "platform/frame/MdiFrame.h"
#include "frame/bars/DialogBarRegistry.h"
#include "platform/frame/ControlBar.h"

#include "host/FrameAppHost.h"
#include "common/InfoIndexFile.h"
#include "platform/base/Text.h"
#include "chart/objects/KtRequest.h"
#include "frame/commands/MenuCommandServices.h"
#include "info/web/LoginCredentials.h"
#include "info/InfoTreePage.h"
#include "info/web/InfoLinks.h"
#include "frame/session/DataRequest.h"
#include "info/ViewInfo.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/base/Path.h"
#include "platform/ui/Messages.h"
#include "view/ViewCutPage.h"

#include <string>
#include <vector>

namespace {

constexpr plat::WParam kInfoDragLink = 0x100B;
constexpr plat::WParam kInfoDragLinkNoBar = 0x1015;
constexpr const char* kInfoExeWord = "EXE";
constexpr const char* kInfoExternWord = "Extern";
constexpr const char* kInfoNoProgram = "无";
constexpr const char* kInfoStockProfileSection = "网上个股资料";
constexpr int kInfoSpecialRequest = 0x0502;
constexpr const char* kInfoSpecialPathKey = "%s特色资讯路径";

// The folder of a resolved program (with its trailing "/").
std::string infoProgramFolder(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool isPluginLink(const std::string& link) { return plat::equalsNoCase(plat::extensionOf(link), ".dll"); }

// A program below the program folder (a running copy of that file comes forward, 33), or a
// plug-in library by its bare name; the program's own folder is its working folder.
int launchInfoProgram(const std::string& link, const std::string& parameters, const std::string& number)
{
    if (isPluginLink(link)) return LaunchExternal(link, parameters, {}, number);
    const std::string path = ResolveProgramLink(link);
    if (path.empty()) {
        WriteRunLog("program link refused: " + link);
        return 0;
    }
    return LaunchExternal(path, parameters, infoProgramFolder(path), number);
}

} // namespace

std::string FrameInfoLinks::ActivePageCodeText()
{
    CViewCutPage* page = m_frame.GetActivePage();
    StockUserInfo* stock = page ? page->GetCurrentStock() : nullptr;
    return stock ? stock->key.codeText() : std::string();
}

void PostInfoSpecialRequest(CKtChildFrame* target, const std::string& section, const std::string& title,
                            const std::string& file)
{
    if (!target) return;
    const std::uint8_t serial = NextRequestSerial(1);
    auto request = LoadLocalInfoData(nullptr, serial, kInfoSpecialRequest, kInfoSpecialPathKey, 0, nullptr, section,
                                     title, file);
    if (!request || request->empty()) return;
    KeepInfoListSerial(serial);
    target->PostRequest(request->data(), int(request->size()), 1, 0);
}

int FrameInfoLinks::OpenInfoItem(const std::string& link, const std::string& section, const std::string& title)
{
    CKtChildFrame* current = GetCurrentChildFrame();
    if (!current) return 0;
    const std::vector<std::string> f = SplitLinkFields(link);
    int result = 0;
    if (f.size() >= 2 && f[1] == kInfoExeWord) {
        result = launchInfoProgram(f[0], {}, {});
    } else if (f.size() >= 2 && f[1] == kInfoExternWord) {
        // The drive of the original's form is dropped: the path is taken below the program folder.
        std::string path = f[0];
        if (path.size() > 1 && path[1] == ':') path.erase(0, 2);
        while (!path.empty() && (path[0] == '\\' || path[0] == '/')) path.erase(0, 1);
        result = launchInfoProgram(path, {}, {});
    } else if (f.size() >= 2 && ClassifyLinkKind(f[1]) != 0) {
        result = OpenInfoLink(current, f, section);
        // Of the link kinds only a text item goes on to ask for its section's special info.
        if (ClassifyLinkKind(f[1]) != kLinkKindText) return result;
    }
    PostInfoSpecialRequest(current, section, title, kInfoTreeFile);
    return result;
}

int FrameInfoLinks::OpenInfoLink(CKtChildFrame* current, const std::vector<std::string>& f, const std::string& section)
{
    const int kind = ClassifyLinkKind(f[1]);
    if (kind == kLinkKindOrderProgram) {
        const std::string path = f.size() > 2 ? f[2] : std::string();
        if (f[0].empty() || path.empty() || f[0] == kInfoNoProgram || path == kInfoNoProgram) return 0;
        return launchInfoProgram(path, f.size() > 3 ? f[3] : std::string(), f.size() > 4 ? f[4] : std::string());
    }
    DragDataInfo info;
    info.request = kind;
    const plat::MsgId drag = plat::registerMessage(kMsgCompileDragData);
    if (kind == kLinkKindText) {
        info.SetText(f[0]);
        current->send(drag, kInfoDragLink, plat::LParam(&info));
        return 1;
    }
    if (!IsWebLinkTarget(f[0])) {
        WriteRunLog("info link refused: " + f[0]);
        return 0;
    }
    const std::string target = ExpandLinkTarget(f[0], kind, LoginLinkFill(current->InfoLinks().ActivePageCodeText()));
    if (kind == kLinkKindBrowser) return GetMenuCommandServices().OpenUrl(target) ? 1 : 0;
    info.SetText(target);
    const plat::WParam w = kind == kLinkKindUrlNoBar ? kInfoDragLinkNoBar : kInfoDragLink;
    if (section.find(kInfoStockProfileSection) == std::string::npos) {
        current->send(drag, w, plat::LParam(&info));
        return 1;
    }
    // Stock profiles show in their own page, given the calling page's instrument.
    StockUserInfo* stock = m_frame.GetActivePage() ? m_frame.GetActivePage()->GetCurrentStock() : nullptr;
    CKtChildFrame* profile = OpenChildFrame(kViewInfo);
    CViewCutPage* page = profile ? profile->GetActivePage() : nullptr;
    if (!page) return 0;
    // The profile page is brought up with the calling page's instrument; opening a code page
    // here would take the user back to the chart.
    if (profile != &m_frame) {
        if (plat::MdiFrame* main = GetMainFrameWindow()) main->mdiActivate(profile);
        if (auto* info = dynamic_cast<CViewInfo*>(page); info && stock) info->SetCurrentCode(0x50, 0x60, stock->key);
        if (stock) page->ShowStock(stock, 1, 0, 0);
    }
    // A profile filed by code would be the share's that carries the index's code.
    if (auto* view = dynamic_cast<CViewInfo*>(page);
        view && stock && f[0].find("%s") != std::string::npos && IndexCodeCarriedByAShare(stock->key)) {
        view->ShowNoInfo();
        return 1;
    }
    page->send(drag, w, plat::LParam(&info));
    return 1;
}

namespace {

constexpr std::int32_t kInfoFixedFirst = -76;
constexpr std::int32_t kInfoFixedLast = -71;
constexpr const char* kInfoFixedKeys[] = {"上证信息", "深证信息", "券商信息1", "券商信息2", "财经信息", "紧急公告"};
constexpr int kInfoSettingsStartPage = 10020;
constexpr const char* kInfoLinkSection = "外部超连接设置";
constexpr const char* kInfoSingleSection = "单独菜单项连接";
constexpr const char* kInfoMissingText = "无此信息!";
constexpr const char* kInfoMissingCaption = "提示";

} // namespace

bool CKtChildFrame::OnInfoMenuCommand(std::uint32_t command)
{
    const auto id = static_cast<std::int32_t>(command);
    if ((id >= kInfoPageBrowser && id <= kCmdCommentaryPage) || id == kPageTypeInfo) return InfoLinks().OnInfoSecondBranch(id);
    const bool fixed = id >= kInfoFixedFirst && id <= kInfoFixedLast;
    if (id < 0 && !fixed) return true;
    if (!fixed && (id < kInfoPageUserDefBase || id > kInfoPageUserDefLast)) return true;
    std::string link, title, section;
    if (id == kInfoSettings) {
        OpenSystemSettings(this, kInfoSettingsStartPage);
        return true;
    } else if (id == kInfoSingleUrl || id == kInfoSingleUrl2) {
        link = IniGetStringDef(kInfoSingleSection, id == kInfoSingleUrl ? "Url" : "Url2", "",
                               GetUserDataPath(kFolderSetting) + kInfoProfile);
    } else if (id >= kInfoLinkFirst && id <= kInfoLinkLast) {
        section = kInfoLinkSection;
        link = FindSectionLink(kInfoProfile, id - kInfoLinkFirst, &title, section, nullptr);
    } else if (id >= kInfoOrderFirst && id <= kInfoOrderLast) {
        section = kInfoOrderSection;
        link = FindSectionLink(kInfoProfile, id - kInfoOrderFirst, &title, section, nullptr);
    } else {
        const char* key = fixed ? kInfoFixedKeys[-71 - id] : nullptr;
        link = FindTreeItemLink(kInfoTreeFile, fixed ? 0 : id - kInfoPageUserDefBase, &title, &section, key);
    }
    if (link.empty()) {
        if (fixed) plat::messageBox(this, kInfoMissingText, kInfoMissingCaption, plat::MB_ICONWARNING);
        return true;
    }
    InfoLinks().OpenInfoItem(link, section, title);
    return true;
}

bool FrameCommandStates::OnUpdateInfoMenu(plat::CmdUi& ui)
{
    switch (ui.id()) {
    case kInfoProviderChoice: {
        std::vector<std::string> providers;
        IniGetKeyNames(nullptr, providers, GetUserDataPath(kFolderSetting) + "infopath.ini");
        ui.enable(providers.size() > 1);
        return true;
    }
    case kSideBarCommand: {
        plat::MdiFrame* main = ProgramMainFrame();
        plat::ControlBar* bar = main ? MainFrameFindBar(main, kBarTypeInfoTree) : nullptr;
        ui.setCheck(bar && bar->isVisible() ? 1 : 0);
        return true;
    }
    case kInfoLinkList: return FillLinkListMenu(ui, kInfoLinkSection, std::uint32_t(kInfoLinkFirst));
    case kInfoOrderList: return FillLinkListMenu(ui, kInfoOrderSection, std::uint32_t(kInfoOrderFirst));
    default: return false;
    }
}

bool FrameCommandStates::FillLinkListMenu(plat::CmdUi& ui, const char* section, std::uint32_t firstId)
{
    plat::Menu* menu = ui.menu();
    if (!menu || ui.subMenu()) return false;
    const std::string profile = GetUserDataPath(kFolderSetting) + kInfoProfile;
    std::vector<std::string> keys;
    IniGetKeyNames(section, keys, profile);
    if (keys.empty()) return false;
    menu->deleteMenu(ui.id(), plat::MF_BYCOMMAND);
    std::uint32_t id = firstId;
    // The commands open the first four entries of each list; later ones get ids of other commands.
    for (const std::string& key : keys) {
        if (IniGetStringDef(section, key, "", profile).empty()) continue;
        menu->appendMenu(plat::MF_STRING, id++, key);
    }
    ui.setIndex(menu->getMenuItemCount() - 1);
    ui.setIndexLimit(menu->getMenuItemCount());
    return true;
}

// No right carries a user function level here, so a service pop-up only offers the login hint.
bool FrameCommandStates::OnUpdateServiceMenu(plat::CmdUi& ui)
{
    constexpr const char* kServiceLoginHint = "请登陆!用户功能限制";
    plat::Menu* menu = ui.menu();
    if (!menu) return false;
    menu->clear();
    menu->appendMenu(plat::MF_STRING, kCmdServiceMenuPlaceholder, kServiceLoginHint);
    ui.setIndexLimit(menu->getMenuItemCount());
    return true;
}
