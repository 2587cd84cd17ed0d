#include "formula/manager/OstNewWizPage.h"

namespace formula {

COstNewWizPage::COstNewWizPage(plat::DialogTemplate tpl) : COstBaseDialog(std::move(tpl), nullptr)
{
    m_pageId = static_cast<int32_t>(dialogTemplate().id);
}

COstNewWizPage::~COstNewWizPage() { destroy(); }

bool COstNewWizPage::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    plat::LogFont lf;
    lf.height = -16;
    lf.weight = plat::FW_BOLD;
    lf.faceName = "MS Sans Serif";
    m_titleFont = plat::Font(lf);
    return true;
}

} // namespace formula
