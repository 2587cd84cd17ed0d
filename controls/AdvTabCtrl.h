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

protected:
    virtual void PreInsertTab(int index) {}
};
