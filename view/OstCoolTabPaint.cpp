// The tab strip's skin (colours and images from the advance settings) and its painting.
#include "view/OstCoolTab.h"

#include "controls/SkinPainters.h"
#include "common/FileUtils.h"
#include "common/settings/PublicData.h"
#include "controls/CustomsMemDC.h"
#include "controls/SkinBitmaps.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/paint/Dc.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/PaintConstants.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr const char* kSkinSection = "Tab设置";
constexpr int kSkinFace = 2;
constexpr const char* kDropMark = " ▲";
constexpr plat::Color kBandColour = plat::rgb(136, 164, 190);
constexpr plat::Color kWhite = plat::rgb(255, 255, 255);
constexpr plat::Color kBlack = plat::rgb(0, 0, 0);
constexpr plat::Color kGrey = plat::rgb(128, 128, 128);
constexpr plat::Color kSystemBack = plat::rgb(72, 72, 72);
constexpr plat::Color kSystemMultiBack = plat::rgb(56, 66, 80);
constexpr plat::Color kFixedOrange = plat::rgb(255, 132, 7);

// Pass flags of one item drawing.
constexpr int kPassFixed = 0x1;
constexpr int kPassFirst = 0x2;
constexpr int kPassLast = 0x4;
constexpr int kPassRaised = 0x8;
constexpr int kPassLeftMark = 0x10;
constexpr int kPassRightMark = 0x20;
constexpr int kPassNextToSel = 0x40;
constexpr int kPassRightGroup = 0x80;
constexpr int kPassTreeArrow = 0x100;

// Label image sprites: columns of the image.
struct Span {
    int from, to;
};
constexpr Span kNormalLeft{0, 16};
constexpr Span kNormalMiddle{54, 151};
constexpr Span kNormalRight{197, 213};
constexpr Span kRaisedLeft{426, 442};
constexpr Span kRaisedMiddle{475, 479};
constexpr Span kRaisedRight{622, 638};
constexpr int kSpriteHeight = 32;

plat::Color NamedColour(const char* name, plat::Color fallback)
{
    CPublicData* data = GetPublicData();
    const ColorProperty* entry = data ? data->FindColorEntry(name) : nullptr;
    return entry ? entry->crColor : fallback;
}

int ReadSkinInt(const std::string& prefix, const char* key, int def)
{
    return plat::profile::readInt(kSkinSection, prefix + key, def, GetAdvanceFilePath());
}

plat::Color ReadSkinColour(const std::string& prefix, const char* key, const char* def)
{
    const std::string text = plat::profile::readString(kSkinSection, prefix + key, def, GetAdvanceFilePath());
    return ParseTabSkinColour(text, ParseTabSkinColour(def, plat::rgb(0, 0, 0)));
}

std::string ReadSkinImageName(const std::string& prefix, const char* key)
{
    return plat::profile::readString(kSkinSection, prefix + key, "", GetAdvanceFilePath());
}

// Along the strip: x for horizontal strips, y for vertical ones.
plat::Rect Along(const plat::Rect& area, int from, int to, bool horizontal)
{
    return horizontal ? plat::Rect{from, area.top, to, area.bottom} : plat::Rect{area.left, from, area.right, to};
}

// A sprite span of the label image drawn over dest (the span runs along the strip).
void DrawSprite(plat::Dc& dc, const plat::Image& image, const plat::Rect& dest, Span span, bool horizontal)
{
    if (image.isNull() || dest.isEmpty()) return;
    const plat::Rect source = horizontal ? plat::Rect{span.from, 0, span.to, kSpriteHeight}
                                         : plat::Rect{0, span.from, kSpriteHeight, span.to};
    dc.drawBitmap(dest, image.bitmap(), source);
}

} // namespace

plat::Color ParseTabSkinColour(const std::string& text, plat::Color fallback)
{
    if (text.find_first_not_of(" \t") == std::string::npos) return fallback;
    int parts[3] = {0, 0, 0};
    std::size_t at = 0;
    for (int i = 0; i < 3 && at <= text.size(); ++i) {
        const std::size_t comma = text.find(',', at);
        const std::string piece = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        parts[i] = std::clamp(std::atoi(piece.c_str()), 0, 255);
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return plat::rgb(std::uint8_t(parts[0]), std::uint8_t(parts[1]), std::uint8_t(parts[2]));
}

void TabSkin::Load(const std::string& prefix)
{
    topPlacement = ReadSkinInt(prefix, "报价TAB顶部显示", 0);
    advanced = ReadSkinInt(prefix, "页签使用高级模式显示", 0);
    backStart = ReadSkinColour(prefix, "背景开始颜色", "219,30,30");
    backEnd = ReadSkinColour(prefix, "背景终止颜色", "130,17,17");
    backDirection = ReadSkinInt(prefix, "背景方向", 0);
    selStart = ReadSkinColour(prefix, "选中开始颜色", "252,222,127");
    selEnd = ReadSkinColour(prefix, "选中终止颜色", "228,176,17");
    selDirection = ReadSkinInt(prefix, "选中方向", 0);
    fixedText = ReadSkinColour(prefix, "固定文本颜色", "255,255,0");
    pressedText = ReadSkinColour(prefix, "鼠标按下文本颜色", "255,0,0");
    normalText = ReadSkinColour(prefix, "标准文本颜色", "247,243,233");
    active = ReadSkinColour(prefix, "激活颜色", "212,208,200");
    separator = ReadSkinColour(prefix, "竖线颜色", "128,128,128");
    selectedText = ReadSkinColour(prefix, "选中文本颜色", "0,0,0");
    backImage = ReadSkinImageName(prefix, "label_back");
    topImage = ReadSkinImageName(prefix, "label_top");
    bottomImage = ReadSkinImageName(prefix, "label_bottom");
    leftImage = ReadSkinImageName(prefix, "label_left");
    rightImage = ReadSkinImageName(prefix, "label_right");
}

void COstCoolTab::LoadImage(plat::Image& image, const std::string& name, bool whiteKey)
{
    image = plat::Image{};
    // A name from the settings that is not a plain file name loads nothing.
    if (name.empty() || !plat::isSafeFileName(name)) return;
    const std::string path = GetSkinImagePath(name, kSkinFace);
    if (!plat::fileExists(path)) return;
    ++m_nImageLoads;
    if (!image.load(path)) {
        image = plat::Image{};
        return;
    }
    if (whiteKey) image.setKeyColor(kWhite);
}

void COstCoolTab::LoadSkin(const std::string& prefix)
{
    m_skin.Load(prefix);
    LoadImage(m_leftMark.image, "LabelMenuLeft.bmp", true);
    LoadImage(m_rightMark.image, "LabelMenuRight.bmp", true);
    m_addButton.image = plat::Image{};
    m_closeMark.image = plat::Image{};
    if (m_dwStyle & kTabStyleAddButton) LoadImage(m_addButton.image, "Label_AddMenu.png", false);
    if (m_dwStyle & kTabStyleCloseBoxes) LoadImage(m_closeMark.image, "label_close.png", false);
    LoadImage(m_backImage, m_skin.backImage, false);
    const std::string& label = IsHorizontal()                      ? m_skin.topImage
                               : (m_dwStyle & kTabStyleVertLeft)   ? m_skin.leftImage
                               : (m_dwStyle & kTabStyleVertRight)  ? m_skin.rightImage
                                                                   : m_skin.bottomImage;
    if (IsHorizontal() || (m_dwStyle & (kTabStyleVertLeft | kTabStyleVertRight))) LoadImage(m_labelImage, label, false);
    else m_labelImage = plat::Image{};
    LoadImage(m_itemBack, "TabItemBack.png", false);
    m_toolbarBack = plat::Image{};
    if ((m_dwStyle & kTabStyleTop) && !(m_dwStyle & kTabStyleEqualWidth)) {
        const std::string path = GetSkinImagePath("toolbar_Mid_back.bmp", IsDarkColourTemplate() ? kDarkButtonSkin : kClassicButtonSkin);
        if (plat::fileExists(path)) {
            ++m_nImageLoads;
            if (!m_toolbarBack.load(path)) m_toolbarBack = plat::Image{};
        }
    }
}

// ===== painting =====

void COstCoolTab::onPaint(plat::Dc& dc) { PaintTo(dc); }

void COstCoolTab::PaintTo(plat::Dc& target)
{
    if (IsListMode()) return;
    CCustomsMemDC mem(target, clientRect());
    plat::Dc& dc = mem.dc();
    dc.setBkMode(plat::TRANSPARENT);
    plat::FontSelect font(dc, StripFont());
    if (IsHorizontal()) PaintHorizontal(dc);
    else PaintVertical(dc);
    m_nPaintedSel = m_nCurSel;
}

void COstCoolTab::RecalcItemRects()
{
    if (!exists() || IsListMode()) return;
    const plat::Rect client = clientRect();
    if (client.isEmpty()) return;
    plat::Bitmap scratch = plat::Bitmap::create(client.width(), client.height());
    plat::Dc dc;
    const plat::Bitmap old = dc.selectBitmap(scratch);
    dc.setBkMode(plat::TRANSPARENT);
    {
        plat::FontSelect font(dc, StripFont());
        if (IsHorizontal()) PaintHorizontal(dc);
        else PaintVertical(dc);
    }
    dc.selectBitmap(old);
}

void COstCoolTab::PaintVertical(plat::Dc& dc)
{
    const plat::Rect client = clientRect();
    const bool system = (m_dwStyle & kTabStyleSystemColours) != 0;
    plat::Rect area = client;
    if (m_dwStyle & kTabStyleMultiRow) {
        dc.fillSolidRect(client, kBandColour);
        plat::Rect inner{client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
        dc.fillSolidRect(inner, system ? kSystemBack : kWhite);
        dc.frameRect(inner, plat::Brush(kBlack));
        area.top += 2, area.bottom -= 2;
    } else {
        dc.fillSolidRect(client, system ? kSystemBack : kWhite);
        dc.fillSolidRect(plat::Rect{client.left, client.top, client.right, client.top + 2}, kBandColour);
        dc.frameRect(plat::Rect{client.left, client.top + 2, client.right, client.bottom}, plat::Brush(kBlack));
        if (!m_backImage.isNull()) m_backImage.draw(dc, client);
        else if (m_skin.advanced == 1)
            FillGradientRect(dc, &client, m_skin.backStart, m_skin.backEnd, m_skin.backDirection != 0);
        area.top += 2;
    }
    PaintItems(dc, area, false);
}

void COstCoolTab::PaintHorizontal(plat::Dc& dc)
{
    const plat::Rect client = clientRect();
    const bool system = (m_dwStyle & kTabStyleSystemColours) != 0;
    plat::Rect area = client;
    if (m_dwStyle & kTabStyleMultiRow) {
        dc.fillSolidRect(client, kBandColour);
        area = plat::Rect{client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
        dc.fillSolidRect(area, system ? kSystemMultiBack : kWhite);
    } else if (m_dwStyle & (kTabStyleFlat | kTabStyleEqualWidth)) {
        dc.fillSolidRect(client, NamedColour("背景", kBlack));
        dc.frameRect(plat::Rect{client.left - 1, client.top, client.right + 1, client.bottom},
                     plat::Brush(NamedColour("页签边框", kGrey)));
        if (!m_backImage.isNull()) m_backImage.draw(dc, client);
        else {
            if (m_skin.advanced == 1)
                FillGradientRect(dc, &client, m_skin.backStart, m_skin.backEnd, m_skin.backDirection != 0);
            area.top += 1;
        }
    } else {
        if (!m_toolbarBack.isNull()) m_toolbarBack.draw(dc, client);
        else dc.fillSolidRect(client, NamedColour("Tab背景", NamedColour("背景", kBlack)));
        if (!m_backImage.isNull()) m_backImage.draw(dc, client);
        else {
            if (m_skin.advanced == 1)
                FillGradientRect(dc, &client, m_skin.backStart, m_skin.backEnd, m_skin.backDirection != 0);
            area.top += 2;
            area.bottom -= 2;
        }
    }
    PaintItems(dc, area, true);
}

int COstCoolTab::ItemWidth(const OstTCItem& item, bool fixed, int cell) const
{
    if (item.image != -1) return 14;
    const int text = TextWidth(item.text);
    int w;
    if (m_dwStyle & kTabStyleMultiRow) {
        w = item.text.size() < 9 ? text + 6 + (HasLabelImage() ? 16 : 0) : text;
        w = std::min(w, cell);
    } else if ((m_dwStyle & kTabStyleEqualWidth) && !fixed) {
        w = cell;
    } else {
        w = text + 16;
        if (HasLabelImage() && item.id != kTabIdLeftItem) {
            w += 8;
            if (!fixed && HasCloseImage()) w += 14;
        }
    }
    return w;
}

void COstCoolTab::PaintItems(plat::Dc& dc, const plat::Rect& area, bool horizontal)
{
    const int areaStart = horizontal ? area.left : area.top;
    int pos = areaStart;
    m_leftMark.index = -1;
    m_rightMark.index = -1;
    for (auto& tab : m_tabs) tab->rect = tab->closeRect = tab->dropRect = plat::Rect{};

    // 1. The fixed left group.
    const int fixedCount = int(m_fixedItems.size());
    for (int i = 0; i < fixedCount; ++i) {
        OstTCItem& item = *m_fixedItems[std::size_t(i)];
        int flags = kPassFixed;
        if (i == 0 || m_fixedItems[std::size_t(i - 1)]->id == kTabIdLeftItem) flags |= kPassFirst;
        if (i == fixedCount - 1) flags |= kPassLast;
        if (item.id == kTabIdLeftItem) flags |= kPassTreeArrow;
        if (horizontal && i == m_nFixedSel) flags |= kPassRaised;
        const int w = ItemWidth(item, true, 0);
        const plat::Rect r = Along(area, pos, pos + w, horizontal);
        DrawItem(dc, item, r, flags, horizontal);
        pos += w;
    }
    if (m_codeMarket != 0 && fixedCount > 0 && !m_strCode.empty()) {
        plat::Rect under = m_fixedItems[0]->rect;
        under.top = under.bottom - (under.height() / 2);
        dc.setTextColor(NamedColour("文字", kBlack));
        dc.drawText(m_strCode.substr(0, 6), under, plat::DT_CENTER | plat::DT_SINGLELINE | plat::DT_VCENTER);
    }

    // 2. The tabs.
    plat::Rect tabArea = area;
    const int rightWidth = GetRightGroupWidth();
    if (horizontal) tabArea.right -= rightWidth;
    else tabArea.bottom -= rightWidth;
    const int areaEnd = horizontal ? tabArea.right : tabArea.bottom;
    const int count = int(m_tabs.size());
    if (m_dwStyle & kTabStyleEqualWidth) {
        m_nFirstVisible = 0;
        m_dwStyle &= ~kTabStyleLeftList;
    }
    const bool multi = (m_dwStyle & kTabStyleMultiRow) != 0;
    const int rows = multi ? std::max<int>(1, m_nRowCount) : 1;
    const int perRow = multi ? std::max(1, (count + 1) / rows) : std::max(1, count);
    const int length = areaEnd - pos;
    const int cell = multi ? (horizontal ? tabArea.width() : tabArea.height()) / perRow : length / std::max(1, count);
    const int remainder = multi ? 0 : length - cell * std::max(1, count);
    if (count > 0 && cell >= 1) {
        const int reserve = (m_dwStyle & kTabStyleAddButton) ? 48 : 16;
        const int tabsStart = pos;
        plat::Rect row = tabArea;
        if (multi && rows == 2) {
            if (horizontal) row.bottom = row.top + tabArea.height() / 2;
            else row.right = row.left + tabArea.width() / 2;
        }
        int lastDrawn = -1;
        for (int i = std::max<int>(0, m_nFirstVisible); i < count; ++i) {
            OstTCItem& tab = *m_tabs[std::size_t(i)];
            if (multi && rows == 2 && i == perRow) {
                pos = horizontal ? tabArea.left : tabArea.top;
                row = tabArea;
                if (horizontal) row.top = tabArea.top + tabArea.height() / 2;
                else row.left = tabArea.left + tabArea.width() / 2;
            }
            int w = ItemWidth(tab, false, cell);
            if ((m_dwStyle & kTabStyleEqualWidth) && i == count - 1) w += remainder;
            int flags = 0;
            if (i == m_nFirstVisible) flags |= kPassFirst;
            if (i == count - 1) flags |= kPassLast;
            if (i == m_nCurSel || i == m_nHotItem) flags |= kPassRaised;
            if (i == m_nFirstVisible && m_nFirstVisible > 0) {
                flags |= kPassLeftMark;
                m_leftMark.index = m_nFirstVisible;
            }
            if (i == m_nHotItem && m_nCurSel >= 0 && i == m_nCurSel + 1) flags |= kPassNextToSel;
            int start = pos;
            if ((flags & kPassLeftMark) && !m_leftMark.image.isNull()) start += 16 + (HasLabelImage() ? 10 : 0);
            const bool fits = start + w + reserve <= areaEnd || (m_dwStyle & kTabStyleEqualWidth) || multi;
            if (!fits) {
                m_rightMark.index = i;
                if (lastDrawn >= 0) {
                    OstTCItem& before = *m_tabs[std::size_t(lastDrawn)];
                    const plat::Rect r = before.rect;
                    DrawItem(dc, before, r, before.drawFlags | kPassLast | kPassRightMark, horizontal);
                    pos = horizontal ? r.right : r.bottom;
                } else {
                    pos = tabsStart;
                }
                for (int j = i; j < count; ++j) m_tabs[std::size_t(j)]->rect = plat::Rect{};
                break;
            }
            if (flags & kPassLeftMark) {
                m_leftMark.rect = Along(row, pos, pos + 16, horizontal);
                if (!m_leftMark.image.isNull()) m_leftMark.image.draw(dc, m_leftMark.rect);
            }
            DrawItem(dc, tab, Along(row, start, start + w, horizontal), flags, horizontal);
            lastDrawn = i;
            pos = start + w;
            if (m_nIndent < 6) pos -= m_nIndent;
        }
        // The selected and the hot tab once more, raised, over their neighbours.
        for (int raised : {int(m_nCurSel), int(m_nHotItem)}) {
            if (raised < 0 || raised >= count) continue;
            OstTCItem& tab = *m_tabs[std::size_t(raised)];
            if (!tab.rect.isEmpty()) DrawItem(dc, tab, tab.rect, tab.drawFlags | kPassRaised, horizontal);
        }
        // Close boxes.
        if ((m_dwStyle & kTabStyleCloseBoxes) && HasCloseImage()) {
            const int last = m_rightMark.index >= 0 ? m_rightMark.index : count - 1;
            for (int i = std::max<int>(0, m_nFirstVisible); i <= last && i < count; ++i) {
                OstTCItem& tab = *m_tabs[std::size_t(i)];
                if (tab.rect.isEmpty()) continue;
                const Span sprite = i == m_nHotClose ? Span{16, 32} : Span{0, 16};
                const plat::Rect box = horizontal
                    ? plat::Rect{tab.rect.right - 10, tab.rect.top, tab.rect.right + 6, tab.rect.bottom}
                    : plat::Rect{tab.rect.left, tab.rect.bottom - 10, tab.rect.right, tab.rect.bottom + 6};
                dc.drawBitmap(box, m_closeMark.image.bitmap(), plat::Rect{sprite.from, 0, sprite.to, 34});
                tab.closeRect = horizontal ? plat::Rect{tab.rect.right - 5, 10, tab.rect.right + 3, 20}
                                           : plat::Rect{tab.rect.left, tab.rect.bottom - 8, tab.rect.left + 10, tab.rect.bottom};
            }
        }
        // The right mark and the add button.
        if (m_rightMark.index >= 0 && !m_rightMark.image.isNull()) {
            const int at = areaEnd + (horizontal ? (HasLabelImage() ? 16 : 5) : (HasLabelImage() ? 16 : 0));
            m_rightMark.rect = Along(tabArea, at, at + 16, horizontal);
            m_rightMark.image.draw(dc, m_rightMark.rect);
            pos = at + 16;
        }
        if ((m_dwStyle & kTabStyleAddButton) && !m_addButton.image.isNull()) {
            const int at = pos + (horizontal ? 10 : 16);
            m_addButton.rect = Along(tabArea, at, at + 32, horizontal);
            dc.drawBitmap(m_addButton.rect, m_addButton.image.bitmap(), plat::Rect{0, 0, 32, 34});
        }
    }

    // 3. The fixed right group.
    int right = (horizontal ? area.right : area.bottom) - rightWidth;
    for (auto& item : m_rightItems) {
        const int w = TextWidth(item->text) + 12;
        DrawItem(dc, *item, Along(area, right, right + w, horizontal), kPassFixed | kPassRightGroup, horizontal);
        right += w;
    }
}

void COstCoolTab::DrawItem(plat::Dc& dc, OstTCItem& item, const plat::Rect& r, int flags, bool horizontal)
{
    item.rect = r;
    item.drawFlags = flags & ~(kPassRaised | kPassRightMark);
    const bool fixed = (flags & kPassFixed) != 0;
    const bool raised = (flags & kPassRaised) != 0;
    const bool hasMenu = item.dropWidth > 0 || item.text.find(kDropMark) != std::string::npos;
    const bool flat = (m_dwStyle & (kTabStyleFlat | kTabStyleEqualWidth)) != 0;
    plat::Color text, back, sep;
    if (m_skin.advanced == 1) {
        text = fixed && !hasMenu ? m_skin.fixedText : raised ? m_skin.pressedText : m_skin.normalText;
        back = m_skin.active;
        sep = m_skin.separator;
    } else if (m_skin.advanced != 0) {
        text = fixed && !hasMenu ? m_skin.fixedText : raised ? m_skin.pressedText : m_skin.normalText;
        back = kGrey;
        sep = kGrey;
    } else if (flat) {
        text = fixed && !hasMenu ? (raised ? kWhite : NamedColour("日线周期高亮", kFixedOrange))
                                 : (raised ? kWhite : NamedColour("页签栏目字体颜色", kBlack));
        back = NamedColour("页签栏目选中背景", kGrey);
        sep = NamedColour("页签边框", kGrey);
    } else {
        text = fixed && !hasMenu ? kFixedOrange : raised ? kWhite : kBlack;
        back = kGrey;
        sep = kGrey;
    }
    plat::Rect textRect = r;
    const int start = horizontal ? r.left : r.top;
    const int end = horizontal ? r.right : r.bottom;
    if (!raised) {
        if (!HasLabelImage()) {
            if (horizontal) {
                if (flat) dc.fillSolidRect(r, NamedColour("页签栏目背景", kWhite));
                const bool lastOfTop = (flags & kPassLast) && !fixed && (m_dwStyle & kTabStyleTop) && !flat;
                if (!lastOfTop) dc.fillSolidRect(plat::Rect{r.right - 1, r.top, r.right, r.bottom}, sep);
            } else {
                dc.fillSolidRect(plat::Rect{r.left + 2, r.bottom - 1, r.right - 2, r.bottom}, sep);
            }
        } else if (item.rect.isEmpty() == false) {
            DrawSprite(dc, m_labelImage, Along(r, start, start + 16, horizontal), kNormalLeft, horizontal);
            if ((flags & (kPassFirst | kPassLast)) && !fixed)
                DrawSprite(dc, m_labelImage, Along(r, end, end + 16, horizontal), kNormalRight, horizontal);
            DrawSprite(dc, m_labelImage, Along(r, start + 16, end, horizontal), kNormalMiddle, horizontal);
            if (!fixed && (!horizontal || HasCloseImage())) {
                if (horizontal) textRect.left -= 10, textRect.right -= 10, textRect.top += 1, textRect.bottom += 1;
                else textRect.top -= 10, textRect.bottom -= 10;
            }
        }
    } else if (HasLabelImage()) {
        if (m_skin.advanced == 1) {
            if (!(flags & kPassFirst) && !(flags & kPassNextToSel))
                DrawSprite(dc, m_labelImage, Along(r, start, start + 16, horizontal), kNormalRight, horizontal);
            DrawSprite(dc, m_labelImage, Along(r, start, start + 16, horizontal), kRaisedLeft, horizontal);
            DrawSprite(dc, m_labelImage, Along(r, end, end + 16, horizontal), kRaisedRight, horizontal);
            DrawSprite(dc, m_labelImage, Along(r, start + 16, end, horizontal), kRaisedMiddle, horizontal);
        }
    } else if (m_skin.advanced == 1) {
        if (!m_itemBack.isNull() && horizontal) {
            m_itemBack.draw(dc, plat::Rect{r.left - 1, r.top - 1, r.right, r.bottom + 1});
        } else {
            plat::Rect fill = r;
            if (horizontal) fill.right -= item.dropWidth;
            else fill.bottom -= item.dropWidth;
            FillGradientRect(dc, &fill, m_skin.selStart, m_skin.selEnd, m_skin.selDirection != 0);
        }
        text = m_skin.selectedText;
    } else if (!(m_dwStyle & kTabStyleMultiRow)) {
        plat::Rect fill = r;
        if (m_dwStyle & kTabStyleTop) fill.top -= 1, fill.bottom += 1;
        fill = plat::Rect{fill.left + 1, fill.top + 1, fill.right - 1, fill.bottom - 1};
        dc.fillSolidRect(fill, back);
    }
    if (item.id == kTabIdLeftItem && (m_dwStyle & (kTabStyleVertLeft | kTabStyleTop))) return;  // the tree arrow
    DrawItemText(dc, item, textRect, text, horizontal);
    if (item.text.find(kDropMark) != std::string::npos) {
        item.dropRect = horizontal ? plat::Rect{r.right - 24, r.top, r.right, r.bottom}
                                   : plat::Rect{r.left, r.bottom - 24, r.right, r.bottom};
    }
}

void COstCoolTab::DrawItemText(plat::Dc& dc, const OstTCItem& item, plat::Rect r, plat::Color colour,
                               bool horizontal)
{
    dc.setTextColor(colour);
    if (horizontal) {
        const unsigned centre = (m_dwStyle & kTabStyleEqualWidth) ? 0u : plat::DT_CENTER;
        dc.drawText(item.text, r, centre | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_END_ELLIPSIS);
        return;
    }
    // One character a line, centred as a column.
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < item.text.size();) {
        std::size_t n = 1;
        const unsigned char c = static_cast<unsigned char>(item.text[i]);
        if (c >= 0xF0) n = 4;
        else if (c >= 0xE0) n = 3;
        else if (c >= 0xC0) n = 2;
        chars.push_back(item.text.substr(i, n));
        i += n;
    }
    const int line = dc.getTextExtent("A").cy;
    int y = r.top + (r.height() - line * int(chars.size())) / 2;
    for (const std::string& ch : chars) {
        plat::Rect cell{r.left, y, r.right, y + line};
        dc.drawText(ch, cell, plat::DT_CENTER | plat::DT_SINGLELINE);
        y += line;
    }
}
