// The drawing tools a figure makes on a click: tool id, tool name, start rectangle and the
// placing state the new object and the view take.
#pragma once

#include "host/CommandIds.h"

#include <cstdint>

// View drawing-tool values besides the tool ids.
inline constexpr int kDrawToolNone = 0;
inline constexpr int kDrawToolPlacing = 1;    // the object's next point follows the mouse
inline constexpr int kDrawToolDragTrack = 4;  // the figure's drag tracker
inline constexpr int kDrawToolGolden = 30137;
inline constexpr int kDrawToolText = 30148;
inline constexpr int kDrawToolLevel = 30151;
inline constexpr int kDrawToolExchange = 30152;
inline constexpr int kDrawToolTriangle = 30156;
// The first and last tools a figure can make.
inline constexpr int kDrawToolFirstMade = 30132;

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
    {30132, "阻速线", DrawToolStart::Point, 2, 1, 2, 2, 0, 1},
    {30133, "上下甘线", DrawToolStart::Point, 2, 1, 2, 2, 0, 1},
    {30134, "线段", DrawToolStart::Point, 2, 1, 2, 2, 0, 1},
    {30135, "趋势线", DrawToolStart::Point, 2, 1, 2, 2, 0, 1},
    {30136, "通道线", DrawToolStart::Point, 2, 1, 2, 2, 1, 1},  // the parallel takes a third click
    {30137, "黄金分割线", DrawToolStart::Point, 2, 1, 2, 2, 0, 1},
    {30138, "波段线", DrawToolStart::Point, 2, 1, 2, 2, 0, 1},
    {30139, "百分比线", DrawToolStart::Point, 2, 1, 2, 2, 0, 1},
    {30140, "线性回归", DrawToolStart::Point, 2, 1, 2, 3, 0, 1},
    {30141, "线性回归带", DrawToolStart::Point, 2, 1, 2, 3, 0, 1},
    {30142, "回归通道", DrawToolStart::Point, 2, 1, 2, 3, 0, 1},
    {30143, "周期线", DrawToolStart::Point, 2, 1, 2, 1, 0, 1},
    {30144, "斐波拉契线", DrawToolStart::Point, 2, 0, 0, 1, 0, 0},
    {30145, "矩形", DrawToolStart::Point, 4, 1, 2, 2, 0, 1},
    {30146, "圆弧", DrawToolStart::Point, 2, 1, 2, 2, 0, 1},
    {30147, "半圆弧", DrawToolStart::Point, 2, 1, 2, 2, 0, 1},
    {30148, "文本", DrawToolStart::TextBox, 5, 0, 0, 1, 0, 0},
    {30149, "向上箭头", DrawToolStart::ArrowBox, 5, 0, 0, 1, 0, 0},
    {30150, "向下箭头", DrawToolStart::ArrowBox, 5, 0, 0, 1, 0, 0},
    {30151, "水平线", DrawToolStart::Horizontal, 1, 0, 0, 2, 0, 0},
    {30152, "画线交易", DrawToolStart::BarSpan, 1, 0, 0, 0, 0, -1},
    {30153, "射线", DrawToolStart::Point, 2, 1, 2, 2, 0, 1},
    {30154, "圆", DrawToolStart::Point, 2, 1, 2, 2, 0, 1},
    {30155, "椭圆", DrawToolStart::Point, 2, 1, 2, 2, 0, 1},
    {30156, "三角形", DrawToolStart::Point, 3, 1, 2, 2, 1, 1},
    {30157, "预警线", DrawToolStart::Horizontal, 1, 0, 0, 2, 0, 0},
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
