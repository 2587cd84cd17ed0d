#include "comm/settings/DlgDialClose.h"

#include "comm/resources/CommResources.h"
#include "platform/controls/Resources.h"
#include "platform/controls/Static.h"

namespace {

constexpr int kIdcDialCloseIcon = 1001;

plat::DialogTemplate DialCloseTemplate()
{
    plat::DialogTemplate t;
    t.id = kIddDialClose;
    t.caption = "拨号网络";
    t.rect = {0, 0, 180, 70};
    t.add(plat::DlgItemKind::Picture, kIdcDialCloseIcon, "", {10, 10, 21, 20}, plat::SS_ICON);
    t.ltext("拨号网络正处于连接状态。", plat::IDC_STATIC, {40, 10, 130, 10});
    t.ltext("您想断开它吗？", plat::IDC_STATIC, {40, 24, 130, 10});
    t.pushButton("是", plat::IDOK, {40, 48, 50, 14});
    t.defPushButton("否", plat::IDCANCEL, {100, 48, 50, 14});
    return t;
}

}  // namespace

CDlgDialClose::CDlgDialClose(plat::Window* parent) : COstBaseDialog(DialCloseTemplate(), parent) {}

bool CDlgDialClose::OnInitDialog()
{
    setDefId(plat::IDCANCEL);
    if (auto* picture = itemAs<plat::Static>(kIdcDialCloseIcon)) {
        if (std::optional<plat::Icon> icon = plat::resources::icon(kIdiDial, kCommResourceModule))
            picture->setImage(icon->image());
    }
    if (plat::Window* no = item(plat::IDCANCEL))
        no->setFocus();
    return false;  // the focus stays on "否"
}
