#include "dialogs/DlgMassData.h"

#include <memory>

namespace {

plat::DialogTemplate massDataTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgMassDataId;
    t.caption = "大单";
    t.rect = {0, 0, 320, 200};
    return t;
}

std::unique_ptr<CDlgMassData>& massDataSlot()
{
    static std::unique_ptr<CDlgMassData> dialog;
    return dialog;
}

} // namespace

CDlgMassData::CDlgMassData(plat::Window* parent) : COstBaseDialog(massDataTemplate(), parent) {}

CDlgMassData* GetMassDataDialog() { return massDataSlot().get(); }

CDlgMassData* ShowMassDataDialog(plat::Window* parent)
{
    std::unique_ptr<CDlgMassData>& slot = massDataSlot();
    if (slot && !slot->exists()) slot.reset();
    if (!slot) {
        auto dialog = std::make_unique<CDlgMassData>(parent);
        if (!dialog->Create(parent)) return nullptr;
        slot = std::move(dialog);
    }
    slot->ShowWindowEx(plat::SW_SHOW);
    return slot.get();
}

void DestroyMassDataDialog()
{
    std::unique_ptr<CDlgMassData>& slot = massDataSlot();
    if (slot && slot->exists()) slot->destroy();
    slot.reset();
}
