#include "dialogs/DlgGannParams.h"

#include "platform/controls/ControlConstants.h"

namespace {

constexpr plat::DluRect kGannDialogRect{0, 0, 200, 90};
constexpr plat::DluRect kGannOkRect{46, 68, 50, 14};
constexpr plat::DluRect kGannCancelRect{104, 68, 50, 14};

plat::DialogTemplate GannTemplate(std::uint32_t id, const char* caption)
{
    plat::DialogTemplate tpl;
    tpl.id = id;
    tpl.caption = caption;
    tpl.rect = kGannDialogRect;
    tpl.add(plat::DlgItemKind::Button, plat::IDOK, "确定", kGannOkRect, plat::BS_DEFPUSHBUTTON);
    tpl.add(plat::DlgItemKind::Button, plat::IDCANCEL, "取消", kGannCancelRect);
    return tpl;
}

} // namespace

CDlgGannSquareParam::CDlgGannSquareParam(plat::Window* page, plat::Window* parent)
    : plat::Dialog(GannTemplate(kDialogId, "江恩正方参数设置"), parent), m_pPage(page)
{
}

CDlgGannHexagon::CDlgGannHexagon(plat::Window* page, plat::Window* parent)
    : plat::Dialog(GannTemplate(kDialogId, "江恩六角参数设置"), parent), m_pPage(page)
{
}
