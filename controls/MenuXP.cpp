#include "controls/MenuXP.h"

#include "controls/ControlHost.h"
#include "controls/XpDrawHelpers.h"
#include "platform/controls/ControlConstants.h"
#include "platform/frame/ToolBar.h"
#include "platform/paint/Screen.h"
#include "platform/paint/StockObjects.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

constexpr int kXpMenuMinIconHeight = 16;
constexpr int kXpMenuItemPadding = 4;
constexpr int kXpMenuMenuBarTextExtra = 4;   // a menu-bar item's width beyond its text
constexpr int kXpMenuMenuBarShadow = 4;      // the right strip of a menu-bar item
constexpr int kXpMenuCheckBoxRight = 20;
constexpr int kXpMenuCheckMarkLeft = 5;
constexpr int kXpMenuIconSize = 16;
// The check mark of a menu, as the platform's frame controls draw it.
constexpr unsigned kXpMenuDfcsMenuCheck = 0x0001;
constexpr std::uintptr_t kXpMenuHeightMask = 0xFF;

// Process-wide: filled as items are converted; the sub-menu maps lose the menus that are gone.
std::map<std::uint32_t, std::string>& captionsById()
{
    static std::map<std::uint32_t, std::string> m;
    return m;
}
std::map<const plat::Menu*, std::string>& captionsByMenu()
{
    static std::map<const plat::Menu*, std::string> m;
    return m;
}
// A kept image points into a tool bar's image list, so it lasts only while that bar does.
struct KeptImage {
    CImgDesc image;
    plat::WindowId bar = 0;
};
std::map<std::uint32_t, KeptImage>& imagesById()
{
    static std::map<std::uint32_t, KeptImage> m;
    return m;
}
std::map<const plat::Menu*, KeptImage>& imagesByMenu()
{
    static std::map<const plat::Menu*, KeptImage> m;
    return m;
}

template <class Map>
void purgeDeadMenus(Map& map)
{
    for (auto it = map.begin(); it != map.end();)
        it = plat::isMenu(it->first) ? std::next(it) : map.erase(it);
}

template <class Map>
void purgeGoneBars(Map& map)
{
    for (auto it = map.begin(); it != map.end();)
        it = plat::isWindow(it->second.bar) ? std::next(it) : map.erase(it);
}

template <class Map, class Key>
CImgDesc keptImage(Map& map, const Key& key)
{
    auto it = map.find(key);
    if (it == map.end()) return {};
    if (!plat::isWindow(it->second.bar)) {
        map.erase(it);
        return {};
    }
    return it->second.image;
}

// A caption without its first "&" (the mnemonic mark).
std::string withoutMnemonic(std::string text)
{
    const auto amp = text.find('&');
    if (amp != std::string::npos) text.erase(amp, 1);
    return text;
}

int textWidth(plat::Dc& dc, const std::string& text, bool bold)
{
    if (text.empty()) return 0;
    CBoldFontSelector font(dc, bold);
    return dc.getTextExtent(withoutMnemonic(text)).cx;
}

// The image of a command on the main frame's tool bar.
KeptImage toolBarImage(std::uint32_t id)
{
    KeptImage none;
    plat::ToolBar* bar = GetControlHost() ? GetControlHost()->MainToolBar() : nullptr;
    if (!bar || !bar->exists()) return none;
    const int index = bar->commandToIndex(id);
    if (index == -1) return none;
    const plat::ToolButton button = bar->button(index);
    if (button.id != id || button.image == -1) return none;
    return KeptImage{CImgDesc{&bar->imageList(), button.image}, bar->id()};
}

// Keyboard cues (mnemonic underlines) are always shown here.
bool keyboardCuesOn() { return true; }

plat::Color sys(int index) { return plat::getSysColor(index); }

void drawMenuBarShadow(plat::Dc& dc, const plat::Rect& r)
{
    const int height = r.height();
    for (int c = 0; c < 4; ++c) {
        const int x = r.right - 1 - c;
        for (int j = std::max(0, 2 - c); j < height - c - 1 - (c == 0 ? 1 : 0); ++j) {
            const int y = r.top + 4 + j;
            int k = c;
            if (j == 0) k = 0;
            else if (j == 1) k = c > 1 ? 1 : 0;
            else if (j == 2) k = std::min(c, 2);
            const plat::Color p = dc.getPixel(x, y);
            if (p == plat::kNoColor) continue;
            const int scale = 93 - 5 * k;
            dc.setPixel(x, y, plat::rgb(std::uint8_t(plat::redOf(p) * scale / 100), std::uint8_t(plat::greenOf(p) * scale / 100),
                                        std::uint8_t(plat::blueOf(p) * scale / 100)));
        }
    }
}

void drawItem(plat::Dc& dc, const plat::Rect& r, const CXpMenuItem& item, bool selected, bool menuBar, bool hot,
              bool inactive, bool noAccel)
{
    const plat::Color face = sys(plat::COLOR_BTNFACE), highlight = sys(plat::COLOR_HIGHLIGHT);
    plat::Color lastFill = plat::kNoColor;
    plat::Rect bar = r;
    bar.right -= kXpMenuMenuBarShadow;
    const plat::Rect strip{bar.right, r.top, r.right, r.bottom};

    if (!menuBar || !selected) {
        if (selected || (hot && !inactive)) {
            lastFill = item.IsDisabled() ? ShiftHls(face, 73, 0) : ShiftHls(highlight, 70, -57);
            CPenSelector pen(dc, highlight);
            CBrushSelector brush(dc, lastFill);
            if (menuBar) {
                dc.rectangle(bar);
                dc.fillSolidRect(strip, face);
            } else {
                dc.rectangle(r);
            }
        } else if (!menuBar) {
            dc.fillSolidRect(plat::Rect{r.left, r.top, kMenuXpIconStrip, r.bottom}, ShiftHls(face, 20, 0));
            dc.fillSolidRect(plat::Rect{kMenuXpIconStrip, r.top, r.right, r.bottom}, ShiftHls(face, 75, 0));
        } else {
            dc.fillSolidRect(r, face);
        }
    } else {
        {
            CPenSelector pen(dc, sys(plat::COLOR_3DDKSHADOW));
            CBrushSelector brush(dc, ShiftHls(face, 20, 0));
            dc.rectangle(bar);
        }
        dc.fillSolidRect(strip, face);
        drawMenuBarShadow(dc, r);
    }

    if (item.IsSeparator()) {
        const int middle = (r.top + r.bottom) / 2;
        CPenSelector pen(dc, ShiftHls(face, -18, 0));
        dc.moveTo(r.left + kMenuXpTextLeft, middle);
        dc.lineTo(r.right - 1, middle);
        return;
    }
    const std::string caption = item.GetCaption();
    if (caption.empty()) return;

    const plat::Color textColor = inactive ? sys(plat::COLOR_BTNSHADOW)
                                  : item.IsDisabled() ? ShiftHls(face, -18, 0)
                                                      : sys(plat::COLOR_MENUTEXT);
    const plat::Color oldText = dc.setTextColor(textColor);
    const int oldMode = dc.setBkMode(plat::TRANSPARENT);
    const unsigned prefix = (!keyboardCuesOn() && noAccel) ? plat::DT_HIDEPREFIX : 0u;
    if (menuBar) {
        plat::Rect t = bar;
        dc.drawText(caption, t, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | prefix);
    } else {
        CBoldFontSelector bold(dc, item.IsDefault());
        plat::Rect t{r.left + kMenuXpTextLeft, r.top, r.right, r.bottom};
        dc.drawText(caption, t, plat::DT_LEFT | plat::DT_VCENTER | plat::DT_SINGLELINE | prefix);
        const std::string shortcut = item.GetShortcut();
        if (!shortcut.empty()) {
            plat::Rect s{r.left, r.top, r.right - kMenuXpShortcutRight, r.bottom};
            dc.drawText(shortcut, s, plat::DT_RIGHT | plat::DT_VCENTER | plat::DT_SINGLELINE | prefix);
        }
    }
    dc.setBkMode(oldMode);
    dc.setTextColor(oldText);
    if (menuBar) return;

    if (item.IsChecked()) {
        lastFill = item.IsDisabled() ? ShiftHls(face, 73, 0)
                   : !selected      ? ShiftHls(highlight, 70, -57)
                                    : ShiftHls(highlight, 50, -50);
        CPenSelector pen(dc, highlight);
        CBrushSelector brush(dc, lastFill);
        dc.rectangle(r.left + 1, r.top + 1, r.left + kXpMenuCheckBoxRight, r.bottom - 1);
    }
    if (item.m_ImgDesc.IsDrawable()) {
        const plat::ImageList& images = *item.m_ImgDesc.m_hImgList;
        const int index = item.m_ImgDesc.m_nIndex;
        if (item.IsDisabled() || (selected && !item.IsChecked())) {
            const bool lifted = selected && !item.IsDisabled();
            const int d = lifted ? 4 : 3;
            images.drawShape(dc, index, r.left + d, r.top + d, lifted ? ShiftHls(highlight, 50, -66) : ShiftHls(face, -27, 0));
        }
        if (!item.IsDisabled()) {
            const int o = (!selected || item.IsChecked()) ? 3 : 2;
            images.draw(dc, index, r.left + o, r.top + o, plat::ILD_TRANSPARENT);
        }
    } else if (item.IsChecked()) {
        const plat::Rect box{r.left + kXpMenuCheckMarkLeft, r.top, r.left + kXpMenuCheckBoxRight, r.bottom};
        if (item.IsRadioCheck()) {
            const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
            const plat::Color dot = item.IsDisabled() ? ShiftHls(face, -27, 0) : sys(plat::COLOR_MENUTEXT);
            CPenSelector pen(dc, dot);
            CBrushSelector brush(dc, dot);
            dc.ellipse(cx - 4, cy - 3, cx + 3, cy + 4);
            dc.setPixel(cx + 1, cy + 2, lastFill);
        } else {
            const plat::Rect mark{box.left, r.top + 3, box.right, r.bottom - 3};
            const plat::Color oldBk = dc.setBkColor(lastFill);
            dc.drawFrameControl(mark, plat::DFC_MENU, kXpMenuDfcsMenuCheck);
            dc.setBkColor(oldBk);
        }
    }
}

} // namespace

void MenuXpEnableWindow(plat::Window* window, bool enable)
{
    if (!window) return;
    if (enable) window->setProp(kMenuXpProperty, 1);
    else window->removeProp(kMenuXpProperty);
}

bool MenuXpIsEnabled(const plat::Window* window) { return window && window->hasProp(kMenuXpProperty); }

std::string MenuXpFindCaption(const plat::Menu::Item& item)
{
    if (item.popup) {
        auto it = captionsByMenu().find(item.popup.get());
        return it == captionsByMenu().end() ? item.text : it->second;
    }
    auto it = captionsById().find(item.id);
    return it == captionsById().end() ? item.text : it->second;
}

CImgDesc MenuXpFindImage(const plat::Menu::Item& item)
{
    if (item.popup) return keptImage(imagesByMenu(), item.popup.get());
    return keptImage(imagesById(), item.id);
}

void MenuXpInitPopup(plat::Window* window, plat::Menu* menu, bool enabled, bool menuBar)
{
    if (!enabled || !menu) return;
    purgeDeadMenus(captionsByMenu());
    purgeDeadMenus(imagesByMenu());
    purgeGoneBars(imagesById());
    purgeGoneBars(imagesByMenu());

    plat::Dc dc;
    CStockFontSelector font(dc, plat::DEFAULT_GUI_FONT);
    const int textHeight = dc.getTextMetrics().height;
    const int itemHeight = std::max(textHeight + 2, kXpMenuMinIconHeight) + kXpMenuItemPadding;
    const int separatorHeight = textHeight / 2 + 2;
    int widestCaption = 0, widestShortcut = 0;

    const int count = menu->getMenuItemCount();
    for (int pos = 0; pos < count; ++pos) {
        const plat::Menu::Item item = menu->items()[std::size_t(pos)];
        const bool separator = (item.flags & plat::MF_SEPARATOR) != 0;
        if (!(item.flags & plat::MF_OWNERDRAW) && (!menuBar || !(item.flags & plat::MF_BITMAP))) {
            menu->modifyMenu(std::uint32_t(pos), (item.flags | plat::MF_OWNERDRAW | plat::MF_BYPOSITION), item.id, item.text);
            if (menuBar) {
                const int width = dc.getTextExtent(withoutMnemonic(item.text)).cx;
                menu->setMenuItemData(std::uint32_t(pos), plat::MF_BYPOSITION, std::uintptr_t(width) << 16);
            }
            if (!separator) {
                if (item.popup) captionsByMenu()[item.popup.get()] = item.text;
                else captionsById()[item.id] = item.text;
                const KeptImage image = item.popup ? KeptImage{} : toolBarImage(item.id);
                if (image.image.IsDrawable()) {
                    if (item.popup) imagesByMenu()[item.popup.get()] = image;
                    else imagesById()[item.id] = image;
                }
            }
        }
        if (menuBar) continue;
        const CXpMenuItem xp(*menu, std::uint32_t(pos), false);
        widestCaption = std::max(widestCaption, textWidth(dc, xp.GetCaption(), xp.IsDefault()));
        widestShortcut = std::max(widestShortcut, textWidth(dc, xp.GetShortcut(), xp.IsDefault()));
    }
    if (menuBar) return;
    for (int pos = 0; pos < count; ++pos) {
        const bool separator = (menu->items()[std::size_t(pos)].flags & plat::MF_SEPARATOR) != 0;
        const std::uintptr_t data = separator ? std::uintptr_t(separatorHeight)
                                              : std::uintptr_t(itemHeight) | (std::uintptr_t(widestShortcut & 0xFF) << 8) |
                                                    (std::uintptr_t(widestCaption & 0xFFFF) << 16);
        menu->setMenuItemData(std::uint32_t(pos), plat::MF_BYPOSITION, data);
    }
}

void MeasureMenuItem(plat::MeasureItemStruct& mis)
{
    if (mis.ctlType != plat::ODT_MENU) return;
    const std::uintptr_t data = mis.itemData;
    mis.itemHeight = int(data & kXpMenuHeightMask);
    if (mis.itemHeight != 0) mis.itemWidth = int((data >> 16) & 0xFFFF) + int((data >> 8) & 0xFF) + kMenuXpExtraWidth;
    else mis.itemWidth = int((data >> 16) & 0xFFFF) + kXpMenuMenuBarTextExtra;
}

bool DrawMenuItem(plat::DrawItemStruct& dis, plat::Window* /*owner*/)
{
    if (dis.ctlType != plat::ODT_MENU || !dis.dc || !plat::isMenu(dis.menu)) return false;
    // An entry that opens a sub-menu has no command id: it is found by its sub-menu.
    int position = -1;
    if (dis.subMenu)
        for (int pos = 0; pos < dis.menu->getMenuItemCount(); ++pos)
            if (dis.menu->items()[std::size_t(pos)].popup.get() == dis.subMenu) position = pos;
    const CXpMenuItem item = position >= 0 ? CXpMenuItem(*dis.menu, std::uint32_t(position), false)
                                           : CXpMenuItem(*dis.menu, dis.itemId, true);
    if (!item.IsValid()) return false;
    CBufferDC dc(*dis.dc, dis.rcItem);
    CStockFontSelector font(dc, plat::DEFAULT_GUI_FONT);
    const std::uint32_t s = dis.itemState;
    drawItem(dc, dis.rcItem, item, (s & plat::ODS_SELECTED) != 0, (dis.itemData & kXpMenuHeightMask) == 0, (s & plat::ODS_HOTLIGHT) != 0,
             (s & plat::ODS_INACTIVE) != 0, (s & plat::ODS_NOACCEL) != 0);
    return true;
}

bool MenuXpIsOwnerDrawn(const plat::Menu* menu)
{
    if (!plat::isMenu(menu) || menu->getMenuItemCount() == 0) return false;
    return (menu->items().front().flags & plat::MF_OWNERDRAW) != 0;
}

plat::LParam MenuXpOnMenuChar(const plat::Menu* menu, std::uint32_t ch, std::uint32_t flags)
{
    const bool popup = (flags & plat::MF_POPUP) && !(flags & plat::MF_SYSMENU);
    if (!plat::isMenu(menu) || (flags != 0 && !popup)) return 0;
    if (ch > 0x7F) return 0;  // mnemonics are ASCII letters and digits
    const char key = char(std::toupper(int(ch)));
    const int count = menu->getMenuItemCount();
    for (int pos = 0; pos < count; ++pos) {
        const CXpMenuItem item(*menu, std::uint32_t(pos), false);
        std::string text = item.m_sCaption;
        for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
        for (int i = int(text.size()) - 2; i >= 0; --i) {
            if (text[std::size_t(i)] != '&' || text[std::size_t(i) + 1] != key) continue;
            if (i > 0 && text[std::size_t(i) - 1] == '&') continue;
            return plat::LParam((plat::MNC_EXECUTE << 16) | std::uint32_t(pos));
        }
    }
    return 0;
}

bool MenuXpRouteMessage(plat::Window* window, plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result)
{
    switch (msg) {
    case plat::WM_INITMENUPOPUP:
        MenuXpInitPopup(window, reinterpret_cast<plat::Menu*>(w), MenuXpIsEnabled(window), false);
        return false;  // the window's base handling ran or runs as well
    case plat::WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<plat::MeasureItemStruct*>(l);
        if (!mis || mis->ctlType != plat::ODT_MENU) return false;
        MeasureMenuItem(*mis);
        *result = 1;
        return true;
    }
    case plat::WM_DRAWITEM: {
        auto* dis = reinterpret_cast<plat::DrawItemStruct*>(l);
        if (!dis || !DrawMenuItem(*dis, window)) return false;
        *result = 1;
        return true;
    }
    case plat::WM_MENUCHAR: {
        const auto* menu = reinterpret_cast<const plat::Menu*>(l);
        if (!MenuXpIsOwnerDrawn(menu)) return false;
        *result = MenuXpOnMenuChar(menu, plat::loWord(w), plat::hiWord(w));
        return true;
    }
    default:
        return false;
    }
}
