#include "chart/drawing/DrawLinePage.h"

namespace {

plat::DialogTemplate DrawLinePageTemplate(std::uint32_t id, const std::string& caption)
{
    plat::DialogTemplate tpl;
    tpl.id = id;
    tpl.caption = caption;
    tpl.rect = {0, 0, 220, 140};
    tpl.style = plat::DS_CONTROL;
    return tpl;
}

} // namespace

CDrawLinePage::CDrawLinePage(std::uint32_t templateId, const std::string& caption, CKtView* view, CDrawLine* line)
    : plat::PropertyPage(DrawLinePageTemplate(templateId, caption))
    , m_pView(view)
    , m_pLine(line)
{
}
