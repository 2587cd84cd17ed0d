// One button of a self-drawn title strip, as a line of TopTitleButton.cfg describes it: its
// kind bits, texts, skin images, drop-down list, drawing, hovering and click actions.
#pragma once

#include "app/title/SelfMenuItemData.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Geometry.h"
#include "platform/ui/Messages.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class Dc;
class Window;
}
class CSelfButtonBar;
struct SelfDrawSettings;

// Kind bits of field 1.
inline constexpr std::uint32_t kSelfHot = 0x1;
inline constexpr std::uint32_t kSelfTabStrip = 0x2;
inline constexpr std::uint32_t kSelfTabGroup = 0x4;
inline constexpr std::uint32_t kSelfPageCommand = 0x8;
inline constexpr std::uint32_t kSelfInfoTree = 0x10;
inline constexpr std::uint32_t kSelfNotify = 0x20;
inline constexpr std::uint32_t kSelfDrag = 0x40;
inline constexpr std::uint32_t kSelfHypertext = 0x80;
inline constexpr std::uint32_t kSelfLayout = 0x100;
inline constexpr std::uint32_t kSelfMore = 0x8000;
inline constexpr std::uint32_t kSelfNotice = 0x10000;
// Message the notify and drag buttons send to their target (WM_USER + 100).
inline constexpr plat::MsgId kSelfNotifyMessage = 1124;
// The registered message of hypertext commands.
inline constexpr const char* kHtmlClickUrlMessage = "HTML_MSG_CLICKURL";
// Fields of a line, and the fewest a button needs.
inline constexpr int kSelfButtonMinFields = 3;
inline constexpr int kSelfButtonMaxFields = 7;

class CSelfButton {
public:
    CSelfButton() = default;
    ~CSelfButton();
    CSelfButton(const CSelfButton&) = delete;
    CSelfButton& operator=(const CSelfButton&) = delete;

    // --- the record and its line ---
    // A button from a split line; null for fewer than 3 fields, and (unless advanced drawing is
    // on) when its classic or dark image does not load. An image name that is no plain file
    // name loads nothing. Appending to a strip is the strip's Load.
    static std::unique_ptr<CSelfButton> CreateFromFields(const std::vector<std::string>& fields,
                                                         const SelfDrawSettings* settings);
    // Rebuilds the drop-down list of a more button from a section of the file (under the
    // settings folder); the number of sub-buttons.
    int LoadSubButtons(const std::string& section, const std::string& file,
                       const SelfDrawSettings* settings, CSelfButtonBar* ownerStrip);
    // ",flags,id,name,parameter,,caption": the line the program writes back.
    std::string ToConfigLine() const;
    // Whether ToConfigLine reads back as this button (no "," in name, parameter or caption).
    bool CanWriteConfigLine() const;
    // Flags, rectangle, id and the four texts (no images, close box or lists).
    void CopyFrom(const CSelfButton& other);

    // --- drawing and hovering ---
    // Draws into the cell and sets the button's rectangle (and close box).
    void Draw(plat::Dc& dc, const plat::Rect& cell, const SelfDrawSettings* settings, bool selected);
    // Hover handling of the point; 1 when the button just became hot.
    int OnMouseOver(int x, int y, plat::Window* window);
    bool IsHot() const { return (m_dwFlags & kSelfHot) != 0; }
    // Empties the rectangles, so a button that is not on screen cannot be hit.
    void ClearRects()
    {
        m_rect = {};
        m_rcClose = {};
    }

    // --- actions ---
    // The click: target receives commands, (x, y) is where menus open (screen), clickPoint the
    // mouse point in the owner window's client coordinates or null.
    int OnClick(plat::Window* target, int x, int y, const plat::Point* clickPoint);
    // The drop-down list at a screen point; 1 when an item was chosen. menuOwner carries the
    // pop-up when the button has no owner window.
    int ShowMoreMenu(int x, int y, plat::Window* menuOwner = nullptr);
    // The notice pop-up with the file; 1 when shown (or already open).
    int ShowNotice(const std::string& path);
    plat::Window* GetOwnerWindow() const;

    std::uint32_t m_dwFlags = 0;
    plat::Rect m_rect;     // where last drawn, in the owner window's client coordinates
    plat::Rect m_rcClose;  // the close box of a hot layout button in advanced mode
    std::int32_t m_nId = 0;
    std::string m_strImage;  // field 0 as the line gave it
    plat::Bitmap m_bmpImage;
    plat::Bitmap m_bmpHover;
    plat::Bitmap m_bmpDark;
    plat::Bitmap m_bmpDarkHover;
    std::string m_strName;
    std::string m_strParam;
    std::string m_strTip;
    std::string m_strCaption;
    std::vector<std::unique_ptr<CSelfButton>> m_aySubButtons;
    std::vector<std::unique_ptr<CSelfMenuItemData>> m_aySubItems;
    CSelfButtonBar* m_pOwnerStrip = nullptr;  // not owned
    plat::WindowId m_hOwnerWnd = 0;           // receives the hypertext commands

private:
    int Drag(plat::Window* target, int x, int y);
    void ClearSubButtons();
};
