// A bar of bitmap buttons drawn inside a chart page or a grid, from the right edge leftwards,
// with a red hover frame, a tooltip and clicks handed to the view as button commands.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/paint/Bitmap.h"
#include "platform/paint/Geometry.h"

namespace plat {
class Dc;
class Window;
}
class BitButtonView;

// Button flags.
inline constexpr std::uint32_t kButtonToFrame = 0x200;     // the command goes to the view's frame
inline constexpr std::uint32_t kButtonSkipped = 0x20000;   // neither drawn nor hit
// Command ids the bar draws from stored states.
inline constexpr int kButtonCmdRightChart = 16;
inline constexpr int kButtonCmdRefreshBar = 21;
inline constexpr int kButtonCmdLeftQuotes = 23;
inline constexpr int kButtonCmdPlain = 3;

// One button, made from its "file,flags,command[,text,text,tooltip]" description.
struct ObjectBitButtom {
    std::uint32_t flags = 0;
    plat::Rect rect;                              // where it was drawn last
    int commandId = 0;
    plat::Bitmap* normal = nullptr;               // from the bitmap cache
    plat::Bitmap* second = nullptr;               // the cache's "<file>.bmp" entry
    std::unique_ptr<plat::Bitmap> alternate;      // set by pages for two-state buttons
    plat::Bitmap* current = nullptr;              // shown when set
    std::string text1;
    std::string text2;
    std::string tip;
    int extra = 0;
    std::string bitmapFile;
    void* owner = nullptr;                        // what RemoveLabelButton matches

    // FALSE for fewer than three fields; else TRUE when the normal bitmap holds a picture.
    bool Parse(const std::string& spec);
    bool IsSkipped() const { return (flags & kButtonSkipped) != 0; }
};
using DrawBitButton = ObjectBitButtom;

// The process-wide bitmap cache: a name not yet in it gets an empty bitmap that stays.
plat::Bitmap* GetCachedBitmap(const std::string& name);
// Loads a button picture of the safe file name from the button folder; false otherwise.
bool LoadButtonPicture(plat::Bitmap& bitmap, const std::string& fileName);
// Writes the program's own button pictures into the button folder where they are missing.
void EnsureButtonPictures();

class CDrawBitBut {
public:
    CDrawBitBut() = default;
    CDrawBitBut(const CDrawBitBut&) = delete;
    CDrawBitBut& operator=(const CDrawBitBut&) = delete;

    // A new button of the description, or null (and no button) when it does not parse.
    ObjectBitButtom* AddLabelButton(const std::string& spec, int extra = 0);
    ObjectBitButtom* AddBitmapButton(const std::string& spec, int extra = 0);
    bool SetButtonChecked(int commandId, bool on);
    bool SetButtonFlags(int commandId, bool set, std::uint32_t bits);
    // Each answers the width it drew plus its margin (0 for an empty list).
    int DrawLabelButtons(plat::Dc& dc, const plat::Rect& rect);
    int DrawStateButtons(plat::Dc& dc, const plat::Rect& rect);
    int DrawBitmapButtons(plat::Dc& dc, const plat::Rect& rect);
    bool OnClick(int x, int y, BitButtonView* view);
    bool OnMouseHover(int x, int y, BitButtonView* view);
    static bool DrawBitmapAt(plat::Dc& dc, int x, int y, const plat::Bitmap* bitmap, plat::Size* size);
    // Removes the first label button of the owner; the count of label buttons when none did.
    int RemoveLabelButton(void* owner, BitButtonView* view);
    int GetBitmapButtonsWidth() const;
    // The command of the button under the point, 0 when none.
    int HitTestTip(int x, int y, plat::Window* view);

    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    ObjectBitButtom* GetButton(int index) const;
    int GetLabelCount() const { return static_cast<int>(m_labels.size()); }
    ObjectBitButtom* GetLabelButton(int index) const;
    void SetExtraItem(std::unique_ptr<ObjectBitButtom> item) { m_extra = std::move(item); }

    // The rectangle of the button under the mouse, and the one last framed.
    plat::Rect m_rcHover;
    plat::Rect m_rcPressed;

private:
    // The item under the point in click order: the extra item, labels, bitmap buttons.
    ObjectBitButtom* HitItem(int x, int y, bool* isExtra) const;
    void DrawHoverFrame(plat::Dc& dc) const;
    // Draws the item's picture ending at right and moves right to its left edge; its width.
    static int PlaceAtRight(plat::Dc& dc, ObjectBitButtom& item, const plat::Bitmap* bmp, int& right, int top);

    std::vector<std::unique_ptr<ObjectBitButtom>> m_buttons;
    std::vector<std::unique_ptr<ObjectBitButtom>> m_labels;
    std::unique_ptr<ObjectBitButtom> m_extra;
};
