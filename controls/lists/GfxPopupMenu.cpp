#include "controls/lists/GfxPopupMenu.h"

#include "controls/ControlCommandIds.h"
#include "controls/KtCJToolBar.h"
#include "controls/lists/GfxListDefs.h"
#include "platform/base/Text.h"
#include "platform/controls/CmdTarget.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Pen.h"
#include "platform/paint/Screen.h"

#include <algorithm>

namespace {

constexpr int kGfxButtonWidth = 16;
constexpr int kGfxButtonHeight = 15;
constexpr std::uint16_t kGfxToolBarCommands[] = {kCmdEditCut,   kCmdCopy,
                                                 kCmdEditPaste, kCmdEditUndo,
                                                 ID_GFX_CUSTOMIZE_COLUMNS, ID_GFX_SORT_ASCENDING, ID_GFX_SORT_DESCENDING};
constexpr std::uint16_t kGfxToolBarVersion = 1;
constexpr std::uintptr_t kGfxAllBits = ~std::uintptr_t(0);

// The seven pictures side by side: simple shapes of their own colour on the mask grey.
plat::Image gfxMenuStrip()
{
    const int count = int(std::size(kGfxToolBarCommands));
    plat::Bitmap strip(kGfxButtonWidth * count, kGfxButtonHeight);
    strip.fill(kGfxMenuMaskColor);
    const plat::Color colours[] = {plat::rgb(200, 0, 0),   plat::rgb(0, 0, 160),   plat::rgb(0, 128, 0),
                                   plat::rgb(128, 0, 128), plat::rgb(0, 128, 128), plat::rgb(160, 96, 0),
                                   plat::rgb(96, 96, 0)};
    for (int i = 0; i < count; ++i)
        for (int y = 3; y < 12; ++y)
            for (int x = 3 + (i >= 5 ? (y - 3) / 2 : 0); x < 13 - (i >= 5 ? (y - 3) / 2 : 0); ++x)
                strip.setPixel(i * kGfxButtonWidth + x, y, colours[i]);
    return plat::Image(strip);
}

std::uint16_t readU16(const std::string& raw, std::size_t at)
{
    return std::uint16_t(std::uint8_t(raw[at]) | std::uint8_t(raw[at + 1]) << 8);
}

int menuDepth = 0;
// The item id an owner-drawn entry that opens a sub-menu is given (all bits set).
constexpr std::uint32_t kSubMenuItemId = 0xFFFFFFFF;  // of MakeOwnerDraw, shared by all menus (built one at a time)

} // namespace

void EnsureGfxMenuToolBar()
{
    if (plat::resources::raw(kToolBarResourceType, kGfxMenuToolBar))
        return;
    AddToolBarResource(kGfxMenuToolBar, kGfxButtonWidth, kGfxButtonHeight,
                       std::vector<std::uint16_t>(std::begin(kGfxToolBarCommands), std::end(kGfxToolBarCommands)),
                       gfxMenuStrip);
}

CGfxPopupMenu::CGfxPopupMenu()
    : m_crText(plat::getSysColor(plat::COLOR_MENUTEXT)),
      m_crHighlightText(plat::getSysColor(plat::COLOR_HIGHLIGHTTEXT)),
      m_crFace(plat::getSysColor(plat::COLOR_BTNFACE)),
      m_crMenu(plat::getSysColor(plat::COLOR_MENU)),
      m_crHighlight(plat::getSysColor(plat::COLOR_HIGHLIGHT)),
      m_crLight(plat::getSysColor(plat::COLOR_BTNHIGHLIGHT)),
      m_crShadow(plat::getSysColor(plat::COLOR_BTNSHADOW)),
      m_crGrey(plat::getSysColor(plat::COLOR_GRAYTEXT))
{
    m_menuFont = plat::Font(plat::Font::menuFont());
    CreateBoldFont();
}

CGfxPopupMenu::~CGfxPopupMenu() = default;

bool CGfxPopupMenu::CreateBoldFont()
{
    plat::LogFont lf = m_menuFont.logFont();
    lf.weight = plat::FW_BOLD;
    m_boldFont = plat::Font(lf);
    m_bHasBold = true;
    return m_bHasBold;
}

bool CGfxPopupMenu::LoadToolBar(std::uint32_t resourceId)
{
    if (resourceId == kGfxMenuToolBar)
        EnsureGfxMenuToolBar();
    const std::optional<std::string> raw = plat::resources::raw(kToolBarResourceType, resourceId);
    // Version, width, height, count, then the ids: all of them inside the resource.
    if (!raw || raw->size() < 8 || readU16(*raw, 0) != kGfxToolBarVersion)
        return false;
    const int w = readU16(*raw, 2), h = readU16(*raw, 4), count = readU16(*raw, 6);
    if (w <= 0 || h <= 0 || raw->size() < 8 + std::size_t(count) * 2)
        return false;
    const std::optional<plat::Image> strip = plat::resources::bitmap(resourceId);
    if (!strip || strip->bitmap().isNull())
        return false;
    plat::ImageList images;
    if (!images.createFromStrip(*strip, w, kGfxMenuMaskColor))
        return false;
    images.setBkColor(m_crFace);
    m_images = images;
    m_cell = plat::Size{w, h};
    m_imageMap.clear();
    int next = 0;
    for (int i = 0; i < count; ++i) {
        const std::uint16_t id = readU16(*raw, 8 + 2 * std::size_t(i));
        if (id)
            m_imageMap.emplace_back(next++, id);
    }
    return true;
}

int CGfxPopupMenu::ImageOf(std::uint32_t command) const
{
    for (const auto& [image, id] : m_imageMap)
        if (id == command)
            return image;
    return -1;
}

CGfxPopupMenu::ItemRecord* CGfxPopupMenu::AddRecord(int kind, const std::string& text)
{
    auto record = std::make_unique<ItemRecord>();
    record->kind = kind;
    // At most 127 characters, never half a character.
    record->text = std::string(plat::utf8FirstChars(text, kMaxTextChars));
    record->image = kind < 0 ? kind : ImageOf(std::uint32_t(kind));
    m_items.push_back(std::move(record));
    return m_items.back().get();
}

void CGfxPopupMenu::MakeOwnerDraw(plat::Menu& menu)
{
    ++menuDepth;
    menu.setOwnerDraw([this](plat::MeasureItemStruct& mis) { MeasureItem(mis); },
                      [this](plat::DrawItemStruct& dis) { DrawItem(dis); });
    for (int pos = menu.getMenuItemCount() - 1; pos >= 0; --pos) {
        const plat::Menu::Item& item = menu.items()[pos];
        const std::uint32_t byPos = plat::MF_BYPOSITION;
        if (item.popup) {
            MakeOwnerDraw(*item.popup);
            if (!item.text.empty()) {
                ItemRecord* record = AddRecord(menuDepth == 1 ? kTitle : kSubMenu, item.text);
                const std::string text = item.text;
                const std::uint32_t state = item.flags & (plat::MF_GRAYED | plat::MF_DISABLED);
                menu.modifyMenu(pos, byPos | state | plat::MF_OWNERDRAW, kSubMenuItemId, text);
                menu.setMenuItemData(pos, byPos, reinterpret_cast<std::uintptr_t>(record));
            }
            continue;
        }
        if (item.flags & (plat::MF_OWNERDRAW | plat::MF_BITMAP))
            continue;
        const bool separator = (item.flags & plat::MF_SEPARATOR) != 0;
        ItemRecord* record = AddRecord(separator ? kSeparator : int(item.id), separator ? "--" : item.text);
        const std::uint32_t state = item.flags & (plat::MF_GRAYED | plat::MF_DISABLED | plat::MF_CHECKED |
                                                  plat::MF_SEPARATOR);
        const std::string text = item.text;
        const std::uint32_t id = item.id;
        menu.modifyMenu(pos, byPos | state | plat::MF_OWNERDRAW, id, text);
        menu.setMenuItemData(pos, byPos, reinterpret_cast<std::uintptr_t>(record));
    }
    --menuDepth;
}

void CGfxPopupMenu::UpdateMenuState(plat::Menu& menu, plat::CmdTarget& window) { menu.updateCommandUi(window, true); }

void CGfxPopupMenu::MeasureItem(plat::MeasureItemStruct& mis) const
{
    const auto* record = reinterpret_cast<const ItemRecord*>(mis.itemData);
    if (!record || mis.itemData == kGfxAllBits)
        return;
    if (record->kind == kSeparator) {
        mis.itemWidth = 10;
        mis.itemHeight = 6;
        return;
    }
    if (record->text.empty()) {
        mis.itemHeight = m_cell.cy + 5;
        mis.itemWidth = 100;
        return;
    }
    plat::Dc dc;
    dc.selectFont(m_menuFont);
    plat::Rect r{0, 0, 0, 0};
    if (record->kind == kTitle) {
        dc.drawText(record->text, r, plat::DT_SINGLELINE | plat::DT_VCENTER | plat::DT_CALCRECT);
        mis.itemWidth = r.width();
        mis.itemHeight = r.height();
        return;
    }
    dc.drawText(record->text, r, plat::DT_EXPANDTABS | plat::DT_CALCRECT);
    mis.itemHeight = std::max(m_cell.cy + 5, r.height());
    mis.itemWidth = r.width() + 17 + std::max(m_cell.cx, mis.itemHeight);
}

void CGfxPopupMenu::DrawItem(plat::DrawItemStruct& dis) const
{
    const auto* record = reinterpret_cast<const ItemRecord*>(dis.itemData);
    if (!record || !dis.dc)
        return;
    plat::Dc& dc = *dis.dc;
    const bool selected = dis.itemState & plat::ODS_SELECTED;
    const bool disabled = dis.itemState & (plat::ODS_GRAYED | plat::ODS_DISABLED);
    const bool checked = dis.itemState & plat::ODS_CHECKED;
    const bool isDefault = dis.itemState & plat::ODS_DEFAULT;
    const plat::Font oldFont = dc.selectFont(isDefault && m_bHasBold ? m_boldFont : m_menuFont);
    const plat::Color oldText = dc.textColor();
    const int oldMode = dc.bkMode();
    const plat::Rect item = dis.rcItem;
    const plat::Rect cell{item.left, item.top, item.left + item.height(), item.bottom};

    if (record->kind == kSeparator) {
        dc.selectPen(plat::Pen(plat::PS_SOLID, 1, m_crShadow));
        dc.moveTo(item.left + 2, item.top + 2);
        dc.lineTo(item.right - 2, item.top + 2);
        dc.selectPen(plat::Pen(plat::PS_SOLID, 1, m_crLight));
        dc.moveTo(item.left + 2, item.top + 3);
        dc.lineTo(item.right - 2, item.top + 3);
    } else if (record->kind == kTitle) {
        plat::Rect text = item;
        if (selected && !disabled) {
            text.top += 1;
            text.left += 2;
        }
        dc.fillSolidRect(text, m_crMenu);
        dc.setBkMode(plat::TRANSPARENT);
        dc.setTextColor(m_crText);
        dc.drawText(record->text, text, plat::DT_CENTER | plat::DT_SINGLELINE | plat::DT_VCENTER);
        if (selected && !disabled)
            dc.draw3dRect(item, m_crShadow, m_crLight);
    } else {
        plat::Rect text{cell.right + 1, item.top, item.right, item.bottom};
        dc.setBkMode(plat::TRANSPARENT);
        const plat::Color fill = selected ? m_crHighlight : m_crMenu;
        const bool hasImage = record->image >= 0 && record->image < m_images.count();
        dc.fillSolidRect(hasImage || checked ? text : item, fill);
        const plat::Color textColour = selected ? m_crHighlightText : m_crText;
        if (hasImage) {
            const plat::Size sz = m_images.imageSize();
            const int x = cell.left + (cell.width() - sz.cx) / 2;
            const int y = cell.top + (cell.height() - sz.cy) / 2;
            if (selected && !disabled)
                dc.draw3dRect(cell, m_crLight, m_crShadow);
            else
                dc.draw3dRect(cell, m_crMenu, m_crMenu);
            m_images.draw(dc, record->image, x, y, disabled ? plat::ILD_DISABLED : plat::ILD_TRANSPARENT);
        } else if (checked && m_checkMark.count() > 0) {
            const plat::Size sz = m_checkMark.imageSize();
            m_checkMark.draw(dc, 0, cell.left + (cell.width() - sz.cx) / 2,
                             cell.top + (cell.height() - sz.cy) / 2 - 2, plat::ILD_TRANSPARENT);
        }
        // Label, then the accelerator text after a tab, right-aligned.
        plat::Rect r = text;
        r.left += 2;
        r.right -= 15;
        const std::size_t tab = record->text.find('\t');
        auto drawLabel = [&](const plat::Rect& at) {
            plat::Rect a = at;
            if (tab == std::string::npos) {
                dc.drawText(record->text, a, plat::DT_EXPANDTABS | plat::DT_SINGLELINE | plat::DT_VCENTER);
                return;
            }
            dc.drawText(record->text.substr(0, tab), a, plat::DT_LEFT | plat::DT_SINGLELINE | plat::DT_VCENTER);
            plat::Rect b = at;
            dc.drawText(record->text.substr(tab + 1), b, plat::DT_RIGHT | plat::DT_SINGLELINE | plat::DT_VCENTER);
        };
        if (!disabled) {
            dc.setTextColor(textColour);
            drawLabel(r);
        } else if (selected) {
            dc.setTextColor(m_crMenu);
            drawLabel(r);
        } else {
            // Embossed: a light copy in the rectangle shrunk by a pixel, under the grey text.
            dc.setTextColor(m_crLight);
            drawLabel(plat::Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
            dc.setTextColor(m_crGrey);
            drawLabel(r);
        }
    }
    dc.setTextColor(oldText);
    dc.setBkMode(oldMode);
    dc.selectFont(oldFont);
}
