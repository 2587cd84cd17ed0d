// The folder bar: a stack of folder headers, one open folder showing its items as icons with
// labels or hosting a child window, with sliding folder changes and scroll arrows.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/Menu.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Color.h"
#include "platform/paint/Pen.h"
#include "platform/ui/Window.h"

namespace plat {
class Dc;
class ImageList;
}

class CPvlCoolOutBarCtrl : public plat::Window {
public:
    // Style flags.
    static constexpr std::uint32_t kStyleSmallIcon = 0x1;
    static constexpr std::uint32_t kStyleAnimate = 0x80;
    static constexpr std::uint32_t kStyleSelFrame = 0x100;
    static constexpr std::uint32_t kStyleDefault = 0x1FC;
    // Notifications to the owner: message WM_USER + 1 with one of these in wParam.
    static constexpr plat::MsgId kNotifyMessage = plat::WM_USER + 1;
    static constexpr int kNotifyItemClicked = 1;
    static constexpr int kNotifyItemRenamed = 2;
    static constexpr int kNotifyFolderRenamed = 3;
    static constexpr int kNotifyFolderOpened = 5;
    // Context-menu commands; the rest of the range goes to the owner.
    static constexpr std::uint32_t kCmdOpen = 0xFF10;
    static constexpr std::uint32_t kCmdMaximise = 0xFF11;
    static constexpr std::uint32_t kCmdLast = 0xFF1A;
    // Hit codes.
    static constexpr int kHitNone = -1;
    static constexpr int kHitFolder = 0;
    static constexpr int kHitItem = 1;
    static constexpr int kHitUpArrow = 2;
    static constexpr int kHitDownArrow = 3;
    static constexpr int kHitMaximise = 4;
    // Timers.
    static constexpr std::uint32_t kTimerHover = 1;
    static constexpr std::uint32_t kTimerArrow = 2;
    static constexpr std::uint32_t kTimerItemAnim = 3;
    static constexpr std::uint32_t kTimerSlide = 4;
    static constexpr std::uint32_t kHoverMs = 100;
    static constexpr std::uint32_t kArrowMs = 300;

    // One item: an image index and a label.
    class CBarItem {
    public:
        CBarItem(const std::string& name, int image, std::uint32_t data)
            : strName(name), iImageIndex(image), dwData(data) {}
        virtual ~CBarItem() = default;
        std::string strName;
        int iImageIndex = -1;
        std::uint32_t dwData = 0;
    };

    class CBarFolder {
    public:
        CBarFolder(const std::string& name, std::uint32_t data) : strName(name), dwData(data) {}
        virtual ~CBarFolder() = default;
        CBarFolder(const CBarFolder&) = delete;
        CBarFolder& operator=(const CBarFolder&) = delete;
        // Inserts an item at index (-1 or past the end appends); the index it got.
        int InsertItem(int index, const std::string& text, int image, std::uint32_t data);
        int GetItemCount() const { return static_cast<int>(arItems.size()); }

        std::string strName;
        std::uint32_t dwData = 0;
        plat::ImageList* pLargeImageList = nullptr;
        plat::ImageList* pSmallImageList = nullptr;
        std::vector<std::unique_ptr<CBarItem>> arItems;
        plat::Window* pChild = nullptr;
    };

    // The record of a rename notification: the new text and the folder or item index.
    struct RenameInfo {
        const char* text = nullptr;
        int index = -1;
    };

    CPvlCoolOutBarCtrl();
    ~CPvlCoolOutBarCtrl() override;

    bool Create(std::uint32_t style, const plat::Rect& rect, plat::Window& parent, std::uint32_t id,
                std::uint32_t flags = kStyleDefault);
    int AddFolder(const std::string& name, std::uint32_t data);
    int AddFolderBar(const std::string& name, plat::Window* child, std::uint32_t data,
                     plat::Window* parent = nullptr);
    // An item of a folder (-1: the open one); the index it got, -1 for no such folder.
    int InsertItem(int folder, int index, const std::string& text, int image, std::uint32_t data);
    plat::Window* GetFolderChild(int index = -1) const;
    std::uint32_t GetFolderData(int index = -1) const;
    plat::ImageList* SetImageList(plat::ImageList* list, int kind);
    void SetSmallIconView(bool small);
    bool IsSmallIconView() const { return (m_dwFlags & kStyleSmallIcon) != 0; }
    void SetSelFolder(int index);
    int GetSelFolder() const { return m_iSelFolder; }
    int GetFolderCount() const { return static_cast<int>(m_arFolder.size()); }
    int GetItemCount() const;
    int GetSelItem() const { return m_iSelItem; }
    int GetFirstItem() const { return m_iFirstItem; }
    bool AllHeadersShown() const { return m_bAllHeaders != 0; }
    // Toggles between all headers and only the open folder's (opening index first).
    void ToggleMaximise(int index);

    // Draws the bitmap with every pixel of the transparent colour left out.
    static void DrawBitmapTransparent(plat::Dc& dc, const plat::Bitmap& bitmap, int x, int y,
                                      plat::Color transparent);

    // Layout, in client coordinates.
    bool GetFolderRect(int index, plat::Rect& rect) const;
    void GetInsideRect(plat::Rect& rect) const;
    plat::Rect GetItemRect(int index) const;
    plat::Rect GetIconRect(int index) const;
    plat::Rect GetLabelRect(int index) const;
    plat::Rect GetUpArrowRect() const { return m_rcUpArrow; }
    plat::Rect GetDownArrowRect() const { return m_rcDownArrow; }
    bool IsDownArrowShown() const { return m_bDownArrow != 0; }
    bool IsUpArrowShown() const { return m_bUpArrow != 0; }
    int HitTestEx(plat::Point point, int& index) const;
    // The context menu as it would open for a hit (tests look at it).
    plat::Menu BuildContextMenu(int hit, int index) const;

    // Hook operations.
    virtual void DrawAnimItem(int dx, int dy, int index);
    virtual void DrawFolder(plat::Dc& dc, int index, plat::Rect rect, bool pressed);

protected:
    int onCreate() override { return 0; }
    void onTimer(std::uint32_t id) override;
    void onPaint(plat::Dc& dc) override;
    bool onEraseBkgnd(plat::Dc& dc) override { return true; }
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    bool onSetCursor(plat::WindowId window, int hitTest, plat::MsgId mouseMsg) override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onRButtonDown(std::uint32_t flags, plat::Point p) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    plat::Window* Owner() const;
    plat::LParam NotifyOwner(int code, plat::LParam l);
    CBarFolder* Folder(int index) const;
    plat::Size ItemSize(int index, const plat::Rect& inside) const;
    plat::ImageList* FolderImages(int folder) const;
    void PaintContent(plat::Dc& dc, int folder, const plat::Rect& inside);
    void PaintItem(plat::Dc& dc, int folder, int index, const plat::Rect& rect);
    void UpdateArrows(const plat::Rect& inside);
    void PlaceChild();
    // Tracks the pressed button with the capture: moves go to onMove (may be null); true with
    // the release point when the button came up, false when the capture went first.
    bool TrackPress(const std::function<void(plat::Point)>& onMove, plat::Point& release);
    void TrackHeader(int index);
    void TrackItem(int index);
    void TrackArrow(int hit);
    bool ScrollStep(int hit);
    void StartSlide(int from, int to);

public:
    // Members, in declaration order.
    plat::Color m_crBackGroundColor = 0;
    plat::Color m_crLineColor = 0;
    plat::Color m_crTextColor;
    plat::Color m_cr3dFace, m_cr3dLight, m_crHilight, m_crShadow, m_crDkShadow;
    int m_bAllHeaders = 1;
    int m_nFolderHeight = 22;
    int m_nSmallLabelGap = 4;
    int m_nLargeLabelGap = 3;
    int m_nSmallItemSpacing = 10;
    int m_nLargeItemSpacing = 8;
    int m_nItemInsetX = 5;
    int m_nItemInsetY = 5;
    std::uint8_t m_bUpArrow = 0, m_bDownArrow = 0, m_bUpPressed = 0, m_bDownPressed = 0;
    plat::Rect m_rcUpArrow, m_rcDownArrow;
    int m_nHitInternal1 = kHitNone, m_nHitInternal2 = -1;
    int m_nAnimationTickCount = 5;
    int m_iSelItem = -1;
    int m_nAnimSelectedItem = 0, m_nAnimTick = 0;
    std::uint32_t m_dwFlags = kStyleDefault;
    std::vector<std::unique_ptr<CBarFolder>> m_arFolder;
    int m_iLastFolderHighlighted = -1;
    int m_iPressedFolder = -1;
    int m_iFirstItem = 0;
    int m_iLastItemHighlighted = -1;
    std::uint8_t m_bPressedHighlight = 0;
    int m_iSelFolder = 0;
    plat::ImageList* m_pLargeImageList = nullptr;
    plat::ImageList* m_pSmallImageList = nullptr;
    plat::Pen m_BlackPen;

private:
    // The folder change slide: the old and the new folder area, and how far the new one came.
    plat::Bitmap m_bmpSlideOld, m_bmpSlideNew;
    int m_nSlideOffset = -1;
    bool m_bSlideUp = true;
};
