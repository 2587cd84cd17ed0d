// Screen, system colours and metrics from the Qt screen, palette and style hints.
#include "platform/paint/Screen.h"

#include <algorithm>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPalette>
#include <QScreen>
#include <QStyleHints>

#include <map>
#include <mutex>

namespace plat {

namespace {

QScreen* primary()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
}

Color fromQ(const QColor& c) { return rgb(std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue())); }

// Sizes of frame parts that the Parts lay out with (no style gives them on every platform).
constexpr int kScrollBarWidth = 16;
constexpr int kCaptionHeight = 22;
constexpr int kMenuHeight = 20;
// The check mark of a menu item, as the classic 96-dpi metrics give it.
constexpr int kMenuCheckSize = 13;

std::mutex g_sysColorMutex;
std::map<int, Color> g_sysColors;  // set through setSysColor

} // namespace

void setSysColor(int index, Color c)
{
    std::lock_guard lock(g_sysColorMutex);
    g_sysColors[index] = c;
}

void resetSysColors()
{
    std::lock_guard lock(g_sysColorMutex);
    g_sysColors.clear();
}

int logicalDpi()
{
    QScreen* s = primary();
    if (!s)
        return 96;
    int d = int(s->logicalDotsPerInchY() + 0.5);
    return d > 0 ? d : 96;
}

Size screenSize()
{
    QScreen* s = primary();
    if (!s)
        return {1024, 768};
    QRect g = s->geometry();
    return {g.width(), g.height()};
}

Rect workArea()
{
    QScreen* s = primary();
    if (!s)
        return {0, 0, 1024, 768};
    QRect g = s->availableGeometry();
    return {g.left(), g.top(), g.right() + 1, g.bottom() + 1};
}

Color getSysColor(int index)
{
    {
        std::lock_guard lock(g_sysColorMutex);
        if (auto it = g_sysColors.find(index); it != g_sysColors.end())
            return it->second;
    }
    const QPalette pal = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::palette()
                                                                                        : QPalette();
    switch (index) {
    case COLOR_SCROLLBAR: return fromQ(pal.color(QPalette::Button));
    case COLOR_BACKGROUND: return fromQ(pal.color(QPalette::Dark));
    case COLOR_ACTIVECAPTION:
    case COLOR_HIGHLIGHT:
    case COLOR_HOTLIGHT:
    case COLOR_GRADIENTACTIVECAPTION: return fromQ(pal.color(QPalette::Active, QPalette::Highlight));
    case COLOR_INACTIVECAPTION:
    case COLOR_GRADIENTINACTIVECAPTION: return fromQ(pal.color(QPalette::Inactive, QPalette::Mid));
    case COLOR_MENU: return fromQ(pal.color(QPalette::Window));
    case COLOR_WINDOW: return fromQ(pal.color(QPalette::Base));
    case COLOR_WINDOWFRAME: return fromQ(pal.color(QPalette::Shadow));
    case COLOR_MENUTEXT: return fromQ(pal.color(QPalette::WindowText));
    case COLOR_WINDOWTEXT: return fromQ(pal.color(QPalette::Text));
    case COLOR_CAPTIONTEXT:
    case COLOR_HIGHLIGHTTEXT: return fromQ(pal.color(QPalette::Active, QPalette::HighlightedText));
    case COLOR_INACTIVECAPTIONTEXT: return fromQ(pal.color(QPalette::Disabled, QPalette::WindowText));
    case COLOR_ACTIVEBORDER:
    case COLOR_INACTIVEBORDER:
    case COLOR_BTNFACE: return fromQ(pal.color(QPalette::Button));
    case COLOR_APPWORKSPACE: return fromQ(pal.color(QPalette::Mid));
    case COLOR_BTNSHADOW: return fromQ(pal.color(QPalette::Dark));
    case COLOR_GRAYTEXT: return fromQ(pal.color(QPalette::Disabled, QPalette::Text));
    case COLOR_BTNTEXT: return fromQ(pal.color(QPalette::ButtonText));
    case COLOR_BTNHIGHLIGHT: return fromQ(pal.color(QPalette::Light));
    case COLOR_3DDKSHADOW: return fromQ(pal.color(QPalette::Shadow));
    case COLOR_3DLIGHT: return fromQ(pal.color(QPalette::Midlight));
    case COLOR_INFOTEXT: return fromQ(pal.color(QPalette::ToolTipText));
    case COLOR_INFOBK: return fromQ(pal.color(QPalette::ToolTipBase));
    default: return 0;
    }
}

Rect centredWithin(const Rect& around, int cx, int cy, const Rect& bounds)
{
    int x = around.left + (around.width() - cx) / 2;
    int y = around.top + (around.height() - cy) / 2;
    x = std::max(bounds.left, std::min(x, bounds.right - cx));
    y = std::max(bounds.top, std::min(y, bounds.bottom - cy));
    return {x, y, x + cx, y + cy};
}

int getSystemMetrics(int index)
{
    const Size scr = screenSize();
    const Rect work = workArea();
    switch (index) {
    case SM_CXSCREEN: return scr.cx;
    case SM_CYSCREEN: return scr.cy;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return kScrollBarWidth;
    case SM_CYCAPTION: return kCaptionHeight;
    case SM_CYSMCAPTION: return kCaptionHeight - 4;
    case SM_CXSIZE:
    case SM_CYSIZE: return kCaptionHeight - 4;
    case SM_CXSMSIZE:
    case SM_CYSMSIZE:
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE: return kCaptionHeight - 6;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return kMenuCheckSize;
    case SM_CYMENU: return kMenuHeight;
    case SM_CXFULLSCREEN: return work.width();
    case SM_CYFULLSCREEN: return work.height() - kCaptionHeight;
    case SM_CXMAXIMIZED: return work.width() + 8;
    case SM_CYMAXIMIZED: return work.height() + 8;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXDRAG:
    case SM_CYDRAG: {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return 4;
        return QGuiApplication::styleHints()->startDragDistance();
    }
    case SM_CMONITORS:
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? int(QGuiApplication::screens().size()) : 1;
    default: return 0;
    }
}

Bitmap captureScreen(const Rect& r)
{
    QScreen* s = primary();
    if (!s)
        return {};
    const QRect want = QRect(r.left, r.top, r.width(), r.height()) & s->geometry();
    if (want.isEmpty())
        return {};
    const QImage img = s->grabWindow(0, want.x(), want.y(), want.width(), want.height()).toImage();
    if (img.isNull())
        return {};
    return Bitmap(img.convertToFormat(QImage::Format_RGB32));
}

int doubleClickTime()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 500;
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

} // namespace plat
