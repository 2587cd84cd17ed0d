// Scoped selection of a pen, brush or font into a Dc: the previous object goes back when the
// selector goes, on every return path.
#pragma once

#include "platform/paint/Dc.h"

namespace plat {

class PenSelect {
public:
    PenSelect(Dc& dc, const Pen& pen) : dc_(dc), old_(dc.selectPen(pen)) {}
    ~PenSelect() { dc_.selectPen(old_); }
    PenSelect(const PenSelect&) = delete;
    PenSelect& operator=(const PenSelect&) = delete;

private:
    Dc& dc_;
    Pen old_;
};

class BrushSelect {
public:
    BrushSelect(Dc& dc, const Brush& brush) : dc_(dc), old_(dc.selectBrush(brush)) {}
    ~BrushSelect() { dc_.selectBrush(old_); }
    BrushSelect(const BrushSelect&) = delete;
    BrushSelect& operator=(const BrushSelect&) = delete;

private:
    Dc& dc_;
    Brush old_;
};

// A null font selects nothing (the Dc keeps its font).
class FontSelect {
public:
    FontSelect(Dc& dc, const Font* font) : dc_(dc), active_(font != nullptr)
    {
        if (active_) old_ = dc.selectFont(*font);
    }
    ~FontSelect()
    {
        if (active_) dc_.selectFont(old_);
    }
    FontSelect(const FontSelect&) = delete;
    FontSelect& operator=(const FontSelect&) = delete;

private:
    Dc& dc_;
    bool active_;
    Font old_;
};

// The text colour, set back when the selector goes.
class TextColorSelect {
public:
    TextColorSelect(Dc& dc, Color color) : dc_(dc), old_(dc.setTextColor(color)) {}
    ~TextColorSelect() { dc_.setTextColor(old_); }
    TextColorSelect(const TextColorSelect&) = delete;
    TextColorSelect& operator=(const TextColorSelect&) = delete;

private:
    Dc& dc_;
    Color old_;
};

} // namespace plat
