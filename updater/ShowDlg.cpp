#include "updater/ShowDlg.h"

#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Screen.h"

namespace {

constexpr int kNoticeWidth = 407;
constexpr int kNoticeHeight = 132;
constexpr plat::Rect kTextRect{100, 50, 100 + 300, 50 + 20};
constexpr int kFontPoints = 12;
constexpr const char* kFontFace = "微软雅黑";
// The background picture: a light band under a darker title strip, drawn here.
constexpr plat::Color kNoticeBack = plat::rgb(0xEE, 0xF4, 0xFB);
constexpr plat::Color kNoticeStrip = plat::rgb(0x2B, 0x6C, 0xB0);
constexpr int kStripHeight = 24;

plat::DialogTemplate ShowTemplate()
{
    plat::DialogTemplate t;
    t.id = IDD_SHOW_DIALOG;
    t.style = plat::WS_POPUP;
    t.rect = {0, 0, 271, 88};
    t.ltext({}, IDC_SHOW_TEXT, {66, 33, 200, 13});
    return t;
}

}  // namespace

CShowDlg::CShowDlg() : plat::Dialog(ShowTemplate())
{
    bindControl(IDC_SHOW_TEXT, m_text);
}

CShowDlg::~CShowDlg()
{
    destroy();
    Release();
}

std::string CShowDlg::NoticeText() const
{
    return m_strProgram + "程序已更新完毕，正在重启中...";
}

bool CShowDlg::Open(plat::Window* owner)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bOpen = true;
    }
    if (exists()) destroy();
    if (createModeless(owner)) return true;
    Release();
    return false;
}

void CShowDlg::WaitClosed()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_closed.wait(lock, [this] { return !m_bOpen; });
}

void CShowDlg::Release()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bOpen = false;
    }
    m_closed.notify_all();
}

bool CShowDlg::onInitDialog()
{
    plat::Dialog::onInitDialog();
    // In the middle of the screen, where the user looks while the program restarts.
    const plat::Rect area = plat::workArea();
    moveWindow(plat::centredWithin(area, kNoticeWidth, kNoticeHeight, area));
    setWindowPos(plat::HWND_TOPMOST, 0, 0, 0, 0, plat::SWP_NOMOVE | plat::SWP_NOSIZE);
    plat::LogFont lf;
    lf.height = -(kFontPoints * 96 / 72);
    lf.faceName = kFontFace;
    m_font = plat::Font(lf);
    m_text.setFont(m_font);
    m_text.SetTextColor(plat::rgb(0, 0, 0));
    m_text.SetBkColor(plat::CLR_NONE);
    m_text.setText(NoticeText());
    m_text.moveWindow(kTextRect);
    setTimer(kShowTimerId, kShowTimeMs);
    return true;
}

void CShowDlg::onTimer(std::uint32_t timerId)
{
    if (timerId != kShowTimerId) return;
    killTimer(timerId);
    endDialog(plat::IDOK);
    destroy();
}

void CShowDlg::onPaint(plat::Dc& dc)
{
    const plat::Rect r = clientRect();
    dc.fillSolidRect(r, kNoticeBack);
    dc.fillSolidRect(plat::Rect{r.left, r.top, r.right, r.top + kStripHeight}, kNoticeStrip);
}

void CShowDlg::onDestroy()
{
    plat::Dialog::onDestroy();
    Release();
}
