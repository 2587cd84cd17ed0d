// The main frame's page tab strip, driven by the page tab manager: tabs appended with a text
// and a parameter, looked up by text.
#pragma once

#include "controls/EnTabCtrl.h"

#include <cstdint>
#include <string>

class CAdvTabCtrl : public CEnTabCtrl {
public:
    virtual int OnTabHook(std::uintptr_t a, std::uintptr_t b, std::uintptr_t c, std::uintptr_t d) { return 0; }

    // Inserts the tab with the fields the mask names; the new tab's index, -1 on failure.
    int AddTab(std::uint32_t mask, int index, const std::string& text, int image, std::uintptr_t param);
    // The index of the first tab with this text, -1 without one.
    int FindTab(const std::string& text) const;

    // Forwarded to the window base unchanged.
    virtual plat::LParam DefWindowProc(plat::MsgId msg, plat::WParam w, plat::LParam l)
    {
        return CEnTabCtrl::windowProc(msg, w, l);
    }
    virtual bool OnCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
    {
        return CEnTabCtrl::onCommand(id, code, from);
    }
    virtual bool OnNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
    {
        return CEnTabCtrl::onNotify(w, header, result);
    }

protected:
    virtual void PreInsertTab(int index) {}
};
