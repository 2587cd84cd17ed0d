// The drawing tools a figure makes on a click: tool id, tool name, start rectangle and the
// placing state the new object and the view take.
#pragma once

#include "host/CommandIds.h"

#include <cstdint>

// View drawing-tool values besides the tool ids.
inline constexpr int kDrawToolNone = 0;
inline constexpr int kDrawToolPlacing = 1;    // the object's next point follows the mouse
inline constexpr int kDrawToolDragTrack = 4;  // the figure's drag tracker
// The first and last tools a figure can make.
inline constexpr int kDrawToolFirstMade = kDrawToolSpeedResistance;

// The answer of a figure's hit test when it took the mouse event for a drawing object.
inline constexpr int kDrawObjHitTaken = -32000;

enum class DrawToolStart : std::uint8_t {
    Point,       // (x, y, x, y)
    TextBox,     // (x, y) size 100 x 20
    ArrowBox,    // (x, y) size 12 x 18
    Horizontal,  // (x, y) to (x + 100, y), or 100 to the left near the right edge
    BarSpan,     // between bars, the line-trading line
};

// Tool after: the view's tool once the object is made (-1 leaves it as it is).
struct DrawToolEntry {
    std::int32_t id;
    const char* name;
    DrawToolStart start;
    std::int32_t handle;
    std::uint8_t placing;
    std::int32_t placeHandle;
    std::int32_t pointMode;
    std::uint8_t multiStep;
    std::int32_t toolAfter;
};

inline constexpr DrawToolEntry kDrawToolTable[] = {
    {kDrawToolSpeedResistance, "阻速线", DrawToolStart::Point, 2, 1, 2, 2, 0, 1},
    {kDrawToolGannUpDown, "上下甘线", DrawToolStart::Point, 2, 1, 2, 2, 0, 1},
    {kDrawToolSegment, "线段", DrawToolStart::Point, 2, 1, 2, 2, 0, 1},
    {kDrawToolTrendLine, "趋势线", DrawToolStart::Point, 2, 1, 2, 2, 0, 1},
    {kDrawToolChannel, "通道线", DrawToolStart::Point, 2, 1, 2, 2, 1, 1},  // the parallel takes a third click
    {kDrawToolGolden, "黄金分割线", DrawToolStart::Point, 2, 1, 2, 2, 0, 1},
    {kDrawToolSwing, "波段线", DrawToolStart::Point, 2, 1, 2, 2, 0, 1},
    {kDrawToolPercent, "百分比线", DrawToolStart::Point, 2, 1, 2, 2, 0, 1},
    {kDrawToolRegression, "线性回归", DrawToolStart::Point, 2, 1, 2, 3, 0, 1},
    {kDrawToolRegressionBand, "线性回归带", DrawToolStart::Point, 2, 1, 2, 3, 0, 1},
    {kDrawToolRegressionChannel, "回归通道", DrawToolStart::Point, 2, 1, 2, 3, 0, 1},
    {kDrawToolCycle, "周期线", DrawToolStart::Point, 2, 1, 2, 1, 0, 1},
    {kDrawToolFibonacci, "斐波拉契线", DrawToolStart::Point, 2, 0, 0, 1, 0, 0},
    {kDrawToolRectangle, "矩形", DrawToolStart::Point, 4, 1, 2, 2, 0, 1},
    {kDrawToolArc, "圆弧", DrawToolStart::Point, 2, 1, 2, 2, 0, 1},
    {kDrawToolHalfArc, "半圆弧", DrawToolStart::Point, 2, 1, 2, 2, 0, 1},
    {kDrawToolText, "文本", DrawToolStart::TextBox, 5, 0, 0, 1, 0, 0},
    {kToolUp, "向上箭头", DrawToolStart::ArrowBox, 5, 0, 0, 1, 0, 0},
    {kToolDown, "向下箭头", DrawToolStart::ArrowBox, 5, 0, 0, 1, 0, 0},
    {kDrawToolLevel, "水平线", DrawToolStart::Horizontal, 1, 0, 0, 2, 0, 0},
    {kDrawToolExchange, "画线交易", DrawToolStart::BarSpan, 1, 0, 0, 0, 0, -1},
    {kDrawToolRay, "射线", DrawToolStart::Point, 2, 1, 2, 2, 0, 1},
    {kDrawToolCircle, "圆", DrawToolStart::Point, 2, 1, 2, 2, 0, 1},
    {kDrawToolEllipse, "椭圆", DrawToolStart::Point, 2, 1, 2, 2, 0, 1},
    {kDrawToolTriangle, "三角形", DrawToolStart::Point, 3, 1, 2, 2, 1, 1},
    {kCmdDrawToolAlarm, "预警线", DrawToolStart::Horizontal, 1, 0, 0, 2, 0, 0},
};

// The entry of a tool id; null for ids the figure makes nothing for.
inline const DrawToolEntry* FindDrawToolEntry(std::int32_t id)
{
    for (const DrawToolEntry& entry : kDrawToolTable)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

// Names the figure tests.
inline constexpr const char* kDrawToolNameGolden = "黄金分割线";
inline constexpr const char* kDrawToolNameWarning = "预警线";
inline constexpr const char* kDrawToolNameExchange = "画线交易";
