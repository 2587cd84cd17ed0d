#include "dialogs/DlgTransparent.h"

#include "common/DrawHelpers.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Dc.h"

namespace {

// A captionless pop-up without controls.
plat::DialogTemplate dlgTransparentTemplate()
{
    if (!plat::resources::contains(plat::ResourceKind::Dialog, CDlgTransparent::kDialogId)) {
        plat::DialogTemplate t;
        t.id = CDlgTransparent::kDialogId;
        t.rect = {0, 0, 317, 183};
        t.style = plat::WS_POPUP;
        plat::resources::addDialog(std::move(t));
    }
    return plat::resources::dialog(CDlgTransparent::kDialogId).value_or(plat::DialogTemplate{});
}

} // namespace

CDlgTransparent::CDlgTransparent(plat::Window* parent) : COstBaseDialog(dlgTransparentTemplate(), parent) {}

CDlgTransparent::~CDlgTransparent() = default;

bool CDlgTransparent::OnInitDialog()
{
    // Without its picture the prompt stays an empty window that Esc closes.
    if (!LoadBmpFile(m_picture, m_strPicturePath, nullptr)) {
        m_picture = plat::Bitmap();
        return false;
    }
    const plat::Rect at = windowRect();
    moveWindow(plat::Rect{at.left, at.top, at.left + m_picture.width(), at.top + m_picture.height()});
    return true;
}

void CDlgTransparent::onPaint(plat::Dc& dc)
{
    if (HasPicture()) dc.drawBitmap(0, 0, m_picture);
}

void CDlgTransparent::onLButtonDown(std::uint32_t, plat::Point)
{
    // The page's own buttons are not laid out yet: a click on the picture goes on.
    EndDialog(plat::IDOK);
}
