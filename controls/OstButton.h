// The makers' self-drawn push button with a picture (bitmap or icon, each with a hot form), a
// caption beside it, four border looks, a hot look that follows the mouse, an own cursor and
// a tooltip.
#pragma once

#include "common/SysColorSet.h"
#include "platform/controls/Button.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/controls/Resources.h"
#include "platform/controls/ToolTip.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Image.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Border looks.
inline constexpr int kOstButtonBorder3d = 0;       // full 3-D border
inline constexpr int kOstButtonBorderFlat = 1;     // a border only while the mouse is over it
inline constexpr int kOstButtonBorderSemiFlat = 2; // one line, the inner one while hot
inline constexpr int kOstButtonBorderNone = 3;

class COstButton : public plat::Button {
public:
    COstButton();
    ~COstButton() override;

    int m_nBorderStyle = kOstButtonBorder3d;
    bool m_bRightImage = false;
    const plat::Font* m_pFont = nullptr;
    int m_nSmallImage = -1;
    plat::Point m_ptPressedOffset{2, 2};

    virtual void FreeImages();
    virtual plat::Size GetIdealSize(bool noResize = false);
    virtual void DrawFocus(plat::Dc& dc, const plat::Rect& rect);
    virtual void DrawContent(plat::Dc& dc, const plat::Rect& rect, std::uint32_t state);
    virtual void DrawItem(const plat::DrawItemStruct& dis);

    void SetBitmaps(const plat::Image& bitmap, bool owns, const plat::Image& hotBitmap = {});
    void SetIcons(const plat::Icon& icon, bool owns, const plat::Icon& hotIcon = {});
    // The bitmaps of a module (the program's by default); without the first the button hides.
    void LoadBitmaps(std::uint32_t id, std::uint32_t hotId = 0, std::string_view module = plat::resources::kProgramModule);
    void SetTooltipText(const std::string& text);
    void SetCursor(const plat::Cursor& cursor) { m_hCursor = cursor; }

    bool IsPressed() const { return m_bPressed; }
    bool IsHot() const { return m_bHot; }
    bool IsCaptured() const { return m_bCaptured; }
    plat::Size PictureSize() const { return m_sizeImage; }
    // The tooltip, made with the first tip text; null before.
    plat::ToolTip* Tooltip() const { return m_pToolTip.get(); }
    bool TooltipActive() const { return m_pToolTip && m_pToolTip->isActive(); }

    void adjustCreateStyle(std::uint32_t& style, std::uint32_t& exStyle) override;
    bool preTranslateMessage(plat::Msg& msg) override;

protected:
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onLButtonUp(std::uint32_t flags, plat::Point p) override;
    void onCaptureChanged(plat::WindowId newCapture) override;
    bool onSetCursor(plat::WindowId window, int hitTest, plat::MsgId mouseMsg) override;
    void onDestroy() override;

private:
    void Redraw();
    void Release();

    bool m_bPressed = false;
    bool m_bHot = false;
    bool m_bCaptured = false;
    plat::Size m_sizeImage{0, 0};
    plat::Icon m_hIcon;
    plat::Image m_hBitmap;
    plat::Icon m_hIconHot;
    plat::Image m_hBitmapHot;
    bool m_bOwnsImages = false;
    std::unique_ptr<plat::ToolTip> m_pToolTip;
    std::optional<plat::Cursor> m_hCursor;
    const SysColorSet* m_pColours = nullptr;
};
