// The drawing-object list dialog: the drawings of one owner, for the page that shows them.
// The list itself comes with the drawing tools; the dialog keeps what it was opened for.
#pragma once

#include "platform/controls/Dialog.h"

#include <cstdint>

class CDlgDrawObjList : public plat::Dialog {
public:
    // Its resource id is not fixed by the drawing tools yet.
    static constexpr std::uint32_t kDialogId = 0;
    CDlgDrawObjList(void* owner, plat::Window* page);
    void* m_pOwner = nullptr;
    plat::Window* m_pPage = nullptr;
};
