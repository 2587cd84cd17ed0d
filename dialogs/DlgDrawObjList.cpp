#include "dialogs/DlgDrawObjList.h"

#include "platform/controls/ControlConstants.h"

namespace {

constexpr plat::DluRect kDrawListRect{0, 0, 240, 160};
constexpr plat::DluRect kDrawListOkRect{96, 138, 50, 14};

plat::DialogTemplate DrawObjListTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDlgDrawObjList::kDialogId;
    tpl.caption = "画线列表";
    tpl.rect = kDrawListRect;
    tpl.add(plat::DlgItemKind::Button, plat::IDOK, "确定", kDrawListOkRect, plat::BS_DEFPUSHBUTTON);
    return tpl;
}

} // namespace

CDlgDrawObjList::CDlgDrawObjList(void* owner, plat::Window* page)
    : plat::Dialog(DrawObjListTemplate(), page), m_pOwner(owner), m_pPage(page)
{
}
