#include "dialogs/DlgHisBuySellSetDate.h"

#include "host/DialogOpeners.h"
#include "platform/base/Time.h"
#include "platform/controls/ControlConstants.h"

#include <cstdlib>
#include <string>

namespace {

plat::DialogTemplate setDateTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgHisSetDateId;
    t.caption = "选择日期";
    t.rect = {0, 0, 160, 62};
    t.add(plat::DlgItemKind::DateTime, kDlgHisSetDateControl, "", {10, 10, 140, 14});
    t.defPushButton("确定", plat::IDOK, {24, 38, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {86, 38, 50, 14});
    return t;
}

} // namespace

CDlgHisBuySellSetDate::CDlgHisBuySellSetDate(int day, plat::Window* parent)
    : plat::Dialog(setDateTemplate(), parent), m_nDay(day)
{
    bindControl(kDlgHisSetDateControl, m_date);
}

bool CDlgHisBuySellSetDate::onInitDialog()
{
    plat::Dialog::onInitDialog();
    plat::DateTime t;
    t.year = m_nDay / 10000;
    t.month = m_nDay / 100 % 100;
    t.day = m_nDay % 100;
    m_date.setTime(t);
    return true;
}

void CDlgHisBuySellSetDate::onOK()
{
    const plat::DateTime t = m_date.getTime();
    m_nDay = t.year * 10000 + t.month * 100 + t.day;
    plat::Dialog::onOK();
}

void RegisterHisBuySellDateOpener()
{
    RegisterDialogOpener("CDlgHisBuySellSetDate", [](DialogRequest& request) {
        CDlgHisBuySellSetDate dialog(std::atoi(request.arguments.c_str()), request.owner);
        const int result = dialog.doModal();
        if (result == plat::IDOK) request.answer = std::to_string(dialog.GetDay());
        return result;
    });
}
