#include "dialogs/DlgLogin.h"

#include "platform/paint/Dc.h"

namespace {

constexpr const char* kLoginCaption = "正在连接服务器...";
constexpr plat::Rect kLoginRect{0, 0, 400, 260};

} // namespace

bool CDlgLogin::Create()
{
    if (exists()) return true;
    if (!createPopup(0, kLoginRect, plat::WS_POPUP, 0, kLoginCaption)) return false;
    m_nReady.store(1);
    return true;
}

void CDlgLogin::ShowDialog(int showCommand)
{
    if (exists()) show(showCommand);
}

void CDlgLogin::SetStatusText(const std::string& text)
{
    m_strStatus = text;
    if (exists()) invalidate();
}

void CDlgLogin::CountAndHide()
{
    m_nReady.fetch_add(1);
    if (exists()) show(plat::SW_HIDE);
}

void CDlgLogin::onPaint(plat::Dc& dc)
{
    dc.textOut(12, 12, kLoginCaption);
    if (!m_strStatus.empty()) dc.textOut(12, 40, m_strStatus);
}

CDlgLogin& GetLoginDialog()
{
    static CDlgLogin dialog;
    return dialog;
}
