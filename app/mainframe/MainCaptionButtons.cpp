// The caption buttons of the main frame's title bar: loading from the profile, layout, drawing,
// hit-testing, the click actions and the launch of a button.
#include "app/mainframe/MainFrame.h"

#include "frame/ChildFrames.h"
#include "app/KtControlApp.h"
#include "app/mainframe/FrameHelpers.h"
#include "app/resources/AppResources.h"
#include "common/DrawHelpers.h"
#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "common/TextUtils.h"
#include "common/bindings/ExternalProgram.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "controls/ExtBarMdiRightButton.h"
#include "controls/SkinBitmaps.h"
#include "dialogs/DlgMini.h"
#include "common/bindings/ExternalLaunch.h"
#include "frame/KtChildFrame.h"
#include "platform/base/Path.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/system/Process.h"
#include "platform/ui/Desktop.h"

#include <cstdlib>

namespace {

constexpr const char* kCaptionButtonSection = "标题按钮";
constexpr int kCaptionButtonParts = 5;
constexpr int kCaptionButtonGap = 3;
// Skins of the button images: the dark colour template's and the others'.
constexpr int kButtonSkinDark = 5;
constexpr int kButtonSkinNormal = 3;
// The skin menu's flags and the form of the arguments a started program receives.
constexpr std::uint32_t kSkinMenuFlags = 2177;

std::string captionProfile()
{
    if (CKtControlApp* app = GetKtControlApp()) return app->GetProfileFile();
    return CPublicData::MainProfilePath();
}

int captionButtonSkin()
{
    std::string colour, font, hotKey;
    if (CPublicData* data = GetPublicData()) data->GetStyleTemplates(colour, font, hotKey);
    return colour == kDarkColourTemplate ? kButtonSkinDark : kButtonSkinNormal;
}

bool loadButtonImage(plat::Bitmap& bitmap, const SRightTopButtonInfo& button)
{
    const std::string path = GetSkinImagePath(button.ImageName(), captionButtonSkin());
    return LoadBmpFile(bitmap, path, nullptr) != 0 && !bitmap.isNull();
}

// Web addresses go to the desktop's opener; documents have no associations here.
void openCaptionTarget(const std::string& target)
{
    if (target.empty()) return;
    if (plat::openUrl(target)) return;
    WriteRunLog("标题按钮: 不打开 \"" + target + "\" (只打开 http/https 地址)");
}

// A program of the program folder; a name that is no plain file name starts nothing.
std::string captionProgramPath(const std::string& target)
{
    if (!plat::isSafeFileName(target)) {
        WriteRunLog("标题按钮: 程序名 \"" + target + "\" 不可用");
        return {};
    }
    return GetProgramDir() + target;
}

} // namespace

void CMainFrame::LoadCaptionButtons()
{
    const std::string profile = captionProfile();
    std::vector<std::string> keys;
    IniGetKeyNames(kCaptionButtonSection, keys, profile);
    for (const std::string& key : keys) {
        std::string value;
        IniGetString(kCaptionButtonSection, key, value, profile, "");
        if (value.empty()) continue;
        std::vector<std::string> parts;
        if (SplitStringToArray(value, ";", parts) < kCaptionButtonParts) continue;
        SRightTopButtonInfo button;
        button.strImage = parts[0];
        if (!parts[1].empty()) button.bHot = std::atoi(parts[1].c_str());
        if (!parts[2].empty()) button.nAction = std::atoi(parts[2].c_str());
        button.strTarget = parts[3];
        button.strTip = parts[4];
        m_arrCaptionButtons.push_back(button);
    }
}

bool CMainFrame::LayoutCaptionButtons(plat::Dc* dc, plat::Rect area)
{
    for (SRightTopButtonInfo& button : m_arrCaptionButtons) {
        plat::Bitmap image;
        const int width = loadButtonImage(image, button) ? image.width() : 0;
        button.rcButton = plat::Rect{area.right - width, area.top, area.right, area.bottom};
        area.right = button.rcButton.left - kCaptionButtonGap;
    }
    DrawCaptionButtons(dc);
    return true;
}

void CMainFrame::DrawCaptionButtons(plat::Dc* dc)
{
    if (!dc || !exists()) return;
    const plat::Font old = dc->selectFont(plat::Font());
    plat::Dc memory;
    for (const SRightTopButtonInfo& button : m_arrCaptionButtons) {
        plat::Bitmap image;
        if (!loadButtonImage(image, button)) continue;
        const plat::Bitmap previous = memory.selectBitmap(image);
        const plat::Rect& r = button.rcButton;
        dc->stretchBlt(r.left, r.top, r.width(), r.height(), memory, 0, 0, image.width(),
                       image.height(), plat::SRCCOPY);
        memory.selectBitmap(previous);
    }
    dc->selectFont(old);
}

int CMainFrame::HitTestCaptionButton(int x, int y) const
{
    for (std::size_t i = 0; i < m_arrCaptionButtons.size(); ++i)
        if (m_arrCaptionButtons[i].rcButton.contains(plat::Point{x, y})) return int(i);
    return -1;
}

bool CMainFrame::OnCaptionButtonClick(int x, int y, int act)
{
    const int hit = HitTestCaptionButton(x, y);
    if (hit < 0) return false;
    if (act == 0) return true;
    const SRightTopButtonInfo button = m_arrCaptionButtons[std::size_t(hit)];
    switch (button.nAction) {
    case kCaptionActionOpen:
        openCaptionTarget(button.strTarget);
        break;
    case kCaptionActionStartProgram: {
        const std::string path = captionProgramPath(button.strTarget);
        if (path.empty()) break;
        // " /%d /%d /%d /Class:Quote%d": the main window, 1, 1 and this process; the window id
        // and the process id name the window for the program's messages back.
        const std::string arguments = "/" + std::to_string(id()) + " /1 /1 /Class:Quote" +
                                      std::to_string(plat::currentProcessId());
        if (CExternalProgram::Launch(path, arguments, "") < 0)
            WriteRunLog("标题按钮: 启动 \"" + path + "\" 失败");
        break;
    }
    case kCaptionActionSkinMenu: {
        auto menu = plat::resources::menu(IDR_SKIN_MENU);
        CKtChildFrame* child = GetCurrentChildFrame(nullptr);
        plat::Menu* popup = menu ? menu->getSubMenu(0) : nullptr;
        if (!popup || !child) break;
        const plat::Point at = clientToScreen(plat::Point{button.rcButton.left, button.rcButton.bottom});
        const std::uint32_t chosen = TrackPopupMenuEx(child, popup, at.x, at.y, kSkinMenuFlags);
        if (chosen) child->post(plat::WM_COMMAND, plat::makeWParam(chosen, 0), 0);
        break;
    }
    case kCaptionActionMiniWindow:
        if (CDlgMini* mini = EnsureMiniDialog(id())) {
            mini->m_bStayShown = true;
            mini->ShowCentred();
        }
        break;
    default:
        break;
    }
    return true;
}

void CMainFrame::RedrawCaption(bool flag, const std::string& /*text*/)
{
    if (flag) invalidateMenuBar();
}

void SRightTopButtonInfo::Launch() const
{
    switch (nLaunchKind) {
    case kLaunchOpen:
        openCaptionTarget(strTarget);
        return;
    case kLaunchCommand:
        if (CMainFrame* main = GetMainFrame())
            main->post(plat::WM_COMMAND, plat::makeWParam(std::uint32_t(nAction), 0), 0);
        return;
    default:
        break;
    }
    const std::string path = captionProgramPath(strTarget);
    if (path.empty()) return;
    // An outside program that runs already is brought forward instead.
    const bool started = nLaunchKind == kLaunchExternal ? LaunchExternal(path, "", "") != 0
                                                         : CExternalProgram::Launch(path, "", "") > 0;
    if (!started) WriteRunLog("标题按钮: 启动 \"" + path + "\" 失败");
}
