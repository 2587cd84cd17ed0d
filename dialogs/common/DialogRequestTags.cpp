#include "dialogs/common/DialogRequestTags.h"

namespace {

// Above every command number a request word carries today.
constexpr plat::HandleTable::Handle kFirstDialogTag = 0x00100000;

} // namespace

plat::HandleTable& DialogRequestTags()
{
    static plat::HandleTable table(kFirstDialogTag);
    return table;
}
