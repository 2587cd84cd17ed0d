#include "app/mainframe/CaptionBar.h"

#include "app/mainframe/MainFrame.h"
#include "app/title/SelfButtonBar.h"
#include "app/title/SelfDrawSettings.h"
#include "app/title/TopTitleStrip.h"
#include "common/BitmapExport.h"
#include "common/DrawHelpers.h"
#include "common/FolderBuilder.h"
#include "common/UiHelpers.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "controls/ExtBarMdiRightButton.h"
#include "controls/SkinBitmaps.h"
#include "platform/base/Path.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Image.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Messages.h"

#include <algorithm>
#include <memory>

namespace {

constexpr const char* kMenuBackImage = "menu_back.bmp";
constexpr const char* kTitleMidImage = "title_Mid.bmp";
constexpr const char* kTitleEndsImage = "title_LeftRight.bmp";
constexpr const char* kTitleCaptionImage = "title_Caption.bmp";
constexpr const char* kChartTitleImage = "title_Chart.bmp";
constexpr const char* kChartMaxImage = "title_Chart_Max.bmp";
constexpr const char* kChartNormalImage = "title_Chart_Normal.bmp";
constexpr const char* kMainTitleColourName = "主标题条主文本";
constexpr const char* kMainTitleFace = "宋体";
constexpr int kMainTitleHeight = 16;
constexpr int kChartButtonStrip = 32;
constexpr int kTitlePlateMargin = 2;
constexpr int kTitleItemsGap = 8;   // between the last menu item and the title
constexpr int kTopTitleGap = 3;  // between the top-title strip and the caption buttons
// The main window's request that shows a tool tip over a screen rectangle.
constexpr int kCaptionTipRequest = 1000;

// Loaded on the first paint that finds them missing, so a missing file is tried again.
struct CaptionImages {
    plat::Bitmap mid, ends, caption, chart, chartMax, chartNormal;
};

CaptionImages& captionImages()
{
    static CaptionImages images;
    return images;
}

std::string& mainTitle()
{
    static std::string title;
    return title;
}

const plat::Font* mainTitleFont()
{
    static std::unique_ptr<plat::Font> font =
        CreateFontObject(kMainTitleFace, kMainTitleHeight, kFontBold);
    return font.get();
}

void loadCaptionImage(plat::Bitmap& bitmap, const std::string& path)
{
    if (!bitmap.isNull()) return;
    plat::Bitmap loaded;
    if (LoadBmpFile(loaded, path, nullptr) && !loaded.isNull()) bitmap = loaded;
}

plat::Color mainTitleColour()
{
    CPublicData* data = GetPublicData();
    const ColorProperty* entry = data ? data->FindColorEntry(kMainTitleColourName) : nullptr;
    return entry ? entry->crColor : plat::rgb(255, 0, 0);
}

int mainClientWidth(const plat::Rect& fallback)
{
    CMainFrame* main = GetMainFrame();
    return main && main->exists() ? main->clientRect().width() : fallback.width();
}

// The program's own plates: a vertical gradient, darker for the dark skin. The end plate is
// also stretched behind the title, so it carries no edge of its own: stretched, an edge column
// became a box over the title's first letters.
struct CaptionPlate {
    const char* name;
    int width;
};
constexpr CaptionPlate kCaptionPlates[] = {
    {kMenuBackImage, 8},
    {kTitleMidImage, 8},
    {kTitleEndsImage, 6},
};
constexpr int kCaptionPlateHeight = 24;
constexpr int kCaptionPlateSkins[] = {kCaptionSkinNormal, kCaptionSkinDark};

plat::Image drawCaptionPlate(int skin, const CaptionPlate& plate)
{
    const bool dark = skin == kCaptionSkinDark;
    plat::Bitmap bitmap(plate.width, kCaptionPlateHeight);
    for (int y = 0; y < kCaptionPlateHeight; ++y) {
        const int shade = (dark ? 70 : 236) - y * (dark ? 2 : 3);
        const plat::Color row = dark ? plat::rgb(shade / 2, shade / 2, shade) : plat::rgb(shade - 20, shade - 8, shade);
        for (int x = 0; x < plate.width; ++x) bitmap.setPixel(x, y, row);
    }
    return plat::Image(bitmap);
}

} // namespace

int EnsureCaptionBarSkins()
{
    int written = 0;
    for (int skin : kCaptionPlateSkins) {
        const std::string folder = GetSkinFolder(skin, 0) + "images/";
        for (const CaptionPlate& plate : kCaptionPlates) {
            if (SaveImageIfMissing(folder + plate.name, [&] { return drawCaptionPlate(skin, plate); })) ++written;
        }
    }
    return written;
}

const std::string& GetMainTitleText() { return mainTitle(); }
void SetMainTitleText(const std::string& title) { mainTitle() = title; }

int GetCaptionSkinNumber()
{
    return CExtBarMdiRightButton::GetCaptionFace() == kDarkCaptionFace ? kCaptionSkinDark
                                                                        : kCaptionSkinNormal;
}

void ResetCaptionBitmaps() { captionImages() = CaptionImages(); }

void StretchBitmap(plat::Dc& target, plat::Dc& memory, int x, int y, int width, int height,
                   const plat::Bitmap& bitmap, plat::Size size)
{
    const plat::Bitmap old = memory.selectBitmap(bitmap);
    target.stretchBlt(x, y, width, height, memory, 0, 0, size.cx, size.cy, plat::SRCCOPY);
    memory.selectBitmap(old);
}

int PaintMenuBarBackground(plat::Dc* dc, plat::Rect rect)
{
    if (!dc) return 0;
    rect.top = 0;
    DrawSkinBitmap(*dc, 0, rect.top, mainClientWidth(rect), rect.height(), kMenuBackImage,
                   kCaptionSkinNormal);
    return 1;
}

namespace {

plat::Rect& paintedTitle()
{
    static plat::Rect rect;
    return rect;
}

int& paintedItemsRight()
{
    static int right = 0;
    return right;
}

}  // namespace

plat::Rect GetMainTitleRect() { return paintedTitle(); }
int GetMenuItemsRight() { return paintedItemsRight(); }

int PaintMainCaption(plat::Dc* dc, plat::Rect rect, int /*variant*/, int itemsRight)
{
    rect.top = 0;
    if (!dc) return 0;
    paintedItemsRight() = itemsRight;
    const int skin = GetCaptionSkinNumber();
    CaptionImages& images = captionImages();
    loadCaptionImage(images.mid, GetSkinImagePath(kTitleMidImage, skin));
    loadCaptionImage(images.ends, GetSkinImagePath(kTitleEndsImage, skin));
    if (images.ends.isNull()) return 0;
    plat::Dc memory;

    DrawSkinBitmap(*dc, 0, rect.top, mainClientWidth(rect), rect.height(), kMenuBackImage, skin);
    if (images.mid.isNull() || images.ends.isNull()) return 0;
    loadCaptionImage(images.caption, GetSkinImagePath(kTitleCaptionImage, skin));

    CMainFrame* main = GetMainFrame();
    int buttons = 0;
    if (main)
        for (const SRightTopButtonInfo& button : main->GetCaptionButtons())
            buttons += button.rcButton.width();
    const int w = rect.width() - buttons;
    const int h = rect.height();
    StretchBitmap(*dc, memory, rect.left, rect.top, w, h, images.mid, images.mid.size());
    const int endWidth = images.ends.width();
    StretchBitmap(*dc, memory, rect.left, rect.top, endWidth, h, images.ends, images.ends.size());
    StretchBitmap(*dc, memory, rect.right - endWidth, rect.top, endWidth, h, images.ends,
                  images.ends.size());

    const std::string& title = GetMainTitleText();
    const plat::Font* font = mainTitleFont();
    const plat::Font oldFont = font ? dc->selectFont(*font) : plat::Font();
    const int tw = images.caption.isNull() ? dc->getTextExtent(title).cx : images.caption.width();

    // Centred over the width from 0: the left offset is taken off once more.
    plat::Rect r = rect;
    const int a = r.width() - tw - r.left;
    if (a > 0) {
        r.left += a / 2;
        r.right -= a / 2;
    } else {
        const int a2 = r.width() - tw;
        if (a2 < 1) {
            if (font) dc->selectFont(oldFont);
            paintedTitle() = {};
            return 1;  // no room: neither title nor caption buttons
        }
        r.left += a2 / 2;
        r.right -= a2 / 2;
    }
    // Centred on a narrow bar the title would run over the menu items: it moves into the room
    // between them and the caption buttons, and is left out where it does not fit there.
    const int roomLeft = itemsRight > 0 ? itemsRight + kTitleItemsGap : rect.left;
    const int roomRight = rect.right - buttons;
    bool titleShown = true;
    if (r.left - kTitlePlateMargin < roomLeft) {
        const int spare = roomRight - roomLeft - tw - 2 * kTitlePlateMargin;
        titleShown = spare >= 0;
        r.left = roomLeft + kTitlePlateMargin + std::max(spare, 0) / 2;
        r.right = r.left + tw;
    }
    paintedTitle() = titleShown ? plat::Rect{r.left, rect.top, r.left + tw, rect.bottom} : plat::Rect{};
    if (!titleShown) {
        if (font) dc->selectFont(oldFont);
        if (main) main->LayoutCaptionButtons(dc, rect);
        return 1;
    }
    r.inflate(kTitlePlateMargin, 0);
    StretchBitmap(*dc, memory, r.left, rect.top, r.width(), h, images.ends, images.ends.size());
    r.deflate(kTitlePlateMargin, 0);
    r.left += 1;

    dc->setBkMode(plat::TRANSPARENT);
    if (!images.caption.isNull()) {
        const int y = r.top + (r.height() - images.caption.height()) / 2;
        StretchBitmap(*dc, memory, r.left, y, images.caption.width(), images.caption.height(),
                      images.caption, images.caption.size());
    } else {
        const plat::Color oldColour = dc->setTextColor(mainTitleColour());
        dc->drawText(title, r, plat::DT_SINGLELINE | plat::DT_VCENTER);
        dc->setTextColor(oldColour);
    }
    if (font) dc->selectFont(oldFont);
    if (main) main->LayoutCaptionButtons(dc, rect);
    return 1;
}

int OnCaptionMouse(plat::Window* bar, std::uint32_t /*keyFlags*/, int x, int y, plat::Rect /*rect*/,
                   std::uint32_t message)
{
    CMainFrame* main = GetMainFrame();
    switch (message & 0xFFFF) {
    case plat::WM_MOUSEMOVE:
        return 0;
    case plat::WM_LBUTTONDBLCLK:
        if (!main) return 0;
        if (main->OnCaptionButtonClick(x, y, 0)) return 1;
        main->show(main->isZoomed() ? plat::SW_RESTORE : plat::SW_SHOWMAXIMIZED);
        if (bar) bar->invalidate(false);
        main->invalidateMenuBar();
        return 1;
    case plat::WM_LBUTTONDOWN: {
        if (!main) return 0;
        if (main->OnCaptionButtonClick(x, y, 1)) return 1;
        if (main->isZoomed()) return 0;
        // The frame moves the window by the bar; the point is taken on the screen.
        const plat::Rect frame = main->windowRect();
        main->post(plat::WM_NCLBUTTONDOWN, plat::HTCAPTION,
                   plat::makeLParam(frame.left + x, frame.top + y));
        return 1;
    }
    default:
        return 0;
    }
}

int OnCaptionHover(int x, int y)
{
    CMainFrame* main = GetMainFrame();
    if (!main) return 0;
    const plat::Point pt{x, y};
    for (SRightTopButtonInfo& button : main->GetCaptionButtons()) {
        if (!button.rcButton.contains(pt)) {
            button.bHot = 0;
            continue;
        }
        const plat::Rect frame = main->windowRect();
        const int32_t screen[4] = {frame.left + button.rcButton.left, frame.top + button.rcButton.top,
                                   frame.left + button.rcButton.right,
                                   frame.top + button.rcButton.bottom};
        SendToMainWindow(static_cast<intptr_t>(main->id()), kCaptionTipRequest, button.strTip, "",
                         screen);
        button.bHot = 1;
    }
    main->invalidateMenuBar();
    return 0;
}

int OnCaptionLeave()
{
    CMainFrame* main = GetMainFrame();
    if (!main) return 0;
    for (SRightTopButtonInfo& button : main->GetCaptionButtons()) button.bHot = 0;
    main->invalidateMenuBar();
    return 0;
}

int PaintTopTitleButtons(plat::Dc* dc, plat::Rect rect)
{
    if (!dc) return 0;
    rect.top = 0;
    CSelfButtonBar& strip = EnsureTopTitleStripLoaded();
    strip.SetArea(rect, 1);
    return strip.PaintRightToLeft(*dc, rect.left, rect.top, rect.right, rect.bottom,
                                  &GetSelfDrawSettings());
}

int OnTopTitleMouse(plat::Window* bar, std::uint32_t /*keyFlags*/, int x, int y, plat::Rect /*rect*/,
                    std::uint32_t message)
{
    CSelfButtonBar& strip = GetTopTitleStrip();
    if (!strip.m_bLoaded) return 0;
    switch (message & 0xFFFF) {
    case plat::WM_MOUSEMOVE: {
        int changed = 0;
        strip.TrackHover(changed, x, y, bar);
        return 0;
    }
    case plat::WM_LBUTTONDOWN: {
        CMainFrame* main = GetMainFrame();
        if (!main) return 0;
        CSelfButton* button = strip.HitTest(x, y);
        if (!button) return 0;
        button->OnClick(main, 0, 0, nullptr);
        return 1;
    }
    case plat::WM_LBUTTONDBLCLK:
        return strip.HitTest(x, y) ? 1 : 0;
    default:
        return 0;
    }
}

int DrawChartTitleBar(plat::Dc* dc, plat::Rect rect, std::uint32_t flags)
{
    if (!dc) return 0;
    CaptionImages& images = captionImages();
    const std::string folder = GetUserDataPath(kFolderSetting);
    loadCaptionImage(images.chart, folder + kChartTitleImage);
    if (images.chart.isNull()) return 0;
    plat::Dc memory;
    StretchBitmap(*dc, memory, rect.left, rect.top, rect.width(), rect.height(), images.chart,
                  images.chart.size());
    plat::Bitmap* button = nullptr;
    if (flags & kChartTitleMaximise) {
        loadCaptionImage(images.chartMax, folder + kChartMaxImage);
        button = &images.chartMax;
    } else if (flags & kChartTitleRestore) {
        loadCaptionImage(images.chartNormal, folder + kChartNormalImage);
        button = &images.chartNormal;
    }
    if (button && !button->isNull()) {
        const int x = rect.right - kChartButtonStrip + (kChartButtonStrip - button->width()) / 2;
        const int y = rect.top + (rect.height() - button->height()) / 2;
        StretchBitmap(*dc, memory, x, y, button->width(), button->height(), *button,
                      button->size());
    }
    return 1;
}

namespace {

bool paintMenuBar(plat::Dc& dc, const plat::Rect& bar, int itemsRight)
{
    CMainFrame* main = GetMainFrame();
    if (main && main->GetMenuBarMode() == kMenuBarModePlain)
        return PaintMenuBarBackground(&dc, bar) != 0;
    return PaintMainCaption(&dc, bar, 0, itemsRight) != 0;
}

}  // namespace

bool CCaptionBarHooks::paint(plat::Dc& dc, const plat::Rect& bar) { return paintMenuBar(dc, bar, 0); }

bool CCaptionBarHooks::paintFace(plat::Dc& dc, const plat::Rect& bar, int itemsRight)
{
    if (!paintMenuBar(dc, bar, itemsRight)) return false;
    int right = bar.right;
    if (CMainFrame* main = GetMainFrame())
        for (const SRightTopButtonInfo& button : main->GetCaptionButtons())
            if (!button.rcButton.isEmpty()) right = std::min(right, button.rcButton.left - kTopTitleGap);
    const plat::Rect free{itemsRight, bar.top, right, bar.bottom};
    if (free.width() > 0) PaintTopTitleButtons(&dc, free);
    return true;
}

bool CCaptionBarHooks::mouse(std::uint32_t keyFlags, plat::Point pt, const plat::Rect& bar,
                             plat::MsgId msg)
{
    if (OnTopTitleMouse(nullptr, keyFlags, pt.x, pt.y, bar, msg) != 0) return true;
    return OnCaptionMouse(nullptr, keyFlags, pt.x, pt.y, bar, msg) != 0;
}

void CCaptionBarHooks::hover(plat::Point pt) { OnCaptionHover(pt.x, pt.y); }

void CCaptionBarHooks::leave() { OnCaptionLeave(); }

CCaptionBarHooks& GetCaptionBarHooks()
{
    static CCaptionBarHooks hooks;
    return hooks;
}
