#include "dialogs/accounts/AccountSkinFiles.h"

#include "common/BitmapExport.h"
#include "common/FolderBuilder.h"
#include "common/UiHelpers.h"
#include "controls/LoginPos.h"
#include "dialogs/accounts/AccountWindowPictures.h"
#include "dialogs/accounts/PromptSkinFiles.h"
#include "platform/base/Profile.h"
#include "platform/paint/Dc.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/Font.h"
#include "platform/paint/Image.h"

#include <iterator>

// The places fit the pictures of the windows as drawn by the program (the splash here: 480 by
// 300; the login window 400 by 300, the registration window 400 by 320, the reset window 400
// by 340, the exit prompt 350 by 200, the mini window 313 by 300 with 24-pixel buttons, the
// help guide pages 480 by 240). AccountWindowPictures draws the account windows' buttons at
// these places; a prompt lies beside its send area, never over it, as a text control would take
// the area's presses. The placeholders ("TEMP", "Blank") take a rectangle so the real items never
// get index 0. The prompt under the code row takes a line of its font before the next row.
const LoginPosDefault kLoginPosDefaults[] = {
    {kLoginPosSection, "Pos_HTML", "0,0,480,230"},
    {kLoginPosSection, "CLOSE", "448,8,24,24"},
    // The communication library's login page draws its own picture (login.bmp), which the
    // program does not ship: its places stay for that picture's maker to fill.
    {kLoginPosSection, "Address", ""},
    {kLoginPosSection, "User", ""},
    {kLoginPosSection, "PWD", ""},
    {kLoginPosSection, "SaveAccount", ""},
    {kLoginPosSection, "SelfBut1", ""},
    {kLoginPosSection, "SelfBut2", ""},
    {kLoginPosSection, "SelfBut3", ""},
    {kLoginPosSection, "SelfBut4", ""},
    {kLoginPosSection, "SelfBut5", ""},
    {kLoginPosSection, "Connect", ""},
    {kLoginPosSection, "LoginBut1", ""},
    {kLoginPosSection, "Setting", ""},
    {kLoginPosSection, "LoginBut2", ""},
    {kLoginPosSection, "LoginBut3", ""},
    {kLoginPosSection, "LoginBut4", ""},
    {kLoginPosSection, "LoginBut5", ""},
    {"UserLoginPostionSetting", "User", "120,110,200,24"},
    {"UserLoginPostionSetting", "PWD", "120,145,200,24"},
    {"UserLoginPostionSetting", "AutoLogin", "120,180,112,18"},
    {"UserLoginPostionSetting", "SaveAccount", "240,180,80,18"},
    {"UserLoginPostionSetting", "CLOSE", "368,8,24,24"},
    {"UserLoginPostionSetting", "Register", "325,110,60,24"},
    {"UserLoginPostionSetting", "ResetPwd", "325,145,60,24"},
    {"UserLoginPostionSetting", "TOUR", "120,240,95,32"},
    {"UserLoginPostionSetting", "OK", "225,240,95,32"},
    {"UserLoginPostionSetting", "Pos_HTML", "0,0,400,96"},
    {"REGISTERSeting", "Phone", "120,80,200,24"},
    {"REGISTERSeting", "PhoneCode", "120,120,110,24"},
    {"REGISTERSeting", "Pwd", "120,172,200,24"},
    {"REGISTERSeting", "Cancel", "225,260,95,32"},
    {"REGISTERSeting", "SendCode", "240,120,80,24"},
    {"REGISTERSeting", "OK", "120,260,95,32"},
    {"REGISTERSeting", "Notice", "60,208,280,20"},
    {"REGISTERSeting", "Timer", "120,146,200,20"},
    {"ForGetPwd", "Phone", "120,70,200,24"},
    {"ForGetPwd", "PhoneCode", "120,110,110,24"},
    {"ForGetPwd", "Pwd", "120,162,200,24"},
    {"ForGetPwd", "Pwd1", "120,198,200,24"},
    {"ForGetPwd", "Timer", "120,136,200,20"},
    {"ForGetPwd", "Notice", "60,234,280,20"},
    {"ForGetPwd", "OK", "120,280,95,32"},
    {"ForGetPwd", "Cancel", "225,280,95,32"},
    {"ForGetPwd", "SendCode", "240,110,80,24"},
    {"CLOSESeting", "TEMP", "0,0,1,1"},
    {"CLOSESeting", "OK", "70,150,90,30"},
    {"CLOSESeting", "Cancel", "190,150,90,30"},
    {"CLOSESeting", "Pos_HTML", "10,40,330,100"},
    {"MiniSetting", "Blank", "0,0,1,1"},
    {"MiniSetting", "CLOSE", "288,1,24,24"},
    {"MiniSetting", "MINI", "264,1,24,24"},
    {"MiniSetting", "MAX", "240,1,24,24,1,,打开主窗口"},
    {"CDlgTransparent_Multi_Report", "Pos_Ok", "300,200,80,28"},
    {"CDlgTransparent_Multi_Report", "Pos_Cancel", "390,200,80,28"},
    {"CDlgTransparent_Multi_QuickInfo", "Pos_Ok", "300,200,80,28"},
    {"CDlgTransparent_Multi_QuickInfo", "Pos_Cancel", "390,200,80,28"},
    {"CDlgTransparent_Multi_Tech", "Pos_Ok", "300,200,80,28"},
    {"CDlgTransparent_Multi_Tech", "Pos_Cancel", "390,200,80,28"},
    {"CDlgTransparent_Suspend", "Pos_Ok", "300,200,80,28"},
    {"CDlgTransparent_Suspend", "Pos_Cancel", "390,200,80,28"},
    {"CDlgTransparent_Report", "Pos_Ok", "300,200,80,28"},
    {"CDlgTransparent_Report", "Pos_Cancel", "390,200,80,28"},
    {"CDlgTransparent_Trent", "Pos_Ok", "300,200,80,28"},
    {"CDlgTransparent_Trent", "Pos_Cancel", "390,200,80,28"},
    {"CDlgTransparent_Tech", "Pos_Ok", "300,200,80,28"},
    {"CDlgTransparent_Tech", "Pos_Cancel", "390,200,80,28"},
};
const std::size_t kLoginPosDefaultCount = std::size(kLoginPosDefaults);

namespace accountskin_detail {

// The close area of the splash picture, as its default entry places it.
constexpr plat::Rect kSplashClose{448, 8, 472, 32};

plat::Image DrawSplash(bool down)
{
    plat::Bitmap bitmap(kSplashWidth, kSplashHeight);
    plat::Dc dc;
    dc.selectBitmap(bitmap);
    const plat::Rect all{0, 0, kSplashWidth, kSplashHeight};
    dc.gradientFillRect(all, plat::rgb(22, 44, 92), plat::rgb(8, 16, 36), true);
    dc.fillSolidRect(plat::Rect{0, kSplashHeight - 70, kSplashWidth, kSplashHeight}, plat::rgb(10, 22, 48));
    dc.setBkMode(plat::TRANSPARENT);
    if (auto title = CreateFontObject("微软雅黑", 44, kFontBold)) {
        plat::FontSelect font(dc, title.get());
        dc.setTextColor(plat::rgb(236, 242, 255));
        plat::Rect r{0, 70, kSplashWidth, 140};
        dc.drawText("Orvex", r, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
    }
    if (auto line = CreateFontObject("微软雅黑", 18, 0)) {
        plat::FontSelect font(dc, line.get());
        dc.setTextColor(plat::rgb(150, 176, 224));
        plat::Rect r{0, 140, kSplashWidth, 176};
        dc.drawText("行情分析终端", r, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
    }
    const plat::Color cross = down ? plat::rgb(255, 255, 255) : plat::rgb(150, 176, 224);
    if (down)
        dc.fillSolidRect(kSplashClose, plat::rgb(200, 60, 60));
    plat::PenSelect pen(dc, plat::Pen(plat::PS_SOLID, 2, cross));
    dc.moveTo(kSplashClose.left + 7, kSplashClose.top + 7);
    dc.lineTo(kSplashClose.right - 7, kSplashClose.bottom - 7);
    dc.moveTo(kSplashClose.right - 7, kSplashClose.top + 7);
    dc.lineTo(kSplashClose.left + 7, kSplashClose.bottom - 7);
    return plat::Image(bitmap);
}

}  // namespace accountskin_detail

int WriteLoginPosDefaults()
{
    const std::string file = GetLoginPosPath();
    // One rewrite for all the missing entries, not one each (a first start adds them all).
    plat::profile::Document doc;
    if (!doc.load(file))
        return 0;
    int written = 0;
    for (const LoginPosDefault& entry : kLoginPosDefaults) {
        if (plat::profile::hasKey(entry.section, entry.key, file))
            continue;
        if (doc.writeString(entry.section, std::string_view(entry.key), std::string_view(entry.value)))
            ++written;
    }
    return doc.save() ? written : 0;
}

namespace {

int EnsureSplashPictures()
{
    using namespace accountskin_detail;
    const std::string folder = GetUserDataPath(kFolderSetting);
    int written = 0;
    if (SaveImageIfMissing(folder + kSplashImage, [] { return DrawSplash(false); }))
        ++written;
    if (SaveImageIfMissing(folder + kSplashDownImage, [] { return DrawSplash(true); }))
        ++written;
    return written;
}

}  // namespace

int EnsureAccountSkinFiles()
{
    const int written = EnsureSplashPictures() + EnsurePromptSkinFiles();
    return written + EnsureAccountWindowPictures() + WriteLoginPosDefaults();
}

namespace {

bool g_skinFilesWaiting = false;

}  // namespace

int EnsureStartSkinFiles()
{
    const int written = EnsureSplashPictures() + EnsureFloatPictures();
    g_skinFilesWaiting = true;
    return written + WriteLoginPosDefaults();
}

int DrawWaitingSkinFiles()
{
    if (!g_skinFilesWaiting)
        return 0;
    g_skinFilesWaiting = false;
    return EnsurePromptSkinFiles() + EnsureAccountWindowPictures();
}
