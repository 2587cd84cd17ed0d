// The base of the settings pages of a drawn line: the view and the line it edits.
#pragma once

#include "platform/controls/PropertyPage.h"

#include <cstdint>
#include <memory>
#include <string>

class CDrawLine;
class PaneHost;

class CDrawLinePage : public plat::PropertyPage {
public:
    CDrawLinePage(std::uint32_t templateId, const std::string& caption, PaneHost* view, CDrawLine* line);
    ~CDrawLinePage() override;

    PaneHost* GetView() const { return m_pView; }
    CDrawLine* GetLine() const { return m_pLine; }
    void SetView(PaneHost* view) { m_pView = view; }
    void SetLine(CDrawLine* line) { m_pLine = line; }

protected:
    // The colour dialog opened on the pen colour (full, initial colour); on OK the colour is
    // taken and the swatch repainted.
    void ChoosePenColor(std::uint32_t* color, int swatchId);
    // The swatch shows the colour as it is at every repaint, as a control-colour answer in
    // a brush of the current colour would.
    void AttachSwatch(int swatchId, const std::uint32_t* color);

    PaneHost* m_pView;
    CDrawLine* m_pLine;

private:
    class SwatchPainter;
    std::unique_ptr<SwatchPainter> m_pSwatch;
};

class CLineStyleComboBox;

// The style of the pen boxes: owner-drawn drop-down lists.
inline constexpr std::uint32_t kDrawLinePenBoxStyle = 0x3 /*CBS_DROPDOWNLIST*/ | 0x10 /*CBS_OWNERDRAWFIXED*/ | 0x00200000 /*WS_VSCROLL*/;

// The pen boxes of the line pages: widths 1 to 7, and styles solid, dot, dash, dash-dot,
// dash-dot-dot (0, 2, 1, 3, 4), each row's value the width or the style.
void FillPenWidthBox(CLineStyleComboBox& box);
void FillPenStyleBox(CLineStyleComboBox& box);
// The value of the selected row; false when nothing is selected.
bool SelectedPenValue(const CLineStyleComboBox& box, int* value);
