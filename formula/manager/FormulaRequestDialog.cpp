#include "formula/manager/FormulaRequestDialog.h"

#include "platform/controls/ControlConstants.h"


namespace formula {

namespace {

plat::DialogTemplate RequestTemplate(uint32_t id, const std::string& caption)
{
    plat::DialogTemplate t;
    t.id = id;
    t.caption = caption;
    t.rect = {0, 0, 220, 120};
    t.defPushButton("确定", plat::IDOK, {50, 98, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {120, 98, 50, 14});
    return t;
}

} // namespace

CFormulaRequestDialog::CFormulaRequestDialog(uint32_t templateId, const std::string& caption, plat::Window* parent,
                                             const ExpressRequest* request, int mode)
    : COstBaseDialog(RequestTemplate(templateId, caption), parent), m_mode(mode)
{
    if (request)
        m_request = *request;
}

int32_t RequestExtra1(const ExpressRequest& request) { return request.value; }

int32_t RequestExtra2(const ExpressRequest& request) { return int32_t(request.reserved[0]); }

} // namespace formula
