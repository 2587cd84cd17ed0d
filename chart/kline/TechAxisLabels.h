// The labels a K-line page draws beside its charts: the time axis under the second figure with
// the period box at its end, and the last close's label on the main chart's price axis. It keeps
// what the last paint drew for the clicks and the tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/paint/Geometry.h"

class CCutTechAnalysis;
namespace plat {
class Dc;
}

class TechAxisLabels {
public:
    explicit TechAxisLabels(CCutTechAnalysis& page) : page_(page) {}

    void DrawTimeAxis(plat::Dc* dc);
    void DrawLastPriceLabel(plat::Dc* dc);
    // The period box under the second figure (100 x 20), as the clicks test it.
    plat::Rect GetPeriodBoxRect() const;
    // The box's text: the period name and the arrow.
    std::string GetPeriodBoxText() const;
    // The point in the time-axis strip of the second figure.
    bool IsInTimeAxisStrip(plat::Point point) const;
    // The time axis labels the last paint drew: each text's left and right edge.
    const std::vector<std::pair<int, int>>& GetTimeAxisLabelSpans() const { return labelSpans_; }
    // The last-price label's y (-1 when the close is outside the range) and text.
    int GetLastPriceY() const { return lastPriceY_; }
    const std::string& GetLastPriceText() const { return lastPriceText_; }

private:
    CCutTechAnalysis& page_;
    std::vector<std::pair<int, int>> labelSpans_;
    int lastPriceY_ = -1;
    std::string lastPriceText_;
};
