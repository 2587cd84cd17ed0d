#include "frame/resources/ShellBarResources.h"

#include "frame/resources/FrameCommandResources.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/controls/MenuTemplate.h"
#include "platform/controls/Resources.h"

namespace {

constexpr std::uint32_t kChildStyle = 0x40000000;  // WS_CHILD
constexpr std::uint32_t kPopupStyle = 0x80000000;  // WS_POPUP

plat::DialogTemplate barTemplate(std::uint32_t id, plat::DluRect size, std::uint32_t style)
{
    plat::DialogTemplate t;
    t.id = id;
    t.rect = size;
    t.style = style;
    return t;
}

// A menu whose one pop-up carries the caption; its items come with the charts that own them.
plat::MenuTemplate captionMenu(const char* caption)
{
    return {{plat::menuPopup(caption, {})}};
}

} // namespace

void RegisterShellBarResources()
{
    static bool done = false;
    if (done) return;
    done = true;
    namespace res = plat::resources;

    plat::DialogTemplate detail = barTemplate(IDD_DETAIL_TITLE, {0, 0, 300, 14}, kChildStyle);
    detail.add(plat::DlgItemKind::Static, IDC_TITLE_FRAME, "", {40, 0, 220, 14});
    res::addDialog(detail);

    plat::DialogTemplate report = barTemplate(IDD_REPORT_TITLE, {0, 0, 400, 14}, kChildStyle);
    report.ltext("", IDC_TITLE_TEXT1, {2, 2, 120, 10});
    report.ltext("", IDC_TITLE_TEXT2, {130, 2, 120, 10});
    report.ltext("", IDC_TITLE_TEXT3, {260, 2, 120, 10});
    res::addDialog(report);

    res::addDialog(barTemplate(IDD_SPLIT_TITLE, {0, 0, 300, 14}, kChildStyle));
    res::addDialog(barTemplate(IDD_SPLIT_TITLE_POPUP, {0, 0, 300, 14}, kPopupStyle));
    res::addDialog(barTemplate(IDD_TAI_TOOLBAR, {0, 0, 483, 37}, kChildStyle));
    res::addDialog(barTemplate(IDD_HTML_TOOLBAR, {0, 0, 400, 20}, kChildStyle));

    res::addMenu(IDR_PRICE_RIGHTS_MENU, captionMenu("价格复权"));
    res::addMenu(IDR_MULTI_DAY_MENU, captionMenu("多日分时组合"));
    res::addMenu(IDR_VIEW_MENU, captionMenu("查看"));
    res::addMenu(IDR_CHART_PERIOD_MENU, {{plat::menuPopup("周期", ChartPeriodMenuItems())}});
    res::addMenu(IDR_PANE_MENU, {{plat::menuPopup("单元操作菜单", UnitCommandMenuItems())}});
}
