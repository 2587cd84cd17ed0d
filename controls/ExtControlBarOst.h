// The system's docking bar: a bar that lays out its children itself (the left dock bar and the
// order-entry bar derive from it).
#pragma once

#include "platform/frame/ControlBar.h"

#include <cstdint>
#include <string>

namespace plat {
class FrameWindow;
}

class CExtControlBarOst : public plat::ControlBar {
public:
    CExtControlBarOst() = default;
    ~CExtControlBarOst() override;

    // Creates the bar in frame with its bar style, docked at the style's side; false on failure.
    bool Create(plat::FrameWindow& frame, const std::string& name, std::uint32_t style,
                std::uint32_t id, plat::Size size = plat::Size{kDefaultWidth, kDefaultWidth});

    // The width a side bar starts with.
    static constexpr int kDefaultWidth = 200;

protected:
    // The creation of the bar; -1 fails it.
    virtual int OnCreate() { return 0; }
    // After the size changed: lays the children out again.
    virtual void OnSize(std::uint32_t type, int cx, int cy) { RecalcLayout(); }
    // Places the children; the base has none.
    virtual void RecalcLayout() {}

    int onCreate() final { return OnCreate(); }
    void onSize(std::uint32_t type, int cx, int cy) final { OnSize(type, cx, cy); }
};
