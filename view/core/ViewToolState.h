// The drawing-tool state of a view as its mouse handling and the figures' tools see it: the
// tool chosen, the tool mode, the last mouse message, the rubber band's strip and whether the
// cross cursor shows.
#pragma once

#include "platform/paint/Geometry.h"

#include <cstdint>

class ViewToolState {
public:
    int Tool() const { return m_tool; }
    void SetTool(int tool) { m_tool = tool; }
    int Mode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    bool IsLastMouseMessage(std::uint32_t message) const { return m_lastMouseMessage == message; }
    void SetLastMouseMessage(std::uint32_t message) { m_lastMouseMessage = message; }
    // The strip a rubber band selected on a figure, in logical units.
    plat::Rect SelectionRect() const { return m_selection; }
    void SetSelectionRect(const plat::Rect& rect) { m_selection = rect; }
    bool IsCrossShown() const { return m_crossShown; }
    void SetCrossShown(bool shown) { m_crossShown = shown; }

private:
    int m_tool = 0;
    int m_mode = 2;
    std::uint32_t m_lastMouseMessage = 0;
    plat::Rect m_selection;
    bool m_crossShown = false;
};
