#include "dialogs/AreaStatisticsDlg.h"

#include "platform/controls/ControlConstants.h"

namespace {

constexpr plat::DluRect kAreaStatRect{0, 0, 220, 120};
constexpr plat::DluRect kAreaStatOkRect{84, 98, 50, 14};

plat::DialogTemplate AreaStatisticsTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CAreaStatisticsDlg::kDialogId;
    tpl.caption = "区间统计";
    tpl.rect = kAreaStatRect;
    tpl.add(plat::DlgItemKind::Button, plat::IDOK, "确定", kAreaStatOkRect, plat::BS_DEFPUSHBUTTON);
    return tpl;
}

} // namespace

CAreaStatisticsDlg::CAreaStatisticsDlg(const StockUserInfo* stock, const StockDay* firstBar, int mode,
                                       const AreaStatRange& range, plat::Window* parent)
    : plat::Dialog(AreaStatisticsTemplate(), parent), m_pStock(stock), m_bHasFirstBar(firstBar != nullptr),
      m_nMode(mode), m_range(range)
{
    if (firstBar) m_firstBar = *firstBar;
}
