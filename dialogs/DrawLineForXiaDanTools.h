// The draw-line trading window of a view: placed by the drawing tool through its placement
// record, it carries the tool's two values.
#pragma once

#include "platform/frame/MdiChild.h"
#include "platform/ui/Window.h"

#include <cstdint>

class CDrawLineForXiaDanTools : public plat::Window {
public:
    static constexpr std::uint32_t kWindowId = 30919;

    // A hidden child of the view's window with the id and the tool's value.
    bool Create(plat::Window* parent, int value, std::uint32_t id = kWindowId);
    void SetValues(int first, int second)
    {
        m_nFirst = first;
        m_nSecond = second;
    }
    int GetValue() const { return m_nValue; }
    int GetFirst() const { return m_nFirst; }
    int GetSecond() const { return m_nSecond; }
    // The placement record the drawing tool fills.
    plat::WindowPlacement* GetPlacement() { return &m_placement; }

private:
    int m_nValue = 0;
    int m_nFirst = 0;
    int m_nSecond = 0;
    plat::WindowPlacement m_placement;
};
