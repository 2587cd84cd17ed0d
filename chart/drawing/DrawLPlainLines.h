// What the long line, the ray and the segment share: two handles at the rectangle's ends, the
// two-anchor moves, the line through both anchors extended by the style bits, and the sheet of
// their section.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLPlainLine : public CDrawLine {
public:
    CDrawLPlainLine(const plat::Rect& rect, CKtMinuteFigure* owner, const char* readSection,
                    const char* sheetSection, std::uint32_t openBits);

    int GetHandleCount() const override { return 2; }
    plat::Point* GetHandlePoint(plat::Point* out, int handle) const override;
    int GetHandleCursor(int handle) const override;
    bool MoveHandle(int handle, int x, int y, PaneHost* view) override;
    void ApplyProperty(int first, int second) override;
    bool GetMathLine(CMathBreakLine* out, int line) override;
    void DrawShape(plat::Dc* dc) override;

protected:
    // The line drawn from its first to its second point; false when it is empty.
    bool DrawMainLine(plat::Dc* dc, CMathBreakLine* line);
    // Opens the sheet; the long line offers its extension boxes.
    virtual std::intptr_t OpenSheet(std::span<const DrawLineRequest> records) { return EditInView(records); }

private:
    const char* m_sheetSection;
};
