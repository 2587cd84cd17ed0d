#include "dialogs/DlgClose.h"

#include "platform/controls/ControlConstants.h"
#include "view/views/ViewCtrl.h"

namespace {

constexpr plat::DluRect kCloseDlgRect{0, 0, 200, 70};
constexpr plat::DluRect kCloseDlgTextRect{10, 10, 180, 24};
constexpr plat::DluRect kCloseDlgOkRect{46, 46, 50, 14};
constexpr plat::DluRect kCloseDlgCancelRect{104, 46, 50, 14};

// A line of text with OK and Cancel.
plat::DialogTemplate closeQuestionTemplate(std::uint32_t id, const char* caption, const char* text)
{
    plat::DialogTemplate tpl;
    tpl.id = id;
    tpl.caption = caption;
    tpl.rect = kCloseDlgRect;
    tpl.add(plat::DlgItemKind::Static, plat::IDC_STATIC, text, kCloseDlgTextRect);
    tpl.add(plat::DlgItemKind::Button, plat::IDOK, "确定", kCloseDlgOkRect, plat::BS_DEFPUSHBUTTON);
    tpl.add(plat::DlgItemKind::Button, plat::IDCANCEL, "取消", kCloseDlgCancelRect);
    return tpl;
}

} // namespace

CDlgClose::CDlgClose(plat::Window* parent)
    : plat::Dialog(closeQuestionTemplate(kDialogId, "退出程序", "确定要退出程序吗?"), parent)
{
}

CDlgClose::~CDlgClose() { m_pView.reset(); }

bool CDlgClose::onInitDialog()
{
    plat::Dialog::onInitDialog();
    m_pView = EmbedViewInDialog(this);
    return true;
}
