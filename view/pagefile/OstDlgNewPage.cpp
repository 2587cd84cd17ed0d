#include "view/pagefile/OstDlgNewPage.h"

#include "controls/OkCancelTemplate.h"
#include "platform/controls/DataExchange.h"

namespace {

constexpr const char* kNewPageCaption = "新建版面";
constexpr int kNewPageWidth = 200;
constexpr int kNewPageHeight = 60;

plat::DialogTemplate newPageTemplate()
{
    plat::DialogTemplate t = OkCancelTemplate(kNewPageCaption, kNewPageWidth, kNewPageHeight);
    t.add(plat::DlgItemKind::Static, 0xFFFF, "版面名称:", {7, 9, 40, 10});
    t.add(plat::DlgItemKind::Edit, COstDlgNewPage::kPageNameEdit, "", {50, 7, 143, 12});
    return t;
}

} // namespace

COstDlgNewPage::COstDlgNewPage(plat::Window* parent) : plat::Dialog(newPageTemplate(), parent) {}

bool COstDlgNewPage::onInitDialog()
{
    const bool focus = plat::Dialog::onInitDialog();
    if (!m_strTitle.empty()) setText(m_strTitle);
    return focus;
}

void COstDlgNewPage::doDataExchange(plat::DataExchange& dx)
{
    plat::ddxText(dx, kPageNameEdit, m_record.m_strName);
}

void COstDlgNewPage::describeModal(plat::ModalRequest& req) const
{
    req.className = "COstDlgNewPage";
    req.templateId = kDialogId;
    if (!m_strTitle.empty()) req.caption = m_strTitle;
}
