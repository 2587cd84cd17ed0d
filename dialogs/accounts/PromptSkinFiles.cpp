#include "dialogs/accounts/PromptSkinFiles.h"

#include "common/BitmapExport.h"
#include "common/FolderBuilder.h"
#include "common/UiHelpers.h"
#include "controls/SkinBitmaps.h"
#include "platform/base/Path.h"
#include "platform/paint/Dc.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/Font.h"
#include "platform/paint/Image.h"

#include <functional>
#include <string>
#include <vector>

namespace promptskin_detail {

void Caption(plat::Dc& dc, const std::string& text, plat::Rect r, int size, plat::Color colour, unsigned format)
{
    dc.setBkMode(plat::TRANSPARENT);
    auto font = CreateFontObject("微软雅黑", size, 0);
    plat::FontSelect select(dc, font.get());
    dc.setTextColor(colour);
    dc.drawText(text, r, format | plat::DT_SINGLELINE | plat::DT_VCENTER);
}

void Button(plat::Dc& dc, const plat::Rect& r, const std::string& text, bool hot)
{
    dc.fillSolidRect(r, hot ? plat::rgb(232, 96, 40) : plat::rgb(46, 98, 178));
    Caption(dc, text, r, 15, plat::rgb(255, 255, 255), plat::DT_CENTER);
}

plat::Image DrawClosePrompt(bool down)
{
    plat::Bitmap bitmap(kClosePromptWidth, kClosePromptHeight);
    plat::Dc dc;
    dc.selectBitmap(bitmap);
    const plat::Rect all{0, 0, kClosePromptWidth, kClosePromptHeight};
    dc.fillSolidRect(all, plat::rgb(244, 246, 250));
    dc.fillSolidRect(plat::Rect{0, 0, kClosePromptWidth, 34}, plat::rgb(30, 58, 112));
    Caption(dc, "退出程序", plat::Rect{12, 0, 300, 34}, 16, plat::rgb(255, 255, 255), plat::DT_LEFT);
    Caption(dc, "确定要退出程序吗?", plat::Rect{10, 40, 340, 140}, 18, plat::rgb(40, 40, 40), plat::DT_CENTER);
    // Where "OK" and "Cancel" of "CLOSESeting" lie by default.
    Button(dc, plat::Rect{70, 150, 160, 180}, "确定", down);
    Button(dc, plat::Rect{190, 150, 280, 180}, "取消", down);
    return plat::Image(bitmap);
}

plat::Image DrawMini(int variant)
{
    // 0: the background; 1, 2: the button strip (73 x 24), plain and lit.
    if (variant == 0) {
        plat::Bitmap bitmap(kMiniWidth, kMiniHeight);
        plat::Dc dc;
        dc.selectBitmap(bitmap);
        dc.fillSolidRect(plat::Rect{0, 0, kMiniWidth, kMiniHeight}, plat::rgb(250, 250, 252));
        dc.fillSolidRect(plat::Rect{0, 0, kMiniWidth, 80}, plat::rgb(226, 234, 246));
        dc.fillSolidRect(plat::Rect{0, 79, kMiniWidth, 80}, plat::rgb(160, 176, 204));
        return plat::Image(bitmap);
    }
    const bool lit = variant == 2;
    plat::Bitmap bitmap(72, 24);
    plat::Dc dc;
    dc.selectBitmap(bitmap);
    dc.fillSolidRect(plat::Rect{0, 0, 72, 24}, lit ? plat::rgb(200, 214, 236) : plat::rgb(226, 234, 246));
    const char* marks[] = {"□", "_", "×"};
    for (int i = 0; i < 3; ++i)
        Caption(dc, marks[i], plat::Rect{24 * i, 0, 24 * i + 24, 24}, 14, plat::rgb(40, 60, 96), plat::DT_CENTER);
    return plat::Image(bitmap);
}

plat::Image DrawSolid(int cx, int cy, plat::Color colour, const char* mark)
{
    plat::Bitmap bitmap(cx, cy);
    plat::Dc dc;
    dc.selectBitmap(bitmap);
    dc.fillSolidRect(plat::Rect{0, 0, cx, cy}, colour);
    if (mark && *mark)
        Caption(dc, mark, plat::Rect{0, 0, cx, cy}, cy > 30 ? 15 : 12, plat::rgb(255, 255, 255), plat::DT_CENTER);
    return plat::Image(bitmap);
}

} // namespace promptskin_detail

namespace {

struct Picture {
    const char* name;
    std::function<plat::Image()> draw;
};

int SaveMissing(const std::string& folder, const std::vector<Picture>& pictures)
{
    int written = 0;
    for (const Picture& p : pictures)
        if (SaveImageIfMissing(folder + p.name, p.draw)) ++written;
    return written;
}

std::string SkinImages()
{
    const std::string images = GetSkinImagePath("", kSkinnedWindowFace);
    plat::makeDirs(images);
    return images;
}

int EnsureClosePromptPictures()
{
    using namespace promptskin_detail;
    return SaveMissing(GetUserDataPath(kFolderSetting), {
                                                            {"close.bmp", [] { return DrawClosePrompt(false); }},
                                                            {"close_down.bmp", [] { return DrawClosePrompt(true); }},
                                                        });
}

int EnsureMiniPictures()
{
    using namespace promptskin_detail;
    return SaveMissing(SkinImages(), {
                                         {"Mini.bmp", [] { return DrawMini(0); }},
                                         {"Mini_Button.bmp", [] { return DrawMini(1); }},
                                         {"Mini_ButtonAdv.bmp", [] { return DrawMini(2); }},
                                     });
}

int EnsureNewsPopupPictures()
{
    using namespace promptskin_detail;
    return SaveMissing(SkinImages(), {
                                         {"实时_logo.bmp", [] { return DrawSolid(240, 44, plat::rgb(30, 58, 112), "实时资讯"); }},
                                         {"实时_背景.bmp", [] { return DrawSolid(300, 156, plat::rgb(250, 250, 252), ""); }},
                                         {"实时_more.bmp", [] { return DrawSolid(50, 20, plat::rgb(46, 98, 178), "更多"); }},
                                         {"实时关闭_前.bmp", [] { return DrawSolid(30, 44, plat::rgb(30, 58, 112), "×"); }},
                                         {"实时关闭_后.bmp", [] { return DrawSolid(30, 44, plat::rgb(220, 70, 60), "×"); }},
                                         {"实时设置_前.bmp", [] { return DrawSolid(30, 44, plat::rgb(30, 58, 112), "≡"); }},
                                         {"实时设置_后.bmp", [] { return DrawSolid(30, 44, plat::rgb(46, 98, 178), "≡"); }},
                                     });
}

} // namespace

int EnsureFloatPictures()
{
    using namespace promptskin_detail;
    return SaveMissing(SkinImages(), {
                                         {"悬浮窗_背景.bmp", [] { return DrawSolid(192, 115, plat::rgb(240, 244, 250), ""); }},
                                         {"悬浮窗_关闭前.bmp", [] { return DrawSolid(16, 16, plat::rgb(150, 160, 180), "×"); }},
                                         {"悬浮窗_关闭后.bmp", [] { return DrawSolid(16, 16, plat::rgb(220, 70, 60), "×"); }},
                                     });
}

int EnsurePromptSkinFiles()
{
    return EnsureClosePromptPictures() + EnsureMiniPictures() + EnsureFloatPictures() + EnsureNewsPopupPictures();
}

bool EnsureGuidePicture(const std::string& path, const std::string& title, plat::Color key)
{
    using namespace promptskin_detail;
    if (path.empty()) return false;
    SaveImageIfMissing(path, [&] {
        plat::Bitmap bitmap(kGuideWidth, kGuideHeight);
        plat::Dc dc;
        dc.selectBitmap(bitmap);
        dc.fillSolidRect(plat::Rect{0, 0, kGuideWidth, kGuideHeight}, key);
        // The panel's colour is never the key colour, so none of it is cut out.
        const plat::Color panel = key == plat::rgb(255, 250, 230) ? plat::rgb(255, 250, 231) : plat::rgb(255, 250, 230);
        dc.fillSolidRect(plat::Rect{6, 6, kGuideWidth - 6, kGuideHeight - 6}, panel);
        Caption(dc, "智能提醒", plat::Rect{20, 14, 460, 50}, 20, plat::rgb(30, 58, 112), plat::DT_LEFT);
        Caption(dc, title, plat::Rect{20, 60, 460, 180}, 16, plat::rgb(40, 40, 40), plat::DT_LEFT);
        // Where "Pos_Ok" and "Pos_Cancel" of the guide sections lie by default.
        Button(dc, plat::Rect{300, 200, 380, 228}, "下一步", false);
        Button(dc, plat::Rect{390, 200, 470, 228}, "关闭", false);
        return plat::Image(bitmap);
    });
    return plat::fileExists(path);
}
