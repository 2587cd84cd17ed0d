// Acting on one link value of the info menus: web links to the info view or the browser, text
// items, programs below the program folder and the order programs.
#include "frame/KtChildFrame.h"

#include "app/ChildFrames.h"
#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/settings/IniFile.h"
#include "frame/commands/ToolCommands.h"
#include "platform/base/File.h"
#include "platform/controls/Menu.h"
#include "platform/controls/MessageBox.h"
#include "common/bindings/ExternalProgram.h"
#include "formula/data/DragDataInfo.h"
#include "frame/ExternalLaunch.h"
#include "frame/commands/MenuCommandServices.h"
#include "frame/info/InfoLinks.h"
#include "frame/session/DataRequest.h"
#include "data/instruments/StockUserInfo.h"
#include "platform/base/Path.h"
#include "platform/ui/Messages.h"
#include "view/ViewCutPage.h"

#include <string>
#include <vector>

namespace {

constexpr plat::WParam kInfoDragLink = 0x100B;
constexpr const char* kInfoExeWord = "EXE";
constexpr const char* kInfoExternWord = "Extern";
constexpr const char* kInfoNoProgram = "无";

// The folder of a resolved program (with its trailing "/").
std::string infoProgramFolder(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A running copy of that very file is brought forward (33); else it starts with the arguments.
int launchInfoProgram(const std::string& link, const std::string& parameters)
{
    const std::string path = ResolveProgramLink(link);
    if (path.empty()) {
        WriteRunLog("program link refused: " + link);
        return 0;
    }
    if (const std::uint32_t running = CExternalProgram::FindProcessByPath(path, true)) {
        if (CExternalProgram::ActivateWindowByTitleEx(running)) return kLaunchAlreadyRunning;
    }
    return CExternalProgram::Launch(path, parameters, infoProgramFolder(path)) > 0 ? kLaunchStarted : 0;
}

std::string infoCodeText(CKtChildFrame* frame)
{
    CViewCutPage* page = frame ? frame->GetActivePage() : nullptr;
    StockUserInfo* stock = page ? page->GetCurrentStock() : nullptr;
    return stock ? stock->key.codeText() : std::string();
}

} // namespace

int CKtChildFrame::OpenInfoItem(const std::string& link, const std::string& section, const std::string& title)
{
    CKtChildFrame* current = GetCurrentChildFrame();
    if (!current) return 0;
    const std::vector<std::string> f = SplitLinkFields(link);
    if (f.size() < 2) return 0;
    if (f[1] == kInfoExeWord) return launchInfoProgram(f[0], {});
    if (f[1] == kInfoExternWord) {
        // The drive of the original's form is dropped: the path is taken below the program folder.
        std::string path = f[0];
        if (path.size() > 1 && path[1] == ':') path.erase(0, 2);
        while (!path.empty() && (path[0] == '\\' || path[0] == '/')) path.erase(0, 1);
        return launchInfoProgram(path, {});
    }
    const int kind = LinkKindNumber(f[1]);
    if (kind == kLinkKindOrderProgram) {
        const std::string path = f.size() > 2 ? f[2] : std::string();
        if (f[0].empty() || path.empty() || f[0] == kInfoNoProgram || path == kInfoNoProgram) return 0;
        return launchInfoProgram(path, f.size() > 3 ? f[3] : std::string());
    }
    DragDataInfo info;
    info.request = kind;
    if (kind == kLinkKindText) {
        info.SetText(f[0]);
        current->send(plat::registerMessage(kCompileDragDataMessage), kInfoDragLink, plat::LParam(&info));
        return 1;
    }
    if (kind == 0) return 0;
    if (!IsWebLinkTarget(f[0])) {
        WriteRunLog("info link refused: " + f[0]);
        return 0;
    }
    const LinkFill fill{GetLoginUserName(), GetLoginPassword(), infoCodeText(current), InfoPasswordHosts()};
    const std::string target = ExpandLinkTarget(f[0], kind, fill);
    if (kind == kLinkKindBrowser) return GetMenuCommandServices().OpenUrl(target) ? 1 : 0;
    info.SetText(target);
    current->send(plat::registerMessage(kCompileDragDataMessage), kInfoDragLink, plat::LParam(&info));
    return 1;
}

namespace {

constexpr std::int32_t kInfoFixedFirst = -76;
constexpr std::int32_t kInfoFixedLast = -71;
constexpr const char* kInfoFixedKeys[] = {"上证信息", "深证信息", "券商信息1", "券商信息2", "财经信息", "紧急公告"};
constexpr std::int32_t kInfoItemsTreeBase = 28514;
constexpr std::int32_t kInfoItemsTreeLast = 28690;
constexpr std::int32_t kInfoLinkFirst = 28575;
constexpr std::int32_t kInfoLinkLast = 28578;
constexpr std::int32_t kInfoOrderFirst = 28581;
constexpr std::int32_t kInfoOrderLast = 28584;
constexpr std::int32_t kInfoSettings = 28585;
constexpr std::int32_t kInfoSingleUrl = 28586;
constexpr std::int32_t kInfoSingleUrl2 = 28579;
constexpr std::int32_t kInfoFavourites = 28510;
constexpr int kInfoSettingsStartPage = 10020;
constexpr const char* kInfoProfile = "Brannock.ini";
constexpr const char* kInfoLinkSection = "外部超连接设置";
constexpr const char* kInfoOrderSection = "外部委托设置";
constexpr const char* kInfoSingleSection = "单独菜单项连接";
constexpr const char* kInfoItemsTreeFile = "InfoTree.ini";
constexpr const char* kInfoMissingText = "无此信息!";
constexpr const char* kInfoMissingCaption = "提示";
constexpr const char* kInfoFavouritesEmpty = "资讯收藏夹是空的,不能打开。";

} // namespace

bool CKtChildFrame::OnInfoMenuCommand(std::uint32_t command)
{
    const auto id = static_cast<std::int32_t>(command);
    if (id == kInfoFavourites) {
        const std::string path = plat::programDir() + "InfoData/Favorites/最近收藏.fav";
        if (!plat::fileExists(path)) plat::messageBox(this, kInfoFavouritesEmpty, {}, plat::MB_OK);
        return true;
    }
    const bool fixed = id >= kInfoFixedFirst && id <= kInfoFixedLast;
    if (id < 0 && !fixed) return true;
    if (!fixed && (id < kInfoItemsTreeBase || id > kInfoItemsTreeLast)) return true;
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
        link = FindTreeItemLink(kInfoItemsTreeFile, fixed ? 0 : id - kInfoItemsTreeBase, &title, &section, key);
    }
    if (link.empty()) {
        if (fixed) plat::messageBox(this, kInfoMissingText, kInfoMissingCaption, plat::MB_ICONWARNING);
        return true;
    }
    OpenInfoItem(link, section, title);
    return true;
}

bool CKtChildFrame::OnUpdateInfoMenu(plat::CmdUi& ui)
{
    constexpr std::uint32_t kInfoProviderChoice = 28502;
    if (ui.id() != kInfoProviderChoice) return false;
    std::vector<std::string> providers;
    IniGetKeyNames(nullptr, providers, GetUserDataPath(kFolderSetting) + "infopath.ini");
    ui.enable(providers.size() > 1);
    return true;
}

// No right carries a user function level here, so a service pop-up only offers the login hint.
bool CKtChildFrame::OnUpdateServiceMenu(plat::CmdUi& ui)
{
    constexpr std::uint32_t kServiceMenuPlaceholder = 41122;
    constexpr const char* kServiceLoginHint = "请登陆!用户功能限制";
    plat::Menu* menu = ui.menu();
    if (!menu) return false;
    menu->clear();
    menu->appendMenu(plat::MF_STRING, kServiceMenuPlaceholder, kServiceLoginHint);
    ui.setIndexLimit(menu->getMenuItemCount());
    return true;
}
