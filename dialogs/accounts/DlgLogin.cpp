#include "dialogs/accounts/DlgLogin.h"

#include "common/ProgramCopies.h"
#include "common/DibFile.h"
#include "common/FolderBuilder.h"
#include "common/UiHelpers.h"
#include "dialogs/accounts/AccountSkinFiles.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Messages.h"

namespace dlglogin_detail {

constexpr const char* kFirstStatus = "正在连接服务器...";
constexpr const char* kFontFace = "微软雅黑";
constexpr int kFontHeight = 20;
constexpr int kTextLeftBeforeMiddle = 50;
constexpr int kTextTopAboveBottom = 60;
constexpr std::size_t kCloseItem = 1;  // "Pos_HTML" comes first

plat::DialogTemplate SplashTemplate()
{
    plat::DialogTemplate t;
    t.id = CDlgLogin::kDialogId;
    t.style = plat::WS_POPUP;
    t.rect = {0, 0, 200, 120};
    return t;
}

std::string SplashPath(const char* name) { return GetUserDataPath(kFolderSetting) + name; }

}  // namespace dlglogin_detail

namespace loginsplash = dlglogin_detail;


CDlgLogin::CDlgLogin() : CSkinnedDialog(loginsplash::SplashTemplate()) {}

CDlgLogin::~CDlgLogin() { destroy(); }

const char* CDlgLogin::PosSection() const { return kLoginPosSection; }

bool CDlgLogin::Create()
{
    if (exists())
        return true;
    if (!createModeless(nullptr))
        return false;
    // Without its picture the splash stops initialising early; start-up must still go on.
    int zero = 0;
    m_nShowCount.compare_exchange_strong(zero, 1);
    return true;
}

bool CDlgLogin::OnInitDialog()
{
    if (!m_pFont)
        m_pFont = CreateFontObject(loginsplash::kFontFace, loginsplash::kFontHeight, 0);
    m_strStatus = loginsplash::kFirstStatus;
    setWindowPos(plat::HWND_TOPMOST, 0, 0, 0, 0, plat::SWP_NOSIZE | plat::SWP_NOMOVE);
    m_items.clear();
    m_nHover = 0;
    m_bHover = 0;
    if (!LoadBackground(loginsplash::SplashPath(kSplashImage)))
        return true;
    AddItem(kIdPosHtml, "Pos_HTML");
    AddItem(kIdClose, "CLOSE");
    m_rcText = clientRect();
    m_rcText.left = m_rcText.width() / 2 - loginsplash::kTextLeftBeforeMiddle;
    m_rcText.top = m_rcText.height() - loginsplash::kTextTopAboveBottom;
    int zero = 0;
    m_nShowCount.compare_exchange_strong(zero, 1);
    return true;
}

void CDlgLogin::SetStatusText(const std::string& text)
{
    m_strStatus = text;
    if (exists())
        invalidateRect(m_rcText);
}

void CDlgLogin::HideSplash()
{
    m_nShowCount.fetch_add(1);
    if (exists()) {
        m_bHover = 0;
        ShowWindowEx(plat::SW_HIDE);
    }
}

bool CDlgLogin::preTranslateMessage(plat::Msg& msg)
{
    // Enter and Escape never end the splash.
    if (msg.message == plat::WM_KEYDOWN)
        return true;
    return CSkinnedDialog::preTranslateMessage(msg);
}

void CDlgLogin::onPaint(plat::Dc& dc)
{
    if (m_bmpBack.isNull())
        return;
    dc.setBkMode(plat::TRANSPARENT);
    dc.drawBitmap(0, 0, m_bmpBack);
    // The pressed-look picture shows only over the close area, the one rectangle hover changes.
    plat::Bitmap second;
    const std::string secondPath = loginsplash::SplashPath(m_bHover ? kSplashDownImage : kSplashImage);
    if (!LoadDibFile(second, secondPath) || second.isNull())
        return;
    if (m_bHover && m_items.size() > loginsplash::kCloseItem) {
        const plat::Rect r = m_items[loginsplash::kCloseItem].rect;
        dc.drawBitmap(r, second, r);
    } else {
        dc.drawBitmap(0, 0, second);
    }
    dc.setTextColor(plat::rgb(255, 255, 255));
    if (m_pFont)
        dc.selectFont(*m_pFont);
    plat::Rect text = m_rcText;
    dc.drawText(m_strStatus, text, plat::DT_SINGLELINE);
}

void CDlgLogin::onMouseMove(std::uint32_t, plat::Point p)
{
    if (m_items.size() <= loginsplash::kCloseItem)
        return;
    const plat::Rect& close = m_items[loginsplash::kCloseItem].rect;
    const int hover = close.contains(p) ? 1 : 0;
    if (hover == m_bHover)
        return;
    m_bHover = hover;
    invalidateRect(close);
}

void CDlgLogin::onLButtonDown(std::uint32_t, plat::Point p)
{
    if (m_items.size() <= loginsplash::kCloseItem)
        return;
    if (m_items[loginsplash::kCloseItem].rect.contains(p))
        OnCloseArea();
    if (exists())
        post(plat::WM_NCLBUTTONDOWN, plat::WParam(plat::HTCAPTION), plat::makeLParam(p.x, p.y));
}

void CDlgLogin::OnCloseArea()
{
    if (m_nShowCount.load() < 2) {
        EndAllProgramCopies();
        return;
    }
    HideSplash();
}

CDlgLogin& GetLoginDialog()
{
    static CDlgLogin dialog;
    return dialog;
}
