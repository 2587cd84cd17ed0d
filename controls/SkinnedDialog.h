// The base of the captionless skinned windows: a background picture that sizes the window,
// clickable items placed from LoginPos.cfg, the hovered item painted from a second picture,
// clicks dispatched by item id, and dragging by any press.
#pragma once

#include "controls/LoginPos.h"
#include "controls/OstBaseDialog.h"
#include "platform/paint/Bitmap.h"

#include <string>
#include <vector>

class CSkinnedDialog : public COstBaseDialog {
public:
    explicit CSkinnedDialog(plat::DialogTemplate tpl, plat::Window* parent = nullptr);
    ~CSkinnedDialog() override;

    const std::vector<ControlItem>& Items() const { return m_items; }
    // Index of the hovered item; 0 is none (so windows read a placeholder item first).
    int HoverIndex() const { return m_nHover; }

protected:
    // Loads the background (a .bmp path), moves the window to (0, 0) at its size and centres
    // it on the work area; false (window untouched) when it does not load.
    bool LoadBackground(const std::string& path);
    // Appends the item of a key of this window's section (see AddControlItem).
    bool AddItem(int id, const std::string& key, ControlPosFlag flagUse = ControlPosFlag::Ignore);

    // The hover walk: the first item under the point that the window highlights becomes the
    // hovered one; only the rectangles entering and leaving hover are repainted.
    void TrackHover(plat::Point p);
    // Every item under the point runs OnItemClick; then, when DragsFrom allows, the press
    // drags the window (a caption press posted to itself). False when an action destroyed
    // the window.
    bool DispatchClick(plat::Point p);
    // Forgets the hovered item and repaints its rectangle (a window that hides itself).
    void ResetHover();
    // Draws the background, then the hot picture (a .bmp path, read at each paint) over the
    // hovered item's rectangle. A missing picture leaves its area as it was.
    void PaintSkin(plat::Dc& dc, const std::string& hotPath);

    virtual const char* PosSection() const = 0;
    virtual bool IsHotItem(const ControlItem&) const { return true; }
    virtual void OnItemClick(int /*id*/) {}
    virtual bool DragsFrom(plat::Point) const { return true; }

    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    bool onEraseBkgnd(plat::Dc&) override { return true; }

    plat::Bitmap m_bmpBack;
    std::vector<ControlItem> m_items;
    int m_nHover = 0;
};
