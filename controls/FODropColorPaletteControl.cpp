#include "controls/FODropColorPaletteControl.h"

#include "platform/controls/Dialog.h"
#include "platform/paint/Dc.h"
#include "platform/paint/StockObjects.h"
#include "platform/ui/Window.h"
#include "controls/FOSysColorCache.h"

#include <algorithm>

namespace {

constexpr plat::Color kPaletteWhite = plat::rgb(255, 255, 255);
constexpr plat::Color kPaletteBlack = plat::rgb(0, 0, 0);
constexpr int kPopupTopExtra = 10;
constexpr char kLineStyleText[] = "设置线条风格...";

// A sunken line: shadow on the top and left, white on the bottom and right.
void DrawSunken(plat::Dc* dc, const plat::Rect& r)
{
    dc->draw3dRect(r, GetFOSysColorCache().buttonShadowColor, kPaletteWhite);
}

} // namespace

const std::array<plat::Color, CFODropColorPaletteControl::kCellCount>& CFODropColorPaletteControl::DefaultColors()
{
    static const std::array<plat::Color, kCellCount> colours = {
        0xFFFFFF, 0xE0E0E0, 0xC0C0C0, 0x808080, 0x404040, 0x000000,
        0xC0C0FF, 0x8080FF, 0x0000FF, 0x0000C0, 0x000080, 0x000040,
        0xC0E0FF, 0x80E0FF, 0x00C0FF, 0x0080FF, 0x004080, 0x404080,
        0xC0FFFF, 0x80FFFF, 0x00FFFF, 0x00C0C0, 0x008080, 0x004040,
        0xC0FFC0, 0x80FF80, 0x00FF00, 0x00C000, 0x008000, 0x004000,
        0xFFFFC0, 0xFFFF80, 0xFFFF00, 0xC0C000, 0x808000, 0x404000,
        0xFFC0C0, 0xFF8080, 0xFF0000, 0xC00000, 0x800000, 0x400000,
        0xFFC0FF, 0xFF80FF, 0xFF00FF, 0xC000C0, 0x800080, 0x400040,
    };
    return colours;
}

CFODropColorPaletteControl::CFODropColorPaletteControl() : m_Font(plat::Font::defaultGui()) {}

bool CFODropColorPaletteControl::Create(plat::Window* owner, plat::Color colour, const plat::Rect& rect, bool popup)
{
    m_rcControl = rect;
    m_pOwner = owner;
    m_crCurrent = colour;
    m_bPopup = popup;
    m_bPosted = false;
    Layout();
    return true;
}

void CFODropColorPaletteControl::Relayout(const plat::Rect& client)
{
    m_rcControl = client;
    Layout();
}

void CFODropColorPaletteControl::LoadDefaultColors()
{
    const auto& colours = DefaultColors();
    for (int q = 0; q < kCellCount; ++q) {
        const int r = q / m_nColumns, c = q % m_nColumns;
        m_Cells[std::size_t(q)].SetColor(colours[std::size_t(c * m_nRows + r)]);
    }
}

void CFODropColorPaletteControl::Layout()
{
    LoadDefaultColors();
    plat::Rect r = m_rcControl;
    r.left += m_nSideMargin;
    r.right -= m_nSideMargin;
    r.bottom -= m_nSideMargin;
    r.top += 4;
    if (m_bShowMore) {
        m_rcSeparator = plat::Rect{r.left, r.bottom - 22, r.right, r.bottom - 18};
        m_rcButton = plat::Rect{r.left, r.bottom - 18, r.right, r.bottom};
        m_rcFullButton = m_rcButton;
        r.bottom -= 24;
    } else {
        m_rcButton = m_rcFullButton = m_rcSeparator = plat::Rect{};
    }
    if (m_bPopup) r.top += kPopupTopExtra;
    LayoutCells(r);
}

void CFODropColorPaletteControl::LayoutCells(const plat::Rect& r)
{
    m_rcCells = r;
    auto xEdge = [&](int i) { return r.left + int(r.width() * (1.0 / m_nColumns) * i); };
    auto yEdge = [&](int j) { return r.top + int(r.height() * (1.0 / m_nRows) * j); };
    for (int q = 0; q < kCellCount; ++q) {
        const int c = q % m_nColumns, row = q / m_nColumns;
        m_Cells[std::size_t(q)].SetRect(plat::Rect{xEdge(c), yEdge(row), xEdge(c + 1), yEdge(row + 1)});
    }
}

int CFODropColorPaletteControl::GetSelectedCell() const
{
    int found = -1;
    for (int q = 0; q < kCellCount; ++q)
        if (m_Cells[std::size_t(q)].GetColor() == m_crCurrent) found = q;
    return found;
}

plat::Rect CFODropColorPaletteControl::LineStyleHalf() const
{
    plat::Rect r = m_rcFullButton;
    r.right = r.left + r.width() / 2;
    return r;
}

plat::Rect CFODropColorPaletteControl::MorePart() const
{
    plat::Rect r = m_rcFullButton;
    if (m_bShowLineStyle) r.left = LineStyleHalf().right + 1;
    return r;
}

// --- painting ---------------------------------------------------------------------------------

void CFODropColorPaletteControl::OnDraw(plat::Dc* dc)
{
    const CFOSysColorCache& sys = GetFOSysColorCache();
    const plat::Font oldFont = dc->selectFont(m_Font);
    dc->fillSolidRect(m_rcControl, sys.buttonFaceColor);
    if (m_bPopup) {
        DrawSunken(dc, plat::Rect{m_rcControl.left + m_nSideMargin, m_rcControl.top + kPopupTopExtra,
                                  m_rcControl.right - m_nSideMargin, m_rcControl.top + 12});
    }
    DrawFrame(dc, m_rcControl, m_nFrameStyle);
    for (auto& cell : m_Cells) cell.Draw(dc);
    const int selected = GetSelectedCell();
    if (selected >= 0) m_Cells[std::size_t(selected)].DrawSelection(dc);
    if (m_bShowMore) {
        plat::Rect sep = m_rcSeparator;
        sep.bottom -= 2;
        DrawSunken(dc, sep);
        DrawButtons(dc, selected < 0);
        if (m_bShowLineStyle) {
            if (m_bLineStyleHot) DrawHotFrame(dc, LineStyleHalf());
            if (m_bMoreHot) DrawHotFrame(dc, MorePart());
        } else if (m_bMoreHot) {
            DrawHotFrame(dc, m_rcFullButton);
        }
    }
    dc->selectFont(oldFont);
}

void CFODropColorPaletteControl::DrawFrame(plat::Dc* dc, const plat::Rect& rect, int style)
{
    if (style != 2) return;
    dc->draw3dRect(rect, kPaletteWhite, kPaletteBlack);
    dc->draw3dRect(InflatedRect(rect, -1), GetFOSysColorCache().buttonFaceColor, GetFOSysColorCache().buttonShadowColor);
}

void CFODropColorPaletteControl::DrawHotFrame(plat::Dc* dc, const plat::Rect& rect)
{
    const plat::Rect inner = InflatedRect(rect, -1);
    dc->frameRect(inner, plat::Brush(kPaletteWhite));
    dc->frameRect(InflatedRect(inner, -1), plat::Brush(kPaletteWhite));
    dc->frameRect(InflatedRect(rect, 1), plat::Brush(kPaletteBlack));
}

void CFODropColorPaletteControl::DrawButtons(plat::Dc* dc, bool showSwatch)
{
    const CFOSysColorCache& sys = GetFOSysColorCache();
    dc->fillSolidRect(m_rcButton, sys.buttonFaceColor);
    m_rcButton = m_rcFullButton;
    plat::Rect lineStyle;
    plat::Rect more = m_rcButton;
    if (m_bShowLineStyle) {
        lineStyle = LineStyleHalf();
        more.left = lineStyle.right + 1;
    }
    plat::Rect moreText = more;
    plat::Rect swatch;
    if (showSwatch) {
        swatch = plat::Rect{more.right - kSwatchWidth, more.top, more.right, more.bottom};
        moreText.right = more.right - 23;
    }
    dc->setBkMode(plat::TRANSPARENT);
    const plat::Color oldText = dc->setTextColor(kPaletteBlack);
    constexpr unsigned kCentred = plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE;
    if (!m_strMoreText.empty()) {
        plat::Rect t = InflatedRect(moreText, -2);
        dc->drawText(m_strMoreText, t, kCentred);
    }
    if (m_bShowLineStyle) {
        plat::Rect t = InflatedRect(lineStyle, -2);
        dc->drawText(kLineStyleText, t, kCentred);
    }
    dc->setTextColor(oldText);
    if (showSwatch) {
        DrawSunken(dc, swatch);
        const plat::Rect fill = InflatedRect(swatch, -4);
        dc->fillSolidRect(fill, m_crCurrent);
        dc->frameRect(fill, plat::Brush(sys.buttonShadowColor));
    }
    if (m_bShowLineStyle) m_rcButton.left = m_rcFullButton.left;
}

// --- choices ----------------------------------------------------------------------------------

void CFODropColorPaletteControl::Post(plat::MsgId msg, plat::Color colour, plat::LParam l)
{
    m_bPosted = true;
    if (m_pOwner) m_pOwner->post(msg, plat::WParam(colour), l);
}

void CFODropColorPaletteControl::HideOwnerIfPopup()
{
    if (m_bPopup && m_pOwner && m_pOwner->exists()) m_pOwner->show(plat::SW_HIDE);
}

void CFODropColorPaletteControl::InvalidateCell(int index)
{
    if (index < 0 || !m_pOwner || !m_pOwner->exists()) return;
    m_pOwner->invalidateRect(InflatedRect(m_Cells[std::size_t(index)].GetRect(), 2), false);
}

void CFODropColorPaletteControl::InvalidateButtons()
{
    if (m_bShowMore && m_pOwner && m_pOwner->exists()) m_pOwner->invalidateRect(m_rcFullButton, false);
}

void CFODropColorPaletteControl::SetCurrentColor(plat::Color colour)
{
    const int old = GetSelectedCell();
    m_crCurrent = colour;
    InvalidateCell(old);
    InvalidateCell(GetSelectedCell());
    if (old < 0) InvalidateButtons();  // the swatch goes
}

void CFODropColorPaletteControl::SetLineStyleButton(bool show, bool redraw)
{
    m_bShowLineStyle = show;
    if (redraw) InvalidateButtons();
}

bool CFODropColorPaletteControl::SelectAt(int x, int y)
{
    for (auto& cell : m_Cells) {
        if (!cell.HitTest(x, y)) continue;
        SetCurrentColor(cell.GetColor());
        return true;
    }
    return false;
}

void CFODropColorPaletteControl::Pick(plat::Color colour, plat::LParam l)
{
    if (!m_bLineStyleHot) Post(kPaletteColourChosen, colour, l);
    InvalidateButtons();
    HideOwnerIfPopup();
}

void CFODropColorPaletteControl::Cancel(plat::Color colour, plat::LParam l)
{
    Post(kPaletteCancelled, colour, l);
    InvalidateButtons();
    HideOwnerIfPopup();
}

// --- input ------------------------------------------------------------------------------------

void CFODropColorPaletteControl::OnLButtonDown(plat::Point p)
{
    if (!m_pOwner) return;
    m_pOwner->setCapture();
    m_pOwner->setFocus();
    OnMouseMove(p);
}

void CFODropColorPaletteControl::OnMouseMove(plat::Point p)
{
    if (!m_pOwner || plat::Window::capture() != m_pOwner->id()) return;
    const bool hit = SelectAt(p.x, p.y);
    const bool wasHot = m_bMoreHot || m_bLineStyleHot;
    m_bMoreHot = m_bLineStyleHot = false;
    if (!hit && m_bShowMore && m_rcFullButton.contains(p)) {
        if (m_bShowLineStyle && LineStyleHalf().contains(p)) m_bLineStyleHot = true;
        else m_bMoreHot = true;
    }
    if (wasHot || m_bMoreHot || m_bLineStyleHot) InvalidateButtons();
}

void CFODropColorPaletteControl::OnLButtonUp(plat::Point p)
{
    if (m_pOwner && plat::Window::capture() == m_pOwner->id()) plat::Window::releaseCapture();
    if (m_bMoreHot || m_bLineStyleHot) {
        m_bMoreHot = false;  // the line-style flag stays until the next move
        InvalidateButtons();
    }
    for (auto& cell : m_Cells) {
        if (!cell.HitTest(p.x, p.y)) continue;
        Pick(cell.GetColor());
        return;
    }
    if (!m_bShowMore || !m_rcFullButton.contains(p)) return;
    if (m_bShowLineStyle && LineStyleHalf().contains(p)) Post(kPaletteLineStyle, m_crCurrent, 0);
    else if (MorePart().contains(p) || !m_bShowLineStyle) Post(kPaletteMoreColours, m_crCurrent, 0);
    else return;
    HideOwnerIfPopup();
}

void CFODropColorPaletteControl::OnKeyDown(std::uint32_t vk, bool shift)
{
    if (vk < plat::VK_CANCEL || vk > plat::VK_DOWN) return;
    int cell = std::max(0, GetSelectedCell());
    const int last = kCellCount - 1;
    switch (vk) {
    case plat::VK_ESCAPE:
    case plat::VK_CANCEL:
        if (m_bPopup) Cancel(m_crCurrent);
        return;
    case plat::VK_RETURN:
        if (m_bPopup) Pick(m_crCurrent);
        return;
    case plat::VK_TAB:
        if (shift) {
            // Back to the previous tab stop of the dialog the palette sits in.
            if (auto* dlg = dynamic_cast<plat::Dialog*>(m_pOwner ? m_pOwner->parent() : nullptr)) dlg->nextDlgCtrl(true);
            return;
        }
        if (!m_bShowMore) return;
        Post(kPaletteMoreColours, m_crCurrent, 0);
        HideOwnerIfPopup();
        return;
    case plat::VK_LEFT:
        if (cell == 0) return;
        --cell;  // from column 0 this is the last column of the previous row
        break;
    case plat::VK_RIGHT:
        cell = cell == last ? 0 : cell + 1;
        break;
    case plat::VK_UP:
        cell = cell < m_nColumns ? cell + (m_nRows - 1) * m_nColumns : cell - m_nColumns;
        break;
    case plat::VK_DOWN:
        cell = cell >= (m_nRows - 1) * m_nColumns ? cell % m_nColumns : cell + m_nColumns;
        break;
    default:
        return;
    }
    SetCurrentColor(m_Cells[std::size_t(cell)].GetColor());
}
