// The Gann drawing parameter dialogs: the square (10144) and the hexagon (10146). The
// parameters come with the Gann drawings; the dialogs keep the page they were opened for.
#pragma once

#include "platform/controls/Dialog.h"

#include <cstdint>

class CDlgGannSquareParam : public plat::Dialog {
public:
    static constexpr std::uint32_t kDialogId = 10144;
    CDlgGannSquareParam(plat::Window* page, plat::Window* parent);
    plat::Window* m_pPage = nullptr;
};

class CDlgGannHexagon : public plat::Dialog {
public:
    static constexpr std::uint32_t kDialogId = 10146;
    CDlgGannHexagon(plat::Window* page, plat::Window* parent);
    plat::Window* m_pPage = nullptr;
};
