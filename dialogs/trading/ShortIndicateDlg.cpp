#include "dialogs/trading/ShortIndicateDlg.h"

#include "common/DateHelpers.h"
#include "dialogs/trading/QuickAlertStore.h"
#include "platform/base/NumberText.h"
#include "platform/controls/ControlConstants.h"

namespace shortindicate_detail {

constexpr int kCustomPeriod = 9;
constexpr int kUnitDay = 16;
constexpr int kUnitMinute = 192;
constexpr int kUnitSecond = 224;

plat::DialogTemplate ShortIndicateTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CShortIndicateDlg::kTemplateId;
    tpl.caption = "快速预警列表";
    tpl.rect = {0, 0, 358, 178};
    tpl.fontFace = "MS Shell Dlg";
    tpl.fontPointSize = 8;
    tpl.add(plat::DlgItemKind::ListView, CShortIndicateDlg::kListId, {}, {7, 7, 344, 140},
            plat::LVS_REPORT | plat::LVS_SINGLESEL | plat::LVS_SHOWSELALWAYS | plat::LVS_NOSORTHEADER | plat::WS_BORDER);
    tpl.pushButton("删除", CShortIndicateDlg::kDeleteId, {181, 155, 50, 14});
    tpl.pushButton("删除所有", CShortIndicateDlg::kDeleteAllId, {241, 155, 50, 14});
    tpl.pushButton("关闭", plat::IDCANCEL, {301, 155, 50, 14});
    return tpl;
}

} // namespace shortindicate_detail

CShortIndicateDlg::CShortIndicateDlg(plat::Window* parent)
    : COstBaseDialog(shortindicate_detail::ShortIndicateTemplate(), parent)
{
    bindControl(kListId, m_list);
}

CShortIndicateDlg::~CShortIndicateDlg() { destroy(); }

std::string CShortIndicateDlg::GetTypeName(std::int32_t type)
{
    switch (type) {
    case 1: return "技术指标";
    case 2: return "条件选股";
    case 4: return "交易系统";
    case 8: return "五彩Ｋ线";
    case 17: return "组合条件";
    case 18: return "当日行情";
    default: return {};
    }
}

std::string CShortIndicateDlg::GetPeriodText(const QuickAlert& alert)
{
    if (alert.nPeriodType == shortindicate_detail::kCustomPeriod) {
        const char* format = alert.nPeriodUnit == shortindicate_detail::kUnitDay      ? "%i日"
                             : alert.nPeriodUnit == shortindicate_detail::kUnitMinute ? "%i分钟"
                             : alert.nPeriodUnit == shortindicate_detail::kUnitSecond ? "%i秒"
                                                                                      : nullptr;
        if (!format)
            return {};
        char text[32];
        plat::formatC(text, sizeof text, format, int(alert.nPeriodCount));
        return text;
    }
    std::int16_t multiple = 0;
    std::uint16_t request = 0;
    std::string name;
    GetPeriodInfo(alert.nPeriodType, &multiple, &request, &name);
    return name;
}

bool CShortIndicateDlg::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    m_list.setExtendedStyle(plat::LVS_EX_FULLROWSELECT | plat::LVS_EX_GRIDLINES);
    m_list.insertColumn(0, "预警条件", plat::LVCFMT_LEFT, 180);
    m_list.insertColumn(1, "预警类型", plat::LVCFMT_LEFT, 80);
    m_list.insertColumn(2, "监控品种", plat::LVCFMT_LEFT, 80);
    m_list.insertColumn(3, "周期", plat::LVCFMT_LEFT, 60);
    for (const QuickAlert* alert : GetQuickAlertStore().GetAlerts()) {
        const int row = m_list.insertItem(m_list.getItemCount(), alert->strName);
        m_list.setItemData(row, reinterpret_cast<std::uintptr_t>(alert));
        m_list.setItemText(row, 1, GetTypeName(alert->nType));
        if (!alert->instruments.empty()) {
            m_list.setItemText(row, 2, alert->instruments.front());
            m_list.setItemText(row, 3, GetPeriodText(*alert));
        }
    }
    return true;
}

void CShortIndicateDlg::DeleteSelected()
{
    // The list takes a current row with the focus; only a selected one counts.
    const int row = m_list.getSelectionMark();
    if (row < 0 || !(m_list.getItemState(row, plat::LVIS_SELECTED) & plat::LVIS_SELECTED))
        return;
    const auto* alert = reinterpret_cast<const QuickAlert*>(m_list.getItemData(row));
    CQuickAlertStore& store = GetQuickAlertStore();
    {
        QuickAlertStoreLock lock(store);
        store.Remove(alert);
    }
    m_list.deleteItem(row);
}

void CShortIndicateDlg::DeleteAll()
{
    m_list.deleteAllItems();
    CQuickAlertStore& store = GetQuickAlertStore();
    QuickAlertStoreLock lock(store);
    store.RemoveAll();
}

bool CShortIndicateDlg::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (code == plat::BN_CLICKED && id == std::uint32_t(kDeleteId)) {
        DeleteSelected();
        return true;
    }
    if (code == plat::BN_CLICKED && id == std::uint32_t(kDeleteAllId)) {
        DeleteAll();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}
