// The real-time news pop-up.
#include "dialogs/DlgRt.h"

#include "common/AppServices.h"
#include "common/UiHelpers.h"
#include "controls/CustomsMemDC.h"
#include "controls/SkinBitmaps.h"
#include "platform/controls/Control.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Messages.h"
#include "dialogs/accounts/AccountSkinFiles.h"

namespace {

plat::DialogTemplate NoticeTemplate()
{
    plat::DialogTemplate t;
    t.id = IDD_DLG_RT;
    t.rect = {0, 0, 210, 112};
    t.style = plat::WS_POPUP;
    t.exStyle = plat::WS_EX_TOPMOST | plat::WS_EX_TOOLWINDOW;
    // Never shown and never given the focus: a pop-up leaves the keyboard where the user has it.
    t.add(plat::DlgItemKind::Edit, IDC_RT_HIDDEN_EDIT, "", {0, 0, 1, 1}, plat::ES_MULTILINE);
    t.add(plat::DlgItemKind::RichEdit, IDC_RT_TEXT, "", {13, 30, 184, 56},
          plat::ES_MULTILINE | plat::ES_READONLY | plat::WS_VSCROLL);
    return t;
}

int g_itemsShown = 0;

// Whether `w` is `outer` or lies inside it.
bool Within(const plat::Window* w, const plat::Window* outer)
{
    for (; w && outer; w = w->parent())
        if (w == outer) return true;
    return false;
}

bool InRect(const plat::Rect& r, plat::Point p) { return p.x > r.left && p.x < r.right && p.y > r.top && p.y < r.bottom; }

} // namespace

CDlgRt::CDlgRt(plat::Window* parent) : COstBaseDialog(NoticeTemplate(), parent) {}

CDlgRt::~CDlgRt() { destroy(); }

bool CDlgRt::CreateNotice()
{
    if (!createModeless(nullptr)) return false;
    show(plat::SW_HIDE);
    return true;
}

bool CDlgRt::OnInitDialog()
{
    DrawWaitingSkinFiles();
    m_font = CreateFontObject("微软雅黑", 14, 0);
    if (auto* text = dynamic_cast<plat::Control*>(item(IDC_RT_TEXT)); text && m_font) text->setFont(*m_font);
    if (plat::Window* hidden = item(IDC_RT_HIDDEN_EDIT)) hidden->show(plat::SW_HIDE);
    return true;
}

plat::Rect CDlgRt::SlideRect(const plat::Rect& workArea, int width, int height, int index, int slide)
{
    const int top = workArea.bottom - height * index - height;
    const int left = workArea.right - slide;
    return {left, top, left + width, top + height};
}

void CDlgRt::SlideStep()
{
    if (!exists()) return;
    const plat::Rect client = clientRect();
    const int w = client.width();
    const int h = client.height();
    if (w - kSlidePixels < m_nSlideOffset) {
        m_nSlideOffset = w;
        killTimer(kSlideTimer);
    } else {
        setTimer(kSlideTimer, kSlideMs);
    }
    moveWindow(SlideRect(plat::workArea(), w, h, m_nStackIndex, m_nSlideOffset), false);
}

int CDlgRt::ItemsShown() { return g_itemsShown; }

void CDlgRt::ShowAt(int stackIndex)
{
    ++g_itemsShown;
    m_nStackIndex = stackIndex;
    show(plat::SW_SHOWNOACTIVATE);
    SlideStep();
}

void CDlgRt::ShowNewsItem()
{
    if (!exists()) return;
    const plat::Rect c = clientRect();
    if (plat::Window* text = item(IDC_RT_TEXT)) {
        // Plain text: a server's item is never read as markup.
        text->setText(m_record.title);
        text->moveWindow(plat::Rect{c.left + 20, c.top + kLogoHeight, c.right - 20, c.bottom - 38});
    }
    // No focus is taken: an item comes every few seconds while the user types elsewhere. The
    // read-only text shows no caret of its own.
    invalidate(false);
}

plat::Rect CDlgRt::CloseRect() const
{
    const plat::Rect c = clientRect();
    return {c.right - 30, 0, c.right, kLogoHeight};
}

plat::Rect CDlgRt::SettingsRect() const
{
    const plat::Rect c = clientRect();
    return {c.right - 60, 0, c.right - 30, kLogoHeight};
}

plat::Rect CDlgRt::MoreRect() const
{
    const plat::Rect c = clientRect();
    return {c.right - 70, c.bottom - 30, c.right - 20, c.bottom - 10};
}

void CDlgRt::onPaint(plat::Dc& target)
{
    const plat::Rect c = clientRect();
    CCustomsMemDC mem(target, c);
    plat::Dc& dc = mem.dc();
    dc.setBkMode(plat::TRANSPARENT);
    dc.fillSolidRect(c, 0x303030);
    dc.fillSolidRect(plat::Rect{c.left + 1, c.top + 1, c.right - 1, c.bottom - 1}, 0xFFFFFF);
    DrawSkinImage(dc, CloseRect(), m_strCloseImage);
    DrawSkinImage(dc, SettingsRect(), m_strSettingsImage);
    DrawSkinImage(dc, plat::Rect{0, 0, c.right - 60, kLogoHeight}, "实时_logo.bmp");
    DrawSkinImage(dc, plat::Rect{0, kLogoHeight, c.right, c.bottom}, "实时_背景.bmp");
    if (m_record.kind == kLinkKind) {
        const plat::Rect more = MoreRect();
        DrawSkinImage(dc, plat::Rect{more.left, more.top, more.left + 50, more.top + 20}, "实时_more.bmp");
    }
}

void CDlgRt::onTimer(std::uint32_t timerId)
{
    if (timerId != kSlideTimer) {
        COstBaseDialog::onTimer(timerId);
        return;
    }
    m_nSlideOffset += kSlidePixels;
    SlideStep();
    invalidate(false);
}

void CDlgRt::onMouseMove(std::uint32_t flags, plat::Point p)
{
    const int w = clientRect().width();
    const std::string close = p.x > w - 30 && p.x < w - 5 && p.y > 5 && p.y < 30 ? "实时关闭_后.bmp" : "实时关闭_前.bmp";
    const std::string settings = p.x > w - 60 && p.x < w - 30 && p.y > 5 && p.y < 30 ? "实时设置_后.bmp" : "实时设置_前.bmp";
    if (close != m_strCloseImage) {
        m_strCloseImage = close;
        invalidateRect(CloseRect(), false);
    }
    if (settings != m_strSettingsImage) {
        m_strSettingsImage = settings;
        invalidateRect(SettingsRect(), false);
    }
    COstBaseDialog::onMouseMove(flags, p);
}

void CDlgRt::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    const int w = clientRect().width();
    if (p.x > w - 30 && p.y < 30) {
        OnCancel();
        return;
    }
    if (InRect(MoreRect(), p) && m_record.kind == kLinkKind) {
        // Only a web address is opened; any other link (file:, a program) opens nothing.
        if (plat::isWebUrl(m_record.link)) plat::openUrl(m_record.link);
        return;
    }
    if (p.x > w - 60 && p.x < w - 30 && p.y < 30) {
        if (m_pOwner) m_pOwner->ShowNewsSettings();
        return;
    }
    COstBaseDialog::onLButtonDown(flags, p);
}

void CDlgRt::OnCancel()
{
    // A click on the pop-up gave it the keyboard: the main window takes it back as it goes.
    const bool hadKeyboard = Within(plat::Window::fromId(plat::Window::focus()), this);
    killTimer(kSlideTimer);
    show(plat::SW_HIDE);
    if (m_pOwner) m_pOwner->OnNewsPopupClosed(this);
    if (AppServices* app = hadKeyboard ? GetAppServices() : nullptr)
        if (plat::Window* main = app->GetMainWnd(); main && main->exists()) main->setFocus();
}

bool CDlgRt::preTranslateMessage(plat::Msg& msg)
{
    // Typing in the rich edit changes nothing; Esc closes the pop-up wherever its focus is.
    const plat::Window* target = plat::Window::fromId(msg.window);
    if (msg.message == plat::WM_KEYDOWN && msg.wParam == plat::VK_ESCAPE && Within(target, this)) {
        OnCancel();
        return true;
    }
    if ((msg.message == plat::WM_KEYDOWN || msg.message == plat::WM_CHAR) && Within(target, item(IDC_RT_TEXT)))
        return true;
    return COstBaseDialog::preTranslateMessage(msg);
}
