// The chart objects' drawing context: the plain context on the screen; while printing, black
// fills become white and white pens and texts black, so dark schemes print on paper.
#pragma once

#include <memory>

#include "platform/paint/Brush.h"
#include "platform/paint/Color.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Pen.h"

class CKtBaseDC {
public:
    // An empty memory context of its own.
    CKtBaseDC();
    // Wraps another context (a client context, a paint context) without owning it.
    explicit CKtBaseDC(plat::Dc& target);
    CKtBaseDC(const CKtBaseDC&) = delete;
    CKtBaseDC& operator=(const CKtBaseDC&) = delete;
    ~CKtBaseDC();

    // Every other drawing call goes through to the wrapped context.
    plat::Dc& dc() { return *m_dc; }
    plat::Dc* operator->() { return m_dc; }
    operator plat::Dc&() { return *m_dc; }

    bool IsPrinting() const { return m_dc->isPrinting(); }
    bool OwnsHandles() const { return m_owned != nullptr; }

    plat::Color SetTextColor(plat::Color color);
    plat::Color SetBkColor(plat::Color color) { return m_dc->setBkColor(color); }
    plat::Pen SelectPen(const plat::Pen& pen);
    plat::Brush SelectBrush(const plat::Brush& brush);
    // The plain selections, never substituted (stock objects and the overloads of SelectObject).
    plat::Pen SelectObjectPlain(const plat::Pen& pen) { return m_dc->selectPen(pen); }
    plat::Brush SelectObjectPlain(const plat::Brush& brush) { return m_dc->selectBrush(brush); }
    plat::Pen SelectObject(const plat::Pen& pen) { return m_dc->selectPen(pen); }
    plat::Brush SelectObject(const plat::Brush& brush) { return m_dc->selectBrush(brush); }
    plat::Pen SelectPenPlain(const plat::Pen& pen) { return m_dc->selectPen(pen); }
    plat::Brush SelectBrushPlain(const plat::Brush& brush) { return m_dc->selectBrush(brush); }
    // A stock pen or brush by number (WHITE_BRUSH ... NULL_PEN); false for other numbers.
    bool SelectStockObject(int index);
    void FillRect(const plat::Rect& rect, const plat::Brush& brush);
    void FillSolidRect(const plat::Rect& rect, plat::Color color);
    void FillSolidRect(int x, int y, int width, int height, plat::Color color);
    bool FloodFill(int x, int y, plat::Color color) { return m_dc->floodFill(x, y, color); }
    void FrameRect(const plat::Rect& rect, const plat::Brush& brush) { m_dc->frameRect(rect, brush); }
    // Does nothing; kept for the callers that pass one value.
    int Reserved(int value) { return 0; }

private:
    // The substitute of a brush while printing: a solid black one becomes white.
    plat::Brush PrintBrush(const plat::Brush& brush) const;

    std::unique_ptr<plat::Dc> m_owned;
    plat::Dc* m_dc = nullptr;
};
