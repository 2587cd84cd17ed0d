#include "controls/OstButton.h"

#include "controls/OstToolBarImages.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Input.h"

#include <algorithm>

namespace {

constexpr int kOstPictureMargin = 5;
constexpr int kOstIdealPadding = 10;

bool OstContains(const plat::Rect& r, plat::Point p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

bool OstAnyButtonHeld()
{
    return plat::getKeyState(plat::VK_LBUTTON) < 0 || plat::getKeyState(plat::VK_RBUTTON) < 0 ||
           plat::getKeyState(plat::VK_MBUTTON) < 0;
}

plat::Rect OstDeflated(const plat::Rect& r, int n) { return plat::Rect{r.left + n, r.top + n, r.right - n, r.bottom - n}; }

} // namespace

COstButton::COstButton()
{
    m_pColours = &GetSysColorSet();
    m_pFont = &m_pColours->fontRegular;
}

COstButton::~COstButton() { destroy(); }

void COstButton::adjustCreateStyle(std::uint32_t& style, std::uint32_t&)
{
    // Always self-drawn, never the default button.
    style = (style & ~plat::BS_TYPEMASK) | plat::BS_OWNERDRAW;
}

void COstButton::FreeImages()
{
    // Pictures are values here: freeing them is dropping them, owned or not.
    m_hBitmap = {};
    m_hBitmapHot = {};
    m_hIcon = {};
    m_hIconHot = {};
    m_nSmallImage = -1;
    m_bOwnsImages = false;
    m_sizeImage = {0, 0};
}

plat::Size COstButton::GetIdealSize(bool noResize)
{
    plat::Dc dc;
    dc.selectFont(m_pFont ? *m_pFont : font());
    const std::string caption = text();
    const plat::Size textSize = dc.getTextExtent(caption.empty() ? std::string_view(" ") : std::string_view(caption));
    const int textWidth = caption.empty() ? 0 : textSize.cx;
    plat::Size size{textWidth + m_sizeImage.cx + kOstIdealPadding, std::max(m_sizeImage.cy, textSize.cy) + kOstIdealPadding};
    if (!caption.empty())
        size.cx += kOstIdealPadding;
    if (!noResize && exists())
        setWindowPos(0, 0, 0, size.cx, size.cy, plat::SWP_NOMOVE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
    return size;
}

void COstButton::DrawFocus(plat::Dc& dc, const plat::Rect& rect)
{
    dc.drawFocusRect(OstDeflated(rect, m_nBorderStyle == kOstButtonBorderFlat ? 2 : 3));
}

void COstButton::SetBitmaps(const plat::Image& bitmap, bool owns, const plat::Image& hotBitmap)
{
    FreeImages();
    if (bitmap.isNull())
        return;
    m_hBitmap = bitmap;
    m_hBitmapHot = hotBitmap;
    m_bOwnsImages = owns;
    m_sizeImage = bitmap.size();
}

void COstButton::SetIcons(const plat::Icon& icon, bool owns, const plat::Icon& hotIcon)
{
    FreeImages();
    if (icon.isNull())
        return;
    m_hIcon = icon;
    m_hIconHot = hotIcon;
    m_bOwnsImages = owns;
    m_sizeImage = icon.size();
}

void COstButton::LoadBitmaps(std::uint32_t id, std::uint32_t hotId, std::string_view module)
{
    FreeImages();
    if (id == 0)
        return;
    const std::optional<plat::Image> bitmap = plat::resources::bitmapWith3dColors(id, module);
    if (!bitmap) {
        if (exists())
            show(plat::SW_HIDE);
        return;
    }
    std::optional<plat::Image> hot;
    if (hotId)
        hot = plat::resources::bitmapWith3dColors(hotId, module);
    SetBitmaps(*bitmap, true, hot ? *hot : plat::Image());
    if (exists())
        invalidate();
}

void COstButton::SetTooltipText(const std::string& tip)
{
    if (tip.empty()) {
        if (m_pToolTip)
            m_pToolTip->activate(false);
        return;
    }
    if (!m_pToolTip) {
        auto tooltip = std::make_unique<plat::ToolTip>();
        if (!exists() || !tooltip->create(this, plat::TTS_ALWAYSTIP))
            return;
        tooltip->addTool(*this, tip);
        m_pToolTip = std::move(tooltip);
    } else {
        m_pToolTip->updateTipText(tip, *this);
    }
    m_pToolTip->activate(true);
}

bool COstButton::preTranslateMessage(plat::Msg& msg)
{
    if (m_pToolTip && m_pToolTip->exists() &&
        (msg.message == plat::WM_LBUTTONDOWN || msg.message == plat::WM_LBUTTONUP || msg.message == plat::WM_MOUSEMOVE))
        m_pToolTip->relayEvent(msg);
    return plat::Button::preTranslateMessage(msg);
}

bool COstButton::onReflect(plat::MsgId msg, plat::WParam, plat::LParam l, plat::LParam* result)
{
    if (msg != plat::WM_DRAWITEM || !l)
        return false;
    DrawItem(*reinterpret_cast<const plat::DrawItemStruct*>(l));
    *result = 1;
    return true;
}

void COstButton::Redraw()
{
    invalidate();
    updateWindow();
}

void COstButton::Release()
{
    if (m_bCaptured && capture() == id())
        releaseCapture();
    m_bCaptured = false;
}

void COstButton::onMouseMove(std::uint32_t flags, plat::Point p)
{
    const bool left = (flags & plat::MK_LBUTTON) != 0;
    if (left || m_nBorderStyle != kOstButtonBorder3d) {
        const bool wasHot = m_bHot;
        const bool wasPressed = m_bPressed;
        const bool wasCaptured = m_bCaptured;
        if (OstContains(clientRect(), p)) {
            m_bHot = true;
            if (left)
                m_bPressed = true;
            if (!m_bCaptured) {
                setCapture();
                m_bCaptured = true;
            }
        } else {
            if (left)
                m_bPressed = false;
            else
                m_bHot = false;
            if (m_bCaptured && !OstAnyButtonHeld())
                Release();
        }
        if (wasHot != m_bHot || wasPressed != m_bPressed || wasCaptured != m_bCaptured)
            Redraw();
    }
    defaultProc();
}

void COstButton::onLButtonDown(std::uint32_t, plat::Point)
{
    m_bPressed = true;
    m_bHot = true;
    if (!m_bCaptured) {
        setCapture();
        m_bCaptured = true;
    }
    Redraw();
    defaultProc();
}

void COstButton::onLButtonUp(std::uint32_t, plat::Point)
{
    m_bPressed = false;
    m_bHot = false;
    Redraw();
    defaultProc();
    if (exists())
        Release();
}

void COstButton::onCaptureChanged(plat::WindowId newCapture)
{
    // The cancel mode of the original: a lost capture ends the tracking.
    if (m_bCaptured && newCapture != id()) {
        m_bCaptured = false;
        if (exists())
            Redraw();
    }
}

bool COstButton::onSetCursor(plat::WindowId window, int hitTest, plat::MsgId mouseMsg)
{
    if (m_hCursor && OstContains(clientRect(), screenToClient(plat::getCursorPos()))) {
        plat::setCursor(*m_hCursor);
        return true;
    }
    return plat::Button::onSetCursor(window, hitTest, mouseMsg);
}

void COstButton::onDestroy()
{
    if (m_pToolTip)
        m_pToolTip->destroy();
    m_pToolTip.reset();
    plat::Button::onDestroy();
}

void COstButton::DrawItem(const plat::DrawItemStruct& dis)
{
    if (!dis.dc)
        return;
    plat::Dc& dc = *dis.dc;
    plat::Rect r = dis.rcItem;
    const SysColorSet& c = *m_pColours;
    dc.fillSolidRect(r, c.clrBtnFace);
    if (dis.itemState & plat::ODS_FOCUS)
        DrawFocus(dc, r);
    plat::Rect content = r;
    if (m_nBorderStyle != kOstButtonBorderNone) {
        const bool sunken = (m_bPressed && m_bHot) || (dis.itemState & plat::ODS_SELECTED);
        if (sunken) {
            dc.draw3dRect(r, c.clrBtnDkShadow, c.clrBtnHilite);
            r = OstDeflated(r, 1);
            if (m_nBorderStyle != kOstButtonBorderFlat)
                dc.draw3dRect(r, c.clrBtnShadow, c.clrBtnLight);
            r = OstDeflated(r, 1);
            content = plat::Rect{r.left + m_ptPressedOffset.x, r.top + m_ptPressedOffset.y,
                                 r.right + m_ptPressedOffset.x, r.bottom + m_ptPressedOffset.y};
        } else if (m_nBorderStyle != kOstButtonBorderFlat || m_bHot) {
            dc.draw3dRect(r, c.clrBtnHilite, c.clrBtnDkShadow);
            r = OstDeflated(r, 1);
            if (m_nBorderStyle == kOstButtonBorder3d || (m_nBorderStyle == kOstButtonBorderSemiFlat && m_bHot))
                dc.draw3dRect(r, c.clrBtnLight, c.clrBtnShadow);
            r = OstDeflated(r, 1);
            content = r;
        } else {
            content = OstDeflated(r, 2);
        }
    }
    DrawContent(dc, content, dis.itemState);
}

void COstButton::DrawContent(plat::Dc& dc, const plat::Rect& rect, std::uint32_t state)
{
    const std::string caption = text();
    plat::Rect picture{};
    plat::Rect textRect = rect;
    if (m_sizeImage.cx != 0) {
        if (caption.empty()) {
            picture = rect;
        } else if (!m_bRightImage) {
            picture = plat::Rect{rect.left + kOstPictureMargin, rect.top, rect.left + kOstPictureMargin + m_sizeImage.cx, rect.bottom};
            textRect.left = picture.right;
        } else {
            picture = plat::Rect{rect.right - kOstPictureMargin - m_sizeImage.cx, rect.top, rect.right - kOstPictureMargin, rect.bottom};
            textRect.right = picture.left;
        }
        const int spareX = std::max(0, picture.width() - m_sizeImage.cx);
        const int spareY = std::max(0, picture.height() - m_sizeImage.cy);
        picture = plat::Rect{picture.left + spareX / 2, picture.top + spareY / 2,
                             picture.left + spareX / 2 + m_sizeImage.cx, picture.top + spareY / 2 + m_sizeImage.cy};
    }
    const SysColorSet& c = *m_pColours;
    if (!caption.empty()) {
        dc.selectFont(m_pFont ? *m_pFont : font());
        dc.setBkMode(plat::TRANSPARENT);
        const unsigned format = plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE;
        if (state & plat::ODS_DISABLED) {
            plat::Rect shifted{textRect.left + 1, textRect.top + 1, textRect.right + 1, textRect.bottom + 1};
            dc.setTextColor(c.clrBtnHilite);
            dc.drawText(caption, shifted, format);
        }
        dc.setTextColor(c.clrBtnText);
        dc.drawText(caption, textRect, format);
    }
    if (picture.width() <= 0 || picture.height() <= 0)
        return;
    if (m_nSmallImage >= 0) {
        COstToolBarImages* strip = GetSmallImages();
        if (!strip)
            return;
        OstDrawState ds;
        if (strip->PrepareDrawImage(ds)) {
            strip->Draw(dc, picture.left, picture.top, m_nSmallImage);
            strip->EndDrawImage(ds);
        }
        return;
    }
    const bool disabled = (state & plat::ODS_DISABLED) != 0;
    if (!m_hIcon.isNull()) {
        const plat::Icon& icon = (m_bHot && !m_hIconHot.isNull()) ? m_hIconHot : m_hIcon;
        if (disabled)
            icon.image().greyed().draw(dc, picture.left, picture.top);
        else
            icon.draw(dc, picture.left, picture.top);
        return;
    }
    if (!m_hBitmap.isNull()) {
        const plat::Image& bitmap = (m_bHot && !m_hBitmapHot.isNull()) ? m_hBitmapHot : m_hBitmap;
        if (disabled)
            bitmap.greyed().draw(dc, picture.left, picture.top);
        else
            bitmap.draw(dc, picture.left, picture.top);
    }
}
