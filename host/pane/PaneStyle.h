// The page's style: its view-style bits, the style of its figures and current chart object,
// and its options.
#pragma once

#include <cstdint>

// View-style bits.
inline constexpr int kViewStyleSpecial = 0x2;
inline constexpr int kViewStyleTabTop = 0x8;
inline constexpr int kViewStyleTabStrip = 0x10;
inline constexpr int kViewStyleInitial = 0x30;
inline constexpr int kViewStylePlainIntraday = 0x10000;
inline constexpr int kViewStyleSpecialEx = 0x1000000;

class PaneStyle {
public:
    virtual int TestViewStyle(int mask) const = 0;
    virtual bool TestFigureStyle(int mask) = 0;
    // The style bits of the page's current chart object.
    virtual int TestPageStyle(int mask) = 0;
    virtual void SetPageStyle(int bits) = 0;
    virtual bool TestViewOption(std::uint32_t option) const = 0;
    virtual bool UseBarLayout() = 0;

protected:
    ~PaneStyle() = default;
};
