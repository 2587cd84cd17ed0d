#include "dialogs/accounts/AccountWindowPictures.h"

#include "common/BitmapExport.h"
#include "common/FolderBuilder.h"
#include "common/UiHelpers.h"
#include "controls/SkinBitmaps.h"
#include "dialogs/accounts/AccountSkinFiles.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Dc.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/Font.h"
#include "platform/paint/Image.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace accountpictures_detail {

struct Label {
    const char* text;
    const char* key;  // the entry whose row the label stands before
};
struct Button {
    const char* text;
    const char* key;
};
struct WindowPicture {
    const char* section;
    const char* title;
    int width, height;
    std::vector<Label> labels;
    std::vector<Button> buttons;
};

// The rectangle of a default entry ("x,y,width,height"); empty when the table has none.
plat::Rect DefaultRect(const char* section, const char* key)
{
    for (std::size_t i = 0; i < kLoginPosDefaultCount; ++i) {
        const LoginPosDefault& d = kLoginPosDefaults[i];
        if (std::strcmp(d.section, section) != 0 || std::strcmp(d.key, key) != 0)
            continue;
        int v[4] = {};
        const char* p = d.value;
        for (int& n : v) {
            n = std::atoi(p);
            p = std::strchr(p, ',');
            if (!p)
                break;
            ++p;
        }
        return plat::Rect{v[0], v[1], v[0] + v[2], v[1] + v[3]};
    }
    return {};
}

void DrawText(plat::Dc& dc, const std::string& text, plat::Rect r, unsigned format)
{
    dc.drawText(text, r, format | plat::DT_VCENTER | plat::DT_SINGLELINE);
}

plat::Image Draw(const WindowPicture& w, bool hot)
{
    plat::Bitmap bitmap(w.width, w.height);
    plat::Dc dc;
    dc.selectBitmap(bitmap);
    const plat::Rect all{0, 0, w.width, w.height};
    dc.fillSolidRect(all, plat::rgb(255, 255, 255));
    dc.gradientFillRect(plat::Rect{0, 0, w.width, 40}, plat::rgb(22, 44, 92), plat::rgb(40, 76, 150), true);
    dc.setBkMode(plat::TRANSPARENT);
    if (auto font = CreateFontObject("微软雅黑", 18, kFontBold)) {
        plat::FontSelect select(dc, font.get());
        dc.setTextColor(plat::rgb(255, 255, 255));
        DrawText(dc, w.title, plat::Rect{14, 0, w.width, 40}, plat::DT_LEFT);
    }
    auto font = CreateFontObject("宋体", 14, 0);
    plat::FontSelect select(dc, font.get());
    dc.setTextColor(plat::rgb(60, 60, 60));
    // Each entry gets a frame just outside its edit, which is drawn without a border.
    const plat::Brush frame(plat::rgb(176, 188, 206));
    for (const Label& label : w.labels) {
        const plat::Rect row = DefaultRect(w.section, label.key);
        if (row.isEmpty())
            continue;
        DrawText(dc, label.text, plat::Rect{20, row.top, row.left - 8, row.bottom}, plat::DT_RIGHT);
        dc.frameRect(plat::Rect{row.left - 1, row.top - 1, row.right + 1, row.bottom + 1}, frame);
    }
    for (const Button& button : w.buttons) {
        const plat::Rect r = DefaultRect(w.section, button.key);
        if (r.isEmpty())
            continue;
        const bool close = std::strcmp(button.key, "CLOSE") == 0;
        const plat::Color face = close ? (hot ? plat::rgb(200, 60, 60) : plat::rgb(40, 76, 150))
                                       : (hot ? plat::rgb(255, 140, 40) : plat::rgb(46, 110, 200));
        dc.fillSolidRect(r, face);
        dc.setTextColor(plat::rgb(255, 255, 255));
        DrawText(dc, button.text, plat::Rect(r), plat::DT_CENTER);
    }
    return plat::Image(bitmap);
}

std::vector<WindowPicture> Pictures()
{
    return {
        {"UserLoginPostionSetting", "用户登录", kLoginImageWidth, kLoginImageHeight,
         {{"账号", "User"}, {"密码", "PWD"}},
         {{"×", "CLOSE"}, {"注册", "Register"}, {"忘记密码", "ResetPwd"}, {"游客登录", "TOUR"}, {"登录", "OK"}}},
        {"REGISTERSeting", "注册新用户", kRegisterImageWidth, kRegisterImageHeight,
         {{"手机号码", "Phone"}, {"验证码", "PhoneCode"}, {"密码", "Pwd"}},
         {{"获取验证码", "SendCode"}, {"确定", "OK"}, {"取消", "Cancel"}}},
        {"ForGetPwd", "找回密码", kForgetPwdImageWidth, kForgetPwdImageHeight,
         {{"手机号码", "Phone"}, {"验证码", "PhoneCode"}, {"新密码", "Pwd"}, {"确认密码", "Pwd1"}},
         {{"获取验证码", "SendCode"}, {"确定", "OK"}, {"取消", "Cancel"}}},
    };
}

}  // namespace accountpictures_detail

int EnsureAccountWindowPictures()
{
    using namespace accountpictures_detail;
    const std::vector<WindowPicture> pictures = Pictures();
    const std::string setting = GetUserDataPath(kFolderSetting);
    const std::string paths[][2] = {
        {setting + kLoginImage, setting + kLoginHotImage},
        {setting + kRegisterImage, setting + kRegisterHotImage},
        {GetSkinImagePath(kForgetPwdImage, kSkinnedWindowFace), GetSkinImagePath(kForgetPwdHotImage, kSkinnedWindowFace)},
    };
    int written = 0;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const WindowPicture& w = pictures[i];
        if (SaveImageIfMissing(paths[i][0], [&w] { return Draw(w, false); }))
            ++written;
        if (SaveImageIfMissing(paths[i][1], [&w] { return Draw(w, true); }))
            ++written;
    }
    return written;
}
