#include "formula/tradetest/SheetExchMain.h"

#include "platform/controls/ControlConstants.h"

namespace formula {

namespace {

plat::DialogTemplate ExchMainTemplate()
{
    plat::DialogTemplate t;
    t.id = kSheetExchMainId;
    t.caption = "交易系统测试";
    t.rect = {0, 0, 320, 220};
    t.ltext("", kIdExchPlaceholder, {7, 7, 306, 180});
    t.pushButton("<上一步(&B)", kIdWizardBack, {90, 198, 50, 14});
    t.pushButton("下一步(&N)>", kIdWizardNext, {144, 198, 50, 14});
    t.defPushButton("执行", kIdWizardFinish, {205, 198, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {263, 198, 50, 14});
    return t;
}

} // namespace

CSheetExchMain::CSheetExchMain(plat::Window* parent, const ExpressRequest* request)
    : COstNewWizDialog(ExchMainTemplate(), parent)
{
    SetPlaceholder(kIdExchPlaceholder);
    if (request)
        m_request = *request;
}

} // namespace formula
