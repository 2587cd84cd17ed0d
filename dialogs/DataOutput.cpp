#include "dialogs/DataOutput.h"

#include "platform/controls/ControlConstants.h"

namespace {

plat::DialogTemplate OutputTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgDataOutputId;
    t.caption = "导出文件";
    t.rect = {0, 0, 220, 62};
    t.ltext("文件:", -1, {8, 12, 30, 10});
    t.editText(kDlgDataOutputPathEdit, {40, 10, 170, 14});
    t.defPushButton("确定", plat::IDOK, {50, 38, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {120, 38, 50, 14});
    return t;
}

} // namespace

CDataOutput::CDataOutput(plat::Window* view, int mode) : plat::Dialog(OutputTemplate(), view), m_nMode(mode) {}

void CDataOutput::onOK()
{
    m_strPath = getDlgItemText(kDlgDataOutputPathEdit);
    plat::Dialog::onOK();
}
