// A self-drawn button strip: buttons of one TopTitleButton.cfg section laid out in a row or a
// column on a window the strip does not own, with hover tracking and hit testing.
#pragma once

#include "app/title/SelfButton.h"
#include "platform/paint/Geometry.h"
#include "platform/ui/Messages.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class Dc;
class Font;
class Window;
}
struct SelfDrawSettings;

// Owner kinds of the title panels whose strips lie in one row.
bool IsSingleRowOwnerKind(int kind);
// The font every strip draws and measures with (null: the Dc's own).
const plat::Font* GetTitleStripFont();

class CSelfButtonBar {
public:
    CSelfButtonBar() = default;
    ~CSelfButtonBar() { RemoveAll(); }
    CSelfButtonBar(const CSelfButtonBar&) = delete;
    CSelfButtonBar& operator=(const CSelfButtonBar&) = delete;

    // Reads a section of the file under the settings folder; the number of buttons (0 for a
    // missing file). A more button goes last (the last of several wins).
    int Load(const std::string& section, const std::string& file, const SelfDrawSettings* settings,
             int alignment);
    // The area for hit testing and the centring offset across the strip.
    void SetArea(const plat::Rect& rect, int horizontal);

    // Draw the buttons into the rectangle; the extent used. Buttons a painter does not reach
    // lose their rectangles.
    int PaintRightToLeft(plat::Dc& dc, int left, int top, int right, int bottom, const SelfDrawSettings* s);
    int PaintLeftToRight(plat::Dc& dc, int left, int top, int right, int bottom, const SelfDrawSettings* s);
    int PaintTopDown(plat::Dc& dc, int left, int top, int right, int bottom, const SelfDrawSettings* s);
    int PaintBottomUp(plat::Dc& dc, int left, int top, int right, int bottom, const SelfDrawSettings* s);
    int PaintTopDownVariable(plat::Dc& dc, int left, int top, int right, int bottom,
                             const SelfDrawSettings* s);
    int PaintRows(plat::Dc& dc, int left, int top, int right, int bottom, const SelfDrawSettings* s);

    plat::Rect GetExtent() const;
    // The button under the point or null; a hit becomes the hot index.
    CSelfButton* HitTest(int x, int y);
    int TrackHover(int& changed, int x, int y, plat::Window* window);
    int ClearHover();
    CSelfButton* FindButton(const CSelfButton& button, int* index = nullptr);

    // Editing and saving the strip as section "Right". AddButton refuses a button whose line
    // would not read back (a "," in a text).
    int AddButton(const CSelfButton& button);
    int RemoveButton(const CSelfButton& button);
    int SaveRight();
    void RemoveAll();

    int GetCount() const { return static_cast<int>(m_ayButtons.size()); }
    CSelfButton* GetAt(int i) const
    {
        return i >= 0 && i < GetCount() ? m_ayButtons[static_cast<std::size_t>(i)].get() : nullptr;
    }
    plat::Window* GetOwnerWindow() const;

    std::vector<std::unique_ptr<CSelfButton>> m_ayButtons;
    std::int32_t m_nCellWidth = 0;
    std::int32_t m_nCellHeight = 0;
    std::int32_t m_nSpacing = 1;
    std::int32_t m_nOffset = 0;
    std::uint8_t m_bLoaded = 0;
    std::int32_t m_nHotIndex = -1;
    plat::Rect m_rcArea;
    std::int32_t m_nAlignment = 0;
    std::int32_t m_nOwnerKind = 0;
    plat::WindowId m_hOwnerWnd = 0;
    // The file the strip was loaded from (SaveRight writes its section "Right" there).
    std::string m_strFile;

private:
    void MeasureButton(plat::Dc* dc, const CSelfButton& button, const SelfDrawSettings* settings);
    // Moves the cell on after a button (its ordinal in drawing order); false stops the walk.
    using PaintStep = std::function<bool(plat::Rect& cell, const CSelfButton& button, int& used, int ordinal)>;
    // Draws the buttons first to last (or last to first) until the step stops; the buttons not
    // reached lose their rectangles.
    int PaintWalk(plat::Dc& dc, const SelfDrawSettings* s, bool reverse, plat::Rect cell,
                  const PaintStep& step);
};
