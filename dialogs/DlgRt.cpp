// The real-time news notice window.
#include "dialogs/DlgRt.h"

#include "platform/controls/ControlConstants.h"
#include "platform/paint/Screen.h"

namespace {

plat::DialogTemplate NoticeTemplate()
{
    plat::DialogTemplate t;
    t.id = IDD_DLG_RT;
    t.rect = {0, 0, 180, 70};
    t.style = plat::WS_POPUP | plat::WS_BORDER;
    t.exStyle = plat::WS_EX_TOPMOST;
    t.ltext("", IDC_RT_TIME, {6, 4, 100, 10});
    t.pushButton("设置", IDC_RT_SETTINGS, {130, 3, 22, 11});
    t.pushButton("×", IDC_RT_CLOSE, {155, 3, 20, 11});
    t.ltext("", IDC_RT_TITLE, {6, 18, 168, 48}, plat::SS_NOTIFY);
    return t;
}

}  // namespace

CDlgRt::CDlgRt(plat::Window* parent)
    : COstBaseDialog(NoticeTemplate(), parent)
{
}

CDlgRt::~CDlgRt() { destroy(); }

bool CDlgRt::CreateNotice()
{
    if (!createModeless(nullptr)) return false;
    show(plat::SW_HIDE);
    return true;
}

plat::Rect CDlgRt::NoticeRect(const plat::Rect& workArea, int width, int height, int index, int slide)
{
    const int bottom = workArea.bottom - index * height + slide;
    return {workArea.right - width, bottom - height, workArea.right, bottom};
}

void CDlgRt::PlaceByIndex()
{
    if (!exists()) return;
    const plat::Rect now = windowRect();
    moveWindow(NoticeRect(plat::workArea(), now.width(), now.height(), m_nStackIndex, m_nSlideOffset));
}

void CDlgRt::ShowAt(int stackIndex)
{
    m_nStackIndex = stackIndex;
    PlaceByIndex();
    show(plat::SW_SHOWNOACTIVATE);
}

void CDlgRt::LayoutText()
{
    if (!exists()) return;
    setDlgItemText(IDC_RT_TIME, m_record.timeText);
    setDlgItemText(IDC_RT_TITLE, m_record.title);
}

void CDlgRt::OnCancel()
{
    if (m_pOwner) m_pOwner->ClosePopup(this);
    show(plat::SW_HIDE);
}

bool CDlgRt::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == IDC_RT_CLOSE) {
        OnCancel();
        return true;
    }
    if (id == IDC_RT_SETTINGS) {
        if (m_pOwner) m_pOwner->ShowSettingsWindow();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}
