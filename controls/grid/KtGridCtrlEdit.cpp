// The grid's edit commands and the in-place editor's end notice.
#include "controls/grid/KtGridCtrl.h"

#include "controls/InPlaceEdit.h"
#include "common/instruments/StockUserInfo.h"

#include <algorithm>

namespace {

constexpr std::uint32_t ID_EDIT_COPY = 0xE122;
constexpr std::uint32_t ID_EDIT_CUT = 0xE123;
constexpr std::uint32_t ID_EDIT_PASTE = 0xE125;
constexpr std::uint32_t ID_EDIT_SELECT_ALL = 0xE12A;

} // namespace

bool CKtGridCtrl::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (!header || header->code != kGridEndLabelEdit) return false;
    if (!dynamic_cast<CInPlaceEdit*>(plat::Window::fromId(header->from))) return false;
    cellEdit.End(header, result);
    return true;
}

bool CKtGridCtrl::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    switch (id) {
    case ID_EDIT_COPY: clipboard.Copy(); return true;
    case ID_EDIT_CUT: clipboard.Cut(); return true;
    case ID_EDIT_PASTE: clipboard.PasteAtFocus(); return true;
    case ID_EDIT_SELECT_ALL: selection.All(); return true;
    default: return false;
    }
}
