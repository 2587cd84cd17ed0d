// The main tool bar: its buttons' commands go to the current child frame's command range.
#pragma once

#include "host/CommandIds.h"
#include "platform/frame/ToolBar.h"

#include <cstdint>

class CMainToolBar : public plat::ToolBar {
public:
    // A button's command: to the current child frame unless the bar sits in a control bar.
    // Always true.
    virtual bool OnButtonCommand(std::uint32_t id);

protected:
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
};
