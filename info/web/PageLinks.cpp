#include "info/web/PageLinks.h"

#include "common/settings/FilterMenuPath.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "host/PageAccess.h"
#include "host/PaneHost.h"
#include "host/TopWindows.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspaceViewKinds.h"
#include "host/FrameAppHost.h"
#include "common/RunLog.h"
#include "common/TextUtils.h"
#include "common/UrlText.h"
#include "common/blocks/BlockFiles.h"
#include "common/instruments/StockLookup.h"
#include "formula/data/DragDataInfo.h"
#include "formula/data/FormulaParamInfo.h"
#include "host/PageOpen.h"
#include "info/web/InfoLinks.h"
#include "info/web/SelfMenuManager.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/Menu.h"
#include "platform/frame/MdiFrame.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/web/Browser.h"
#include "view/TableBaseWnd.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

using formula::DragDataInfo;
using formula::FormulaParamInfo;

namespace {

constexpr int kKindIntraday = 96;
constexpr int kKindTech = 105;
constexpr int kKindReport = 130;
constexpr std::uint32_t kIntradayFlags = 0x30;
constexpr std::uint32_t kTechFlags = 6;
constexpr std::uint32_t kReportFlags = 0x8100;
constexpr std::uint32_t kReportBlockFlags = 0x8300;
constexpr int kLinkCurrentView = -1;
constexpr std::int32_t kFileLinkRequest = 1;
constexpr plat::WParam kDragLinkPosted = 0x1015;
constexpr plat::WParam kDragChartSwitch = 0x1014;
constexpr int kToolNothing = 0;
constexpr int kToolRefreshCodes = -105;
constexpr int kToolChartSwitch = -104;
constexpr int kToolMainMenu = -103;

// The child frame reads the record it was posted after the post: one record per family.
DragDataInfo g_fileLink;
DragDataInfo g_webLink;

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// Pages write "?" and "&" full width inside a link's own argument.
std::string HalfWidthQueryMarks(const std::string& text) { return ReplaceAll(ReplaceAll(text, "？", "?"), "＆", "&"); }

// A path below the program folder: plain file-name components only; "" for anything else.
std::string RelativeProgramPath(const std::string& path)
{
    std::string out;
    std::string piece;
    auto take = [&]() {
        if (!plat::isSafeFileName(piece)) return false;
        out += (out.empty() ? "" : "/") + piece;
        piece.clear();
        return true;
    };
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!take()) return {};
            continue;
        }
        piece += c;
    }
    if (!take()) return {};
    return out;
}

void ShowRecord(PageAccess& page, const FormulaParamInfo& record)
{
    page.PagePane()->CreateViewObjects(&record, 1, 1, 0, 0);
    page.PagePane()->RecalcPageLayout(plat::Rect{}, -1);
    page.PageWindow()->invalidate(true);
}

int OpenChart(const std::vector<std::string>& parts, bool intraday)
{
    FormulaParamInfo record;
    record.first = intraday ? kKindIntraday : kKindTech;
    record.second = parts.size() >= 5 ? std::uint32_t(std::atoi(parts[4].c_str())) & 0xFFFF
                                      : (intraday ? kIntradayFlags : kTechFlags);
    const std::string code = parts[2].substr(0, 6);
    std::memcpy(record.code, code.data(), code.size());
    if (parts.size() >= 4) record.market = std::uint16_t(std::strtoul(parts[3].c_str(), nullptr, 16));
    PageAccess* page = GetWorkspaceViewKinds().OpenViewKindPage(kLinkCurrentView);
    if (!page) return 0;
    ShowRecord(*page, record);
    return 1;
}

int OpenReport(const std::vector<std::string>& parts)
{
    PageAccess* page = GetWorkspaceViewKinds().OpenViewKindPage(kViewReport);
    if (!page) return 0;
    FormulaParamInfo record;
    record.first = kKindReport;
    record.second = kReportFlags;
    if (parts.size() >= 3) record.market = std::uint16_t(std::strtoul(parts[2].c_str(), nullptr, 16));
    if (parts.size() >= 4 && !parts[3].empty()) {
        record.SetName(parts[3]);
        record.second = kReportBlockFlags;
    }
    auto* table = dynamic_cast<CTableBaseWnd*>(page->GetLinkedObject());
    if (table) {
        page->PagePane()->SetCurrentCode(&record);
        table->ShowMarket(record, 0, 1);
    } else {
        page->PagePane()->CreateViewObjects(&record, 1, 1, 0, 0);
        table = dynamic_cast<CTableBaseWnd*>(page->GetLinkedObject());
        if (table) table->ShowMarket(record, 0, 1);
    }
    if (table && parts.size() >= 5) table->LoadTabs(&record, 1, parts[4], nullptr, nullptr);
    page->PagePane()->RecalcPageLayout(plat::Rect{}, -1);
    page->PageWindow()->invalidate(true);
    return 1;
}

void PostLink(DragDataInfo& record)
{
    WorkspacePostToFrame(plat::registerMessage(kMsgCompileDragData), kDragLinkPosted, plat::LParam(&record));
}

int PostFileLink(const std::string& argument)
{
    // Only a file below the program folder is handed on.
    const std::string relative = RelativeProgramPath(HalfWidthQueryMarks(argument));
    if (relative.empty()) {
        WriteRunLog("页面链接的文件不在程序目录内: " + argument);
        return 1;
    }
    g_fileLink.SetText(plat::withSlash(plat::programDir()) + relative);
    g_fileLink.request = kFileLinkRequest;
    PostLink(g_fileLink);
    return 1;
}

int PostWebLink(int kind, const std::string& argument)
{
    g_webLink.SetText("http://" + ReplaceAll(HalfWidthQueryMarks(argument), "|", "/"));
    g_webLink.request = kind;
    PostLink(g_webLink);
    return 1;
}

int MainMenuPopup(CSelfMenuManager* menuManager, const std::vector<std::string>& parts, plat::MdiFrame& main)
{
    const int m = parts.size() >= 4 ? std::atoi(parts[3].c_str()) : 0;
    const plat::Menu* bar = main.menu();
    plat::Menu* sub = bar ? bar->getSubMenu(m) : nullptr;
    if (!sub) return 1;
    const plat::Rect mainRect = main.windowRect();
    const plat::Point cursor = plat::getCursorPos();
    const int x = parts.size() >= 5 ? mainRect.left + std::atoi(parts[4].c_str()) : cursor.x;
    const int y = parts.size() >= 6 ? mainRect.top + std::atoi(parts[5].c_str()) : cursor.y;
    if (menuManager) {
        menuManager->ShowMenu(std::to_string(m), sub, x, y, kPageMenuFlags);
        return 1;
    }
    UpdateFrameMenu(sub);
    TrackPageMenu(sub, x, y, kPageMenuFlags);
    return 1;
}

int ToolBarCommand(CSelfMenuManager* menuManager, const std::vector<std::string>& parts)
{
    plat::MdiFrame* main = GetMainFrameWindow();
    if (!main || !main->exists()) return 0;
    const int n = std::atoi(parts[2].c_str());
    switch (n) {
    case kToolNothing: return 0;
    case kToolRefreshCodes: WorkspaceRefreshCodeLists(); return 1;
    case kToolChartSwitch: {
        if (parts.size() < 4) return 1;
        DragDataInfo record;
        record.SetText(parts[3]);
        record.request = std::int32_t(kDragChartSwitch);
        WorkspaceDropOnFrame(kDragChartSwitch, record);
        return 1;
    }
    case kToolMainMenu: return MainMenuPopup(menuManager, parts, *main);
    default: break;
    }
    if (n == kSideBarCommand && parts.size() >= 4) {
        ShowMainInfoTreePage(std::atoi(parts[3].c_str()));
        return 1;
    }
    if (n > 0) {
        main->send(plat::WM_COMMAND, plat::WParam(n), 0);
        return 1;
    }
    return 0;
}

bool IsTrustedOnlyVerb(const std::string& verb)
{
    return plat::equalsNoCase(verb, "addselfStock") || plat::equalsNoCase(verb, "page")
        || plat::equalsNoCase(verb, "file") || verb == "工具条";
}

} // namespace

bool IsTrustedPage(const std::string& pageUrl)
{
    if (plat::Browser::isResourceUrl(pageUrl)) return true;
    const std::string path = LocalPathOfFileUrl(pageUrl);
    if (!path.empty()) {
        const std::string folder = plat::withSlash(plat::programDir());
        if (path.compare(0, folder.size(), folder) != 0) return false;
        return !RelativeProgramPath(path.substr(folder.size())).empty();
    }
    const std::string origin = GetUrlOrigin(pageUrl);
    if (origin.empty()) return false;
    const std::string listed = plat::profile::readString(kTrustedPageSection, kTrustedPageKey, "", GetFilterMenuCfgPath());
    std::vector<std::string> origins;
    SplitStringToArray(listed, ",", origins);
    for (const std::string& o : origins) {
        const std::string_view trimmed = plat::trimWhite(o);
        if (!trimmed.empty() && plat::toLowerAscii(trimmed) == origin) return true;
    }
    return false;
}

void LogRefusedPageCommand(const std::string& word, const std::string& address)
{
    static std::set<std::string> logged;
    if (!logged.insert(plat::toLowerAscii(word)).second) return;
    WriteRunLog("页面命令被拒绝(页面不可信): " + word + " " + address);
}

int HandlePageLink(CSelfMenuManager* menuManager, const std::string& address, std::uint32_t, bool* cancel,
                   bool trustedPage)
{
    if (!WorkspaceHasFrame()) return 0;
    std::vector<std::string> parts;
    if (SplitStringToArray(address, "&", parts) < 3) return 0;
    if (cancel) *cancel = true;
    const std::string& verb = parts[1];
    if (!trustedPage && IsTrustedOnlyVerb(verb)) {
        LogRefusedPageCommand(verb, address);
        return 1;
    }
    if (plat::equalsNoCase(verb, "Fenshi")) return OpenChart(parts, true);
    if (plat::equalsNoCase(verb, "Tech")) return OpenChart(parts, false);
    if (plat::equalsNoCase(verb, "addselfStock")) {
        if (StockUserInfo* stock = FindStockByCode(parts[2], 0))
            UpdateBlockFile(kFavouriteBlock, kBlockAdd, {stock}, {}, 0);
        return 1;
    }
    if (plat::equalsNoCase(verb, "report")) return OpenReport(parts);
    if (plat::equalsNoCase(verb, "page")) {
        OpenPageByName(parts[2]);
        return 1;
    }
    if (plat::equalsNoCase(verb, "file")) return PostFileLink(parts[2]);
    if (const int kind = ClassifyLinkKind(verb); kind >= 1 && kind <= 6) return PostWebLink(kind, parts[2]);
    if (verb == "工具条") return ToolBarCommand(menuManager, parts);
    return 0;
}

const DragDataInfo& GetLastFileLinkRecord() { return g_fileLink; }
const DragDataInfo& GetLastWebLinkRecord() { return g_webLink; }
