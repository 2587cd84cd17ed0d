// The tool bar hosted in a page title bar: keys typed in it go to the active page.
#pragma once

#include "platform/frame/ToolBarCtrl.h"

class CExtToolControlBarTitle : public plat::ToolBarCtrl {
public:
    CExtToolControlBarTitle() = default;

protected:
    bool preTranslateMessage(plat::Msg& msg) override;
};

// Hands a key message to the active page of the current child frame, which becomes the
// frame's active view and gets the focus; false (and nothing done) for other messages or
// without a live page.
bool ForwardTitleKeyToActivePage(const plat::Msg& msg);
