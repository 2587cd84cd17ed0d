#include "controls/OkCancelTemplate.h"

#include "platform/controls/ControlConstants.h"

namespace {
constexpr int kTemplateButtonWidth = 50;
constexpr int kTemplateButtonHeight = 14;
constexpr int kTemplateMargin = 5;
} // namespace

plat::DialogTemplate OkCancelTemplate(const std::string& caption, int cx, int cy)
{
    plat::DialogTemplate t;
    t.caption = caption;
    t.rect = {0, 0, cx, cy};
    const int y = cy - kTemplateButtonHeight - 6;
    const int cancelX = cx - kTemplateMargin - kTemplateButtonWidth;
    const int okX = cancelX - kTemplateMargin - kTemplateButtonWidth;
    t.add(plat::DlgItemKind::Button, plat::IDOK, "确定", {okX, y, kTemplateButtonWidth, kTemplateButtonHeight},
          plat::BS_DEFPUSHBUTTON);
    t.add(plat::DlgItemKind::Button, plat::IDCANCEL, "取消", {cancelX, y, kTemplateButtonWidth, kTemplateButtonHeight});
    return t;
}
