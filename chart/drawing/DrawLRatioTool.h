// The tools with twelve ratios and their states (1 shown, 0 hidden, -1 empty slot): the ratio
// levels and the time lines. The arrays follow the line's record and go to the "档位" page.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLRatioTool : public CDrawLine {
public:
    using CDrawLine::CDrawLine;

    // The line's record, then the 12 ratios and the 12 states; a record cut inside them leaves
    // the tool's arrays as they were.
    void Serialize(plat::Archive& ar) override;
    void SetRatios(const double* values, int count) override;
    void SetRatioStates(const std::int32_t* states, int count) override;
    // The ratios above 0.
    int CountRatios() const;

    double m_ratios[kRatioCount] = {};
    std::int32_t m_states[kRatioCount] = {};

protected:
    // The 12 ratios, the double between when given, then the 12 states; a record cut inside
    // them leaves all as they were.
    void SerializeArrays(plat::Archive& ar, double* between);
    // The sheet of the section with the pen, the ratios, the periods and the states, then
    // "保存画线".
    void OpenRatioSheet(const char* section);
};
