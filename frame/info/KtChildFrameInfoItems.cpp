// Acting on one link value of the info menus: web links to the info view or the browser, text
// items, programs below the program folder and the order programs.
#include "frame/KtChildFrame.h"

#include "app/ChildFrames.h"
#include "common/RunLog.h"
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
