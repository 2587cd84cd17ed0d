#include "app/title/SelfButton.h"

#include "app/title/SelfButtonBar.h"
#include "app/title/SelfDrawSettings.h"
#include "controls/SkinPainters.h"
#include "common/settings/TitleButtonFile.h"
#include "common/DibFile.h"
#include "common/settings/FormulaLinks.h"
#include "controls/SkinBitmaps.h"
#include "platform/base/Path.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"
#include "platform/paint/DcSelect.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The image-mode text box.
constexpr int kImageTextWidth = 65;
constexpr int kImageTextHeight = 25;
// The close box of a hot layout button: its width, the gap at its foot and its shift left.
constexpr int kCloseBoxWidth = 14;
constexpr int kCloseBoxShift = 3;
constexpr const char* kLayoutCloseSpace = "  ";
constexpr plat::Color kNoHoverFrameColour = 0x0000FF;
constexpr plat::Color kImageTextColour = 0xFFFFFF;
// The tip request of a hovered button.
constexpr int kTitleTipRequestCode = 1000;
constexpr unsigned kTitleTextFormat = plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE;

std::string TitleTrimmedField(const std::vector<std::string>& fields, std::size_t i)
{
    if (i >= fields.size()) return {};
    return std::string(plat::trimWhite(fields[i]));
}

// As the C library's atol: leading blanks, a sign and digits; anything else gives 0.
std::int32_t TitleFieldNumber(const std::string& text)
{
    return static_cast<std::int32_t>(std::atol(text.c_str()));
}

bool LoadButtonImage(plat::Bitmap& bitmap, const std::string& image, int skin, const char* suffix)
{
    return LoadDibFile(bitmap, GetSkinImagePath(image, skin) + suffix) != 0 && !bitmap.isNull();
}

} // namespace

CSelfButton::~CSelfButton() { ClearSubButtons(); }

void CSelfButton::ClearSubButtons()
{
    while (!m_aySubButtons.empty()) m_aySubButtons.pop_back();
    m_aySubItems.clear();
}

std::unique_ptr<CSelfButton> CSelfButton::CreateFromFields(const std::vector<std::string>& fields,
                                                           const SelfDrawSettings* settings)
{
    if (fields.size() < static_cast<std::size_t>(kSelfButtonMinFields)) return nullptr;
    auto button = std::make_unique<CSelfButton>();
    button->m_strImage = fields[0];
    button->m_dwFlags = static_cast<std::uint32_t>(TitleFieldNumber(fields[1]));
    button->m_nId = TitleFieldNumber(fields[2]);
    button->m_strName = TitleTrimmedField(fields, 3);
    button->m_strParam = TitleTrimmedField(fields, 4);
    button->m_strTip = TitleTrimmedField(fields, 5);
    button->m_strCaption = TitleTrimmedField(fields, 6);
    if (settings && settings->IsAdvanced()) return button;
    // The image name is joined to a skin folder: only a plain file name is looked up there.
    const std::string& image = button->m_strImage;
    if (!plat::isSafeFileName(image)) return nullptr;
    if (!LoadButtonImage(button->m_bmpImage, image, kClassicButtonSkin, "")) return nullptr;
    LoadButtonImage(button->m_bmpHover, image, kClassicButtonSkin, ".bmp");
    if (!LoadButtonImage(button->m_bmpDark, image, kDarkButtonSkin, "")) return nullptr;
    LoadButtonImage(button->m_bmpDarkHover, image, kDarkButtonSkin, ".bmp");
    return button;
}

int CSelfButton::LoadSubButtons(const std::string& section, const std::string& file,
                                const SelfDrawSettings* settings, CSelfButtonBar* ownerStrip)
{
    ClearSubButtons();
    for (const auto& fields : ReadTitleButtonLines(section, GetTitleButtonFilePath(file))) {
        std::unique_ptr<CSelfButton> sub = CreateFromFields(fields, settings);
        if (!sub) continue;
        sub->m_pOwnerStrip = ownerStrip;
        sub->m_hOwnerWnd = m_hOwnerWnd;
        m_aySubItems.push_back(std::make_unique<CSelfMenuItemData>());
        m_aySubButtons.push_back(std::move(sub));
    }
    return static_cast<int>(m_aySubButtons.size());
}

std::string CSelfButton::ToConfigLine() const
{
    return "," + std::to_string(m_dwFlags) + "," + std::to_string(m_nId) + "," + m_strName + "," +
           m_strParam + ",," + m_strCaption;
}

bool CSelfButton::CanWriteConfigLine() const
{
    for (const std::string* text : {&m_strName, &m_strParam, &m_strCaption})
        if (text->find(kTitleButtonSeparator) != std::string::npos) return false;
    return true;
}

void CSelfButton::CopyFrom(const CSelfButton& other)
{
    m_dwFlags = other.m_dwFlags;
    m_rect = other.m_rect;
    m_nId = other.m_nId;
    m_strName = other.m_strName;
    m_strParam = other.m_strParam;
    m_strTip = other.m_strTip;
    m_strCaption = other.m_strCaption;
}

plat::Window* CSelfButton::GetOwnerWindow() const { return plat::Window::fromId(m_hOwnerWnd); }

void CSelfButton::Draw(plat::Dc& dc, const plat::Rect& cell, const SelfDrawSettings* settings,
                       bool selected)
{
    const bool hot = IsHot() || selected;
    const int oldMode = dc.setBkMode(plat::TRANSPARENT);
    if (settings && settings->IsAdvanced()) {
        m_rect = plat::Rect{cell.left, cell.top + 1, cell.right, cell.bottom + 1};
        const bool more = (m_dwFlags & kSelfMore) != 0;
        plat::Color text = settings->clText;
        if (hot) {
            if (!more) FillGradientRect(dc, &m_rect, settings->clBkBegin, settings->clBkEnd, false);
        } else if (!more) {
            FillGradientRect(dc, &m_rect, settings->clSelBegin, settings->clSelEnd, false);
            text = settings->clSel;
        }
        plat::Rect textRect = m_rect;
        textRect.top += 2;
        std::string caption = m_strCaption;
        m_rcClose = {};
        if ((m_dwFlags & kSelfLayout) && hot) {
            caption += kLayoutCloseSpace;
            m_rcClose = plat::Rect{textRect.right - kCloseBoxWidth - kCloseBoxShift, textRect.top,
                                   textRect.right - kCloseBoxShift, textRect.bottom - 1};
            dc.drawFrameControl(m_rcClose, plat::DFC_CAPTION, plat::DFCS_CAPTIONCLOSE | plat::DFCS_FLAT);
        }
        const plat::Color oldText = dc.setTextColor(text);
        dc.drawText(caption, textRect, kTitleTextFormat);
        dc.setTextColor(oldText);
        dc.setBkMode(oldMode);
        return;
    }
    const bool dark = IsDarkColourTemplate();
    const bool useHover = IsHot() && !m_bmpHover.isNull();
    const plat::Bitmap* image = dark ? &m_bmpDark : &m_bmpImage;
    if (useHover) {
        const plat::Bitmap* hover = dark ? &m_bmpDarkHover : &m_bmpHover;
        if (!hover->isNull()) image = hover;
    }
    plat::Size size;
    DrawBitmapAt(dc, cell.left, cell.top, *image, &size);
    plat::Rect textRect{cell.left, cell.top, cell.left + kImageTextWidth, cell.top + kImageTextHeight};
    const plat::Color oldText = dc.setTextColor(kImageTextColour);
    dc.drawText(CutTitleCaption(m_strCaption), textRect, kTitleTextFormat);
    dc.setTextColor(oldText);
    m_rect = image->isNull() ? plat::Rect{cell.left, cell.top, cell.left, cell.top}
                             : plat::Rect{cell.left, cell.top, cell.left + size.cx, cell.top + size.cy};
    m_rcClose = {};
    if (m_bmpHover.isNull() && IsHot()) dc.frameRect(m_rect, plat::Brush(kNoHoverFrameColour));
    dc.setBkMode(oldMode);
}

int CSelfButton::OnMouseOver(int x, int y, plat::Window* window)
{
    if (!window) return 0;
    const bool inside = m_rect.contains(plat::Point{x, y});
    if (inside) {
        plat::setCursor(plat::Cursor::standard(plat::IDC_HAND));
        plat::Window* owner = GetOwnerWindow();
        if (!m_strTip.empty() && owner) {
            const plat::Rect screen = owner->clientToScreen(m_rect);
            const std::int32_t rect[4] = {screen.left, screen.top, screen.right, screen.bottom};
            SendToMainWindow(static_cast<intptr_t>(owner->id()), kTitleTipRequestCode, m_strTip, "", rect);
        }
    } else if (IsHot()) {
        m_dwFlags &= ~kSelfHot;
        window->invalidateRect(m_rect, true);
    }
    if (IsHot() || !inside) return 0;
    m_dwFlags |= kSelfHot;
    window->invalidateRect(m_rect, true);
    return 1;
}
