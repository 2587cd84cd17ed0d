#include "simtrade/skin/SkinResources.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/base/Path.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Image.h"
#include "simtrade/skin/RenderManager.h"

namespace {

enum class Glyph { None, Close, Max, Mini, Restore, Radio, RadioTick, Arrow, Frame, Line };

struct Picture {
    const char* path;
    int width, height;
    plat::Color back;
    plat::Color line;
    Glyph glyph;
};

constexpr plat::Color kDark = plat::rgb(32, 32, 32);
constexpr plat::Color kPanel = plat::rgb(45, 45, 48);
constexpr plat::Color kHot = plat::rgb(70, 70, 76);
constexpr plat::Color kDown = plat::rgb(0, 122, 204);
constexpr plat::Color kText = plat::rgb(230, 230, 230);
constexpr plat::Color kRed = plat::rgb(200, 40, 40);
constexpr plat::Color kGrey = plat::rgb(160, 160, 160);
// The radio pictures' corners, made transparent when saved.
constexpr plat::Color kKeyColor = plat::rgb(255, 0, 255);

const Picture kPictures[] = {
    {"Res/Main/back.png", 64, 64, kDark, kDark, Glyph::None},
    {"Res/Main/icon.png", 32, 32, kDown, kText, Glyph::Max},
    {"Res/Main/title_back.png", 64, 26, plat::rgb(210, 210, 215), plat::rgb(190, 190, 195), Glyph::Line},
    {"Res/Main/tab_dots_highlight.png", 80, 25, kHot, kText, Glyph::None},
    {"Res/Main/tab_dots_down.png", 80, 25, kDown, kText, Glyph::None},
    {"Res/Button/btn_close_normal.png", 39, 20, kDark, kText, Glyph::Close},
    {"Res/Button/btn_close_highlight.png", 39, 20, kRed, kText, Glyph::Close},
    {"Res/Button/btn_close_down.png", 39, 20, plat::rgb(150, 20, 20), kText, Glyph::Close},
    {"Res/Button/btn_max_normal.png", 28, 20, kDark, kText, Glyph::Max},
    {"Res/Button/btn_max_highlight.png", 28, 20, kHot, kText, Glyph::Max},
    {"Res/Button/btn_max_down.png", 28, 20, kDown, kText, Glyph::Max},
    {"Res/Button/btn_restore_normal.png", 28, 20, kDark, kText, Glyph::Restore},
    {"Res/Button/btn_restore_highlight.png", 28, 20, kHot, kText, Glyph::Restore},
    {"Res/Button/btn_restore_down.png", 28, 20, kDown, kText, Glyph::Restore},
    {"Res/Button/btn_mini_normal.png", 28, 20, kDark, kText, Glyph::Mini},
    {"Res/Button/btn_mini_highlight.png", 28, 20, kHot, kText, Glyph::Mini},
    {"Res/Button/btn_mini_down.png", 28, 20, kDown, kText, Glyph::Mini},
    {"Res/Button/button_close_normal.png", 27, 27, plat::rgb(210, 210, 215), plat::rgb(60, 60, 60), Glyph::Close},
    {"Res/Button/button_close_hot.png", 27, 27, kRed, kText, Glyph::Close},
    {"Res/Button/login_btn_normal.png", 86, 30, plat::rgb(0, 110, 190), plat::rgb(0, 90, 160), Glyph::Frame},
    {"Res/Button/login_btn_highlight.png", 86, 30, plat::rgb(30, 140, 220), plat::rgb(0, 90, 160), Glyph::Frame},
    {"Res/Button/login_btn_down.png", 86, 30, plat::rgb(0, 80, 150), plat::rgb(0, 60, 120), Glyph::Frame},
    {"Res/Button/login_btn_focus.png", 86, 30, plat::rgb(0, 110, 190), kText, Glyph::Frame},
    {"Res/Button/radiobtn_normal.png", 16, 16, plat::rgb(255, 255, 255), kGrey, Glyph::Radio},
    {"Res/Button/radiobtn_highlight.png", 16, 16, plat::rgb(255, 255, 255), kDown, Glyph::Radio},
    {"Res/Button/radiobtn_tick_normal.png", 16, 16, plat::rgb(255, 255, 255), kGrey, Glyph::RadioTick},
    {"Res/Button/radiobtn_tick_highlight.png", 16, 16, plat::rgb(255, 255, 255), kDown, Glyph::RadioTick},
    {"Res/ComboBox/frameBorderEffect_normalDraw.png", 30, 26, plat::rgb(255, 255, 255), kGrey, Glyph::Frame},
    {"Res/ComboBox/frameBorderEffect_mouseDownDraw.png", 30, 26, plat::rgb(255, 255, 255), kDown, Glyph::Frame},
    {"Res/ComboBox/login_inputbtn_normal.png", 23, 24, plat::rgb(245, 245, 245), plat::rgb(90, 90, 90), Glyph::Arrow},
    {"Res/ComboBox/login_inputbtn_highlight.png", 23, 24, plat::rgb(225, 235, 250), kDown, Glyph::Arrow},
    {"Res/ComboBox/login_inputbtn_down.png", 23, 24, plat::rgb(200, 215, 240), kDown, Glyph::Arrow},
    {"Res/Edit/frameBorderEffect_normalDraw.png", 30, 26, plat::rgb(255, 255, 255), kGrey, Glyph::Frame},
    {"Res/Edit/frameBorderEffect_mouseDownDraw.png", 30, 26, plat::rgb(255, 255, 255), kDown, Glyph::Frame},
    {"Res/ListCtrl/folder_nav_item_bg_hover.png", 30, 30, kPanel, plat::rgb(70, 70, 70), Glyph::Line},
    {"Res/ListCtrl/folder_nav_item_bg_pressed.png", 30, 30, kHot, plat::rgb(90, 90, 90), Glyph::Line},
    {"Res/ListCtrl/category_sep.png", 2, 30, plat::rgb(80, 80, 80), plat::rgb(80, 80, 80), Glyph::None},
    {"Res/ListCtrl/item_bg_hover.png", 30, 24, plat::rgb(180, 180, 185), plat::rgb(180, 180, 185), Glyph::None},
    {"Res/ListCtrl/item_bg_selected.png", 30, 24, plat::rgb(120, 150, 190), plat::rgb(120, 150, 190), Glyph::None},
    {"Res/ScrollBar/SKIN_SCROLL.bmp", 32, 32, kPanel, kHot, Glyph::Frame},
    {"Res/Menu/menu_left_bg.png", 24, 24, plat::rgb(225, 225, 230), plat::rgb(225, 225, 230), Glyph::None},
    {"Res/Menu/menu_right_bg.png", 120, 24, plat::rgb(250, 250, 250), plat::rgb(250, 250, 250), Glyph::None},
    {"Res/Menu/menu_selected.png", 120, 24, plat::rgb(200, 220, 245), kDown, Glyph::Frame},
    {"Res/Menu/menu_separtor.png", 120, 3, plat::rgb(250, 250, 250), kGrey, Glyph::Line},
};

// The loading animation: eight dots on a ring, one lit per frame, over the ticket's body colour.
constexpr const char* kLoadingPath = "Res/Main/loading.gif";
constexpr int kLoadingSize = 32, kLoadingFrames = 8, kLoadingDelay = 15;  // hundredths of a second

// Colour index of a pixel of a frame: 0 body, 1 dot, 2 the lit dot.
int LoadingPixel(int frame, int x, int y)
{
    const double c = (kLoadingSize - 1) / 2.0;
    for (int dot = 0; dot < kLoadingFrames; ++dot) {
        const double angle = dot * 6.283185307179586 / kLoadingFrames;
        const double dx = x - (c + 10 * std::cos(angle)), dy = y - (c + 10 * std::sin(angle));
        if (dx * dx + dy * dy <= 7.0) return dot == frame ? 2 : 1;
    }
    return 0;
}

void PutWord(std::string& out, int v)
{
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

// A looping GIF of the animation. The picture data uses a code size of 7, so every code is one
// byte; a clear code before the table would widen the codes keeps them at eight bits.
std::string LoadingGif()
{
    std::string out = "GIF89a";
    PutWord(out, kLoadingSize);
    PutWord(out, kLoadingSize);
    out += char(0x91);  // a colour table of four entries
    out += '\0';
    out += '\0';
    for (plat::Color c : {plat::rgb(240, 240, 240), plat::rgb(190, 190, 190), plat::rgb(0, 122, 204), plat::rgb(0, 0, 0)}) {
        out += char(plat::redOf(c));
        out += char(plat::greenOf(c));
        out += char(plat::blueOf(c));
    }
    out += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);  // loop for ever
    constexpr unsigned char kClear = 128, kEnd = 129;
    constexpr int kCodesPerClear = 120;
    for (int frame = 0; frame < kLoadingFrames; ++frame) {
        out += std::string("\x21\xF9\x04\x00", 4);
        PutWord(out, kLoadingDelay);
        out += std::string("\x00\x00", 2);
        out += '\x2C';
        PutWord(out, 0);
        PutWord(out, 0);
        PutWord(out, kLoadingSize);
        PutWord(out, kLoadingSize);
        out += '\0';
        out += '\x07';
        std::string codes(1, char(kClear));
        int sinceClear = 0;
        for (int y = 0; y < kLoadingSize; ++y)
            for (int x = 0; x < kLoadingSize; ++x) {
                if (sinceClear == kCodesPerClear) {
                    codes += char(kClear);
                    sinceClear = 0;
                }
                codes += char(LoadingPixel(frame, x, y));
                ++sinceClear;
            }
        codes += char(kEnd);
        for (std::size_t at = 0; at < codes.size(); at += 255) {
            const std::size_t n = std::min<std::size_t>(255, codes.size() - at);
            out += char(n);
            out += codes.substr(at, n);
        }
        out += '\0';
    }
    out += '\x3B';
    return out;
}

void DrawGlyph(plat::Dc& dc, const Picture& p)
{
    const int w = p.width, h = p.height, cx = w / 2, cy = h / 2;
    dc.selectPen(plat::Pen(plat::PS_SOLID, 1, p.line));
    dc.selectBrush(plat::Brush::null());
    switch (p.glyph) {
    case Glyph::None: break;
    case Glyph::Close:
        for (int d = -4; d <= 4; ++d) {
            dc.setPixel(cx + d, cy + d, p.line);
            dc.setPixel(cx + d, cy - d, p.line);
        }
        break;
    case Glyph::Max: dc.rectangle(cx - 5, cy - 4, cx + 5, cy + 5); break;
    case Glyph::Restore:
        dc.rectangle(cx - 5, cy - 2, cx + 3, cy + 5);
        dc.moveTo(cx - 2, cy - 5);
        dc.lineTo(cx + 6, cy - 5);
        dc.lineTo(cx + 6, cy + 2);
        break;
    case Glyph::Mini:
        dc.moveTo(cx - 5, cy + 3);
        dc.lineTo(cx + 5, cy + 3);
        break;
    case Glyph::Radio:
    case Glyph::RadioTick:
        dc.fillSolidRect(0, 0, w, h, kKeyColor);
        dc.selectBrush(plat::Brush(p.back));
        dc.ellipse(1, 1, w - 1, h - 1);
        if (p.glyph == Glyph::RadioTick) {
            dc.selectBrush(plat::Brush(p.line));
            dc.ellipse(cx - 3, cy - 3, cx + 3, cy + 3);
        }
        break;
    case Glyph::Arrow:
        for (int row = 0; row < 4; ++row) {
            dc.moveTo(cx - 4 + row, cy - 2 + row);
            dc.lineTo(cx + 5 - row, cy - 2 + row);
        }
        break;
    case Glyph::Frame: dc.rectangle(0, 0, w, h); break;
    case Glyph::Line:
        dc.moveTo(0, h - 1);
        dc.lineTo(w, h - 1);
        break;
    }
}

bool IsRadio(const Picture& p) { return p.glyph == Glyph::Radio || p.glyph == Glyph::RadioTick; }

plat::Image DrawPicture(const Picture& p)
{
    plat::Bitmap bitmap(p.width, p.height);
    {
        plat::Dc dc;
        dc.selectBitmap(bitmap);
        dc.fillSolidRect(0, 0, p.width, p.height, p.back);
        DrawGlyph(dc, p);
        dc.selectBitmap(plat::Bitmap());
    }
    plat::Image image(bitmap);
    if (IsRadio(p)) image.setKeyColor(kKeyColor);
    return image;
}

// Saves a picture at a path that has none yet, with the folders on the way; true when written.
bool WriteIfMissing(const std::string& path, const std::function<bool(const std::string&)>& save)
{
    if (plat::fileExists(path)) return false;
    const std::string target = plat::resolvePath(path);
    return plat::makeFileDirs(target) && save(target);
}

} // namespace

const std::vector<std::string>& SkinResourcePaths()
{
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> out;
        for (const Picture& p : kPictures) out.emplace_back(p.path);
        out.emplace_back(kLoadingPath);
        return out;
    }();
    return paths;
}

int EnsureSkinResources(const std::string& workDir)
{
    const std::string dir = plat::withSlash(workDir);
    int written = 0;
    for (const Picture& p : kPictures)
        written += WriteIfMissing(dir + p.path, [&p](const std::string& to) { return DrawPicture(p).save(to); });
    // The image saver writes no GIF: the animation is put together here.
    written += WriteIfMissing(dir + kLoadingPath, [](const std::string& to) { return plat::writeFileAtomic(to, LoadingGif()); });
    return written;
}

void AddClientFonts()
{
    CRenderManager& skin = *CRenderManager::GetInstance();
    skin.AddFont("微软雅黑", 14, true);
    skin.AddFont("微软雅黑", 13, false);
    skin.AddFont("微软雅黑", 18, false);
}
