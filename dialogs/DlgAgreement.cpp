#include "dialogs/DlgAgreement.h"

#include "controls/ChatRichEd.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DialogTemplate.h"

#include <memory>

namespace {

plat::DlgItem AgreementTextItem()
{
    plat::DlgItem item;
    item.kind = plat::DlgItemKind::Custom;
    item.id = CDlgAgreement::kTextId;
    item.rect = {7, 7, 290, 124};
    item.factory = [](plat::Dialog& dlg, const plat::Rect& rect,
                      const plat::DlgItem& it) -> std::unique_ptr<plat::Window> {
        auto edit = std::make_unique<CChatRichEd>();
        const std::uint32_t style = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER | plat::WS_VSCROLL |
                                    plat::ES_MULTILINE | plat::ES_READONLY | plat::ES_AUTOVSCROLL;
        if (!edit->create(style, rect, dlg, std::uint32_t(it.id))) return nullptr;
        return edit;
    };
    return item;
}

plat::DialogTemplate AgreementTemplate()
{
    plat::DialogTemplate t;
    t.id = CDlgAgreement::kDialogId;
    t.caption = CDlgAgreement::kTemplateCaption;
    t.rect = {0, 0, 304, 158};
    t.items.push_back(AgreementTextItem());
    t.defPushButton("同意", plat::IDOK, {180, 137, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {240, 137, 50, 14});
    return t;
}

} // namespace

CDlgAgreement::CDlgAgreement(plat::Window* parent) : COstBaseDialog(AgreementTemplate(), parent) {}

int CDlgAgreement::ShowAgreement(const std::string& caption, const std::string& text)
{
    if (!caption.empty()) m_strCaption = caption;
    if (!text.empty()) m_strText = text;
    return DoModal();
}

CChatRichEd* CDlgAgreement::TextView() const { return dynamic_cast<CChatRichEd*>(item(kTextId)); }

bool CDlgAgreement::OnInitDialog()
{
    if (!m_strCaption.empty()) setText(m_strCaption);
    // The text comes from the server: shown as plain text (setText), never read as markup;
    // a multi-line rich edit wraps at words.
    if (CChatRichEd* view = TextView()) {
        view->setText(m_strText);
        view->setFocus();
    }
    return true;
}
