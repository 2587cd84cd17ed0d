#include "controls/KtDataTip.h"

#include "common/FolderBuilder.h"
#include "common/UpdateProgramThread.h"
#include "common/RequestMainWindow.h"
#include "common/settings/IniFile.h"
#include "platform/base/HandleTable.h"
#include "platform/base/Text.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"
#include "platform/ui/App.h"
#include "platform/ui/Input.h"

#include <algorithm>
#include <optional>
#include <cctype>

namespace {

constexpr plat::Point kTipDefaultOffset{14, 14};
constexpr int kTipMarginOutside = 10;
constexpr int kTipAnchoredZone = 20;
constexpr std::size_t kTipValueBytesMax = 255;
constexpr const char* kPinOnTip = "取消总是显示锁定";
constexpr const char* kPinOffTip = "打开总是显示锁定";
constexpr const char* kCloseTip = "关闭提示";

// Where the tip goes at exit: left to the process's end, still held.
CKtDataTip* g_tipLeftAtExit = nullptr;

std::unique_ptr<CKtDataTip>& TheTipObject()
{
    struct Holder {
        // Static destruction comes after the window system's own.
        ~Holder() { g_tipLeftAtExit = tip.release(); }
        std::unique_ptr<CKtDataTip> tip;
    };
    static Holder holder;
    return holder.tip;
}

// Process-wide values of the tips.
CKtDataTip* g_current = nullptr;
int g_instances = 0;
int g_observer = 0;
plat::Size g_lineExtent{16, 16};
int g_marginX = kTipMarginOutside;
int g_marginY = kTipMarginOutside;
const plat::Color* g_textBk = nullptr;
const plat::Color* g_text = nullptr;
const plat::Color* g_titleBk = nullptr;
const plat::Color* g_titleText = nullptr;

// Timer ids stand for the tip object, not its address.
plat::HandleTable& TipTimerIds()
{
    static plat::HandleTable table;
    return table;
}

plat::LogFont DataTipFont(bool bold)
{
    plat::LogFont lf;
    lf.faceName = "Arial";
    lf.height = -12;
    lf.weight = bold ? plat::FW_BOLD : plat::FW_NORMAL;
    return lf;
}

// The system colour a tip shows without a colour of its own, refreshed on each read.
const plat::Color* TipSystemColourRef(int index)
{
    static plat::Color colours[32];
    const int slot = index & 31;
    colours[slot] = plat::getSysColor(index);
    return &colours[slot];
}

bool TipInside(const plat::Rect& r, plat::Point p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

bool IsTipKey(plat::MsgId m)
{
    return m == plat::WM_KEYDOWN || m == plat::WM_KEYUP || m == plat::WM_SYSKEYDOWN || m == plat::WM_SYSKEYUP;
}

bool IsTipButtonMessage(plat::MsgId m) { return m >= plat::WM_LBUTTONDOWN && m <= plat::WM_MBUTTONDBLCLK; }

std::string TipAreaText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Characters of a UTF-8 text (bytes that start one).
std::size_t TipCharCount(const std::string& text)
{
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool TipSameNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

plat::Rect TipDesktopRect()
{
    const plat::Size s = plat::screenSize();
    return plat::Rect{0, 0, s.cx, s.cy};
}

} // namespace

plat::MsgId OpenDataTipMessage()
{
    static const plat::MsgId id = plat::registerMessage("Open DataTip");
    return id;
}

// The tips' keyboard and mouse watch: sees every input before its window does.
void TipInputObserver(const plat::Msg& m)
{
    CKtDataTip* tip = g_current;
    if (!tip || !tip->exists())
        return;
    if (IsTipKey(m.message)) {
        if (m.wParam != plat::VK_F1 && m.wParam != plat::VK_SHIFT)
            tip->Hide();
        return;
    }
    if (m.message == plat::WM_LBUTTONDBLCLK)
        return;
    if (tip->m_dwFlags & (kTipPinned | kTipShowNow))
        return;
    const plat::Rect r = tip->windowRect();
    if (m.message == plat::WM_MOUSEMOVE) {
        if (!TipInside(tip->HideZone(), m.pt))
            tip->Hide();
    } else if (IsTipButtonMessage(m.message) && !TipInside(r, m.pt)) {
        tip->Hide();
    }
}

CKtDataTip::CKtDataTip() : m_fontTitle(DataTipFont(true)), m_fontText(DataTipFont(false))
{
    m_nShowTimer = TipTimerIds().add(this);
    if (g_instances++ == 0)
        g_observer = plat::addInputObserver(TipInputObserver);
}

CKtDataTip::~CKtDataTip()
{
    destroy();
    if (g_current == this)
        g_current = nullptr;
    TipTimerIds().releaseObject(this);
    if (--g_instances == 0) {
        plat::removeInputObserver(g_observer);
        g_observer = 0;
    }
}

CKtDataTip* CKtDataTip::Current() { return g_current; }
plat::Size CKtDataTip::LineExtent() { return g_lineExtent; }

const plat::Color* CKtDataTip::GetTextBkColor() const { return g_textBk ? g_textBk : TipSystemColourRef(plat::COLOR_INFOBK); }
const plat::Color* CKtDataTip::GetTextColor() const { return g_text ? g_text : TipSystemColourRef(plat::COLOR_INFOTEXT); }
const plat::Color* CKtDataTip::GetTitleBkColor() const
{
    return g_titleBk ? g_titleBk : TipSystemColourRef(plat::COLOR_INFOBK);
}
const plat::Color* CKtDataTip::GetTitleTextColor() const
{
    return g_titleText ? g_titleText : TipSystemColourRef(plat::COLOR_INFOTEXT);
}

bool CKtDataTip::Create(plat::Window*, std::uint32_t flags)
{
    m_dwFlags = flags;
    m_nWidth = kTipMinWidth;
    m_nHeight = 0;
    plat::CreateParams p;
    p.className = "CKtDataTip";
    p.style = plat::WS_POPUP | plat::WS_CLIPSIBLINGS | plat::WS_BORDER;
    p.exStyle = plat::WS_EX_TOOLWINDOW;
    p.rect = plat::Rect{0, 0, kTipMinWidth, 0};
    m_bCreated = create(p) ? 1 : 0;
    if (!m_bCreated)
        return false;
    setBackgroundColor(plat::getSysColor(plat::COLOR_INFOBK));
    m_edit.setFont(m_fontText);
    m_edit.create(plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_VSCROLL | plat::ES_WANTRETURN | plat::ES_AUTOVSCROLL |
                      plat::ES_MULTILINE,
                  plat::Rect{0, 0, kTipMinWidth, 0}, *this, kTipTextAreaId, 0);
    m_edit.setColors(*GetTextColor(), *GetTextBkColor());
    CreateButton(kTipPinButton);
    CreateButton(kTipCloseButton);
    return m_bCreated != 0;
}

void CKtDataTip::CreateButton(std::uint16_t id)
{
    if (m_mapButtons.count(id) || !exists())
        return;
    auto button = std::make_unique<COstButton>();
    button->m_nBorderStyle = kOstButtonBorderFlat;
    const plat::Rect client = clientRect();
    const plat::Rect r = id == kTipPinButton ? plat::Rect{0, 0, kTipButtonSize, kTipButtonSize}
                                             : plat::Rect{client.right - kTipButtonSize, 0, client.right, kTipButtonSize};
    if (!button->create("", plat::WS_CHILD | plat::WS_VISIBLE | plat::BS_OWNERDRAW, r, *this, id))
        return;
    button->LoadBitmaps(id == kTipPinButton ? kIdbPinOff : kIdbTipClose);
    button->SetTooltipText(id == kTipPinButton ? kPinOffTip : kCloseTip);
    m_mapButtons[id] = std::move(button);
}

void CKtDataTip::DestroyButtons()
{
    for (auto& [id, button] : m_mapButtons)
        button->destroy();
    m_mapButtons.clear();
}

COstButton* CKtDataTip::Button(std::uint16_t id) const
{
    auto it = m_mapButtons.find(id);
    return it == m_mapButtons.end() ? nullptr : it->second.get();
}

void CKtDataTip::SetPinButton(bool pinned)
{
    if (COstButton* pin = Button(kTipPinButton)) {
        pin->SetTooltipText(pinned ? kPinOnTip : kPinOffTip);
        pin->LoadBitmaps(pinned ? kIdbPinOn : kIdbPinOff);
        pin->invalidate();
    }
}

void CKtDataTip::OnButton(std::uint16_t id)
{
    if (id == kTipPinButton) {
        m_bPinned = !m_bPinned;
        if (m_bPinned)
            m_dwFlags |= kTipPinned;
        else
            m_dwFlags &= ~kTipPinned;
        SetPinButton(m_bPinned);
    } else if (id == kTipCloseButton) {
        m_bPinned = false;
        Hide();
    }
    if (COstButton* button = Button(id))
        button->invalidate();
}

bool CKtDataTip::onCommand(std::uint32_t id, std::uint32_t, plat::WindowId)
{
    if (id < 4096 || id > 4352)
        return false;
    OnButton(std::uint16_t(id));
    return true;
}

void CKtDataTip::SetStyle(const plat::Font* textFont, const plat::Font* titleFont, const plat::Color* textBk,
                          const plat::Color* textColour, const plat::Color* titleBk, const plat::Color* titleColour)
{
    if (textBk)
        g_textBk = textBk;
    if (textColour)
        g_text = textColour;
    if (titleBk)
        g_titleBk = titleBk;
    if (titleColour)
        g_titleText = titleColour;
    if (textFont)
        m_fontText = plat::Font(textFont->logFont());
    if (titleFont)
        m_fontTitle = plat::Font(titleFont->logFont());
    if (textFont) {
        if (exists()) {
            m_edit.setFont(m_fontText);
        }
        plat::Dc dc;
        dc.selectFont(m_fontText);
        g_lineExtent = dc.getTextExtent("A");
    }
    if (m_edit.exists())
        m_edit.setColors(*GetTextColor(), *GetTextBkColor());
}

void CKtDataTip::SetText(const std::string& text)
{
    m_strText = text;
    std::string longest;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\r', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.front() == '\n')
            line.erase(0, 1);
        if (TipCharCount(line) > TipCharCount(longest))
            longest = line;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (m_edit.exists()) {
        plat::Dc dc;
        dc.selectFont(m_fontText);
        plat::Size extent = dc.getTextExtent(longest.empty() ? std::string_view("A") : std::string_view(longest));
        if (longest.empty())
            extent.cx = 0;
        g_lineExtent = extent;
        m_nWidth = extent.cx + 16;
    }
    m_nWidth = std::max(m_nWidth, kTipMinWidth);
    m_nWidth = std::min(m_nWidth, plat::screenSize().cx / 2);
    int lines = 1;
    if (m_edit.exists()) {
        m_edit.moveWindow(plat::Rect{m_rcText.left, m_rcText.top, m_rcText.left + m_nWidth + 4, m_rcText.bottom});
        m_edit.setText(TipAreaText(text));
        lines = m_edit.lineCount();
        const bool scroll = lines > GetMaxLineCount();
        m_edit.showVerticalScrollBar(scroll);
        if (scroll)
            lines = GetMaxLineCount();
    }
    m_nHeight = g_lineExtent.cy * lines + kTipTitleHeight;
    if (!(m_dwFlags & kTipAnchored))
        Reposition(0, 0);
}

void CKtDataTip::PlaceTextArea()
{
    m_rcText = clientRect();
    m_rcText.top += kTipTitleHeight;
    if (m_edit.exists()) {
        m_edit.moveWindow(m_rcText);
        m_edit.invalidate();
    }
}

void CKtDataTip::Reposition(int x, int y)
{
    if (!exists())
        return;
    if (m_dwFlags & kTipPinned) {
        setWindowPos(0, 0, 0, m_nWidth, m_nHeight + 2, plat::SWP_NOMOVE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
        PlaceTextArea();
        return;
    }
    if (x == 0 && y == 0) {
        x = m_ptAnchor.x;
        y = m_ptAnchor.y;
    }
    const plat::Rect r{x - 4 + m_ptOffset.x, y - 2 + m_ptOffset.y, x + m_nWidth + 4 + m_ptOffset.x,
                       y + m_nHeight + 2 + m_ptOffset.y};
    setWindowPos(0, r.left, r.top, r.width(), r.height(), plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
    PlaceTextArea();
}

void CKtDataTip::KillShowTimer()
{
    if (m_bTimerRunning && exists())
        killTimer(m_nShowTimer);
    m_bTimerRunning = false;
}

void CKtDataTip::Show(plat::Point pt, const std::string& title, const std::string& text, plat::WindowId owner,
                      std::uint32_t flags)
{
    m_dwFlags = (m_dwFlags & kTipPinned) | flags;
    if ((flags & kTipShowNow) && !m_bPinned)
        OnButton(kTipPinButton);
    const bool anchored = (m_dwFlags & kTipAnchored) != 0;
    if (!anchored || pt.x < 1)
        pt = plat::getCursorPos();
    if (pt.x == m_ptAnchor.x && pt.y == m_ptAnchor.y && !(flags & kTipShowNow))
        return;
    m_ptAnchor = pt;
    m_strTitle = title;
    SetText(text);
    if (flags & kTipShowNow) {
        Popup();
        return;
    }
    if (IsShown() && (m_dwFlags & kTipPinned))
        return;
    KillShowTimer();
    const plat::Window* ownerWindow = plat::Window::fromId(owner);
    const plat::Rect bounds = ownerWindow ? ownerWindow->windowRect() : TipDesktopRect();
    if (!anchored) {
        const plat::Rect r{m_ptAnchor.x - 4, m_ptAnchor.y - 2, m_ptAnchor.x + m_nWidth + kTipDefaultOffset.x + 4,
                           m_ptAnchor.y + m_nHeight + kTipDefaultOffset.y + 2};
        if (r.right > bounds.right) {
            g_marginX = kTipMarginOutside;
            m_ptOffset.x = bounds.right - r.right - 12;
        } else {
            g_marginX = 0;
            m_ptOffset.x = kTipDefaultOffset.x;
        }
        if (r.bottom > bounds.bottom) {
            g_marginY = kTipMarginOutside;
            m_ptOffset.y = bounds.bottom - r.bottom - 12;
        } else {
            g_marginY = 0;
            m_ptOffset.y = kTipDefaultOffset.y;
        }
    }
    if (IsShown())
        invalidate();
    if (exists()) {
        setTimer(m_nShowTimer, anchored ? kTipAnchoredDelayMs : ShowDelay(), true);
        m_bTimerRunning = true;
        ++m_nTimerStarts;
    }
}

void CKtDataTip::onTimer(std::uint32_t timerId)
{
    if (timerId != m_nShowTimer)
        return;
    KillShowTimer();
    if (!(m_dwFlags & kTipAnchored)) {
        const plat::Point now = plat::getCursorPos();
        if (now.x != m_ptAnchor.x || now.y != m_ptAnchor.y)
            return;
    }
    Popup();
}

void CKtDataTip::Popup()
{
    if (!exists())
        return;
    if (g_current && g_current->IsShown()) {
        g_current->invalidate();
        g_current = this;
        return;
    }
    if (g_current && g_current != this)
        g_current->Hide();
    if (m_dwFlags & kTipAnchored) {
        const plat::Size size{m_nWidth + 8, m_nHeight + 4};
        plat::Rect r{m_ptAnchor.x, m_ptAnchor.y, m_ptAnchor.x + size.cx, m_ptAnchor.y + size.cy};
        if (m_dwFlags & kTipAlignEnd)
            r = plat::Rect{m_ptAnchor.x - size.cx, r.top, m_ptAnchor.x, r.bottom};
        else if (m_dwFlags & kTipAlignCentre)
            r = plat::Rect{m_ptAnchor.x - size.cx / 2, r.top, m_ptAnchor.x - size.cx / 2 + size.cx, r.bottom};
        if (m_dwFlags & kTipAbove)
            r = plat::Rect{r.left, m_ptAnchor.y - size.cy, r.right, m_ptAnchor.y};
        else if (m_dwFlags & kTipVCentre)
            r = plat::Rect{r.left, m_ptAnchor.y - size.cy / 2, r.right, m_ptAnchor.y - size.cy / 2 + size.cy};
        const plat::Window* main = plat::Window::fromId(GetRequestMainWindow());
        const plat::Rect bounds = main ? main->clientToScreen(main->clientRect()) : TipDesktopRect();
        m_ptOffset.x = r.left < bounds.left ? bounds.left - r.left + 2 : r.right > bounds.right ? bounds.right - r.right - 2 : 0;
        m_ptOffset.y = r.top < bounds.top ? bounds.top - r.top + 2 : r.bottom > bounds.bottom ? bounds.bottom - r.bottom - 2 : 0;
        Reposition(0, 0);
    }
    setWindowPos(plat::HWND_TOP, m_ptAnchor.x - 4 + m_ptOffset.x, m_ptAnchor.y - 2 + m_ptOffset.y, 0, 0,
                 plat::SWP_SHOWWINDOW | plat::SWP_NOACTIVATE | plat::SWP_NOSIZE);
    invalidate();
    g_current = this;
}

void CKtDataTip::Hide()
{
    if (!exists())
        return;
    if (isVisible())
        show(plat::SW_HIDE);
    KillShowTimer();
    if (m_bPinned || (m_dwFlags & kTipPinned)) {
        SetPinButton(false);
        m_dwFlags &= ~kTipPinned;
        m_bPinned = false;
    }
    if (g_current == this)
        g_current = nullptr;
}

plat::Rect CKtDataTip::HideZone() const
{
    plat::Rect z = windowRect();
    if (!(m_dwFlags & kTipAnchored)) {
        z.left -= kTipDefaultOffset.x + 1;
        z.top -= kTipDefaultOffset.y + 1;
        z.right += g_marginX;
        z.bottom += g_marginY;
    } else if (m_dwFlags & kTipAbove) {
        z.bottom += kTipAnchoredZone;
    } else if (!(m_dwFlags & kTipVCentre)) {
        z.top -= kTipAnchoredZone;
    }
    return z;
}

void CKtDataTip::onPaint(plat::Dc& dc)
{
    const plat::Rect client = clientRect();
    plat::Rect title{client.left, client.top, client.right, client.top + kTipTitleHeight};
    dc.fillSolidRect(title, *GetTitleBkColor());
    dc.selectFont(m_fontTitle);
    dc.setTextColor(*GetTitleTextColor());
    dc.setBkMode(plat::TRANSPARENT);
    dc.drawText(m_strTitle, title, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
    // What the text area's colour answer gave: its colours as they are now.
    if (m_edit.exists())
        m_edit.setColors(*GetTextColor(), *GetTextBkColor());
}

void CKtDataTip::onLButtonDown(std::uint32_t, plat::Point p)
{
    defaultProc();
    const plat::Point screen = clientToScreen(p);
    post(plat::WM_NCLBUTTONDOWN, plat::HTCAPTION, plat::makeLParam(screen.x, screen.y));
}

void CKtDataTip::onSize(std::uint32_t, int cx, int)
{
    if (COstButton* close = Button(kTipCloseButton))
        close->moveWindow(plat::Rect{cx - kTipButtonSize, 0, cx, kTipButtonSize});
}

void CKtDataTip::onDestroy()
{
    KillShowTimer();
    if (g_current == this)
        g_current = nullptr;
    DestroyButtons();
}

plat::LParam CKtDataTip::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg != OpenDataTipMessage())
        return 0;
    const auto* info = reinterpret_cast<const DataTipInfo*>(l);
    if (!info || info->text.empty())
        return 0;
    Show(plat::Point{0, 0}, info->title, info->text, plat::WindowId(w), 0);
    return 1;
}

CKtDataTip* GetDataTip(plat::Window* parent)
{
    auto& tip = TheTipObject();
    if (tip && tip->exists())
        return tip.get();
    tip.reset();
    auto made = std::make_unique<CKtDataTip>();
    plat::Window* owner = parent ? parent : plat::Window::fromId(GetRequestMainWindow());
    if (!made->Create(owner, 0))
        return nullptr;
    tip = std::move(made);
    return tip.get();
}

CKtDataTip* FindDataTip() { return TheTipObject().get(); }

void SetDataTipStyle(const plat::Font* textFont, const plat::Font* titleFont, const plat::Color* textBackground,
                     const plat::Color* textColour, const plat::Color* titleBackground, const plat::Color* titleColour)
{
    if (CKtDataTip* tip = GetDataTip(nullptr))
        tip->SetStyle(textFont, titleFont, textBackground, textColour, titleBackground, titleColour);
}

CKtDataTip* ShowDataTip(int x, int y, const std::string& title, const std::string& text, std::uint32_t flags,
                        plat::WindowId window, int* close)
{
    if (close && *close) {
        CKtDataTip* tip = FindDataTip();
        if (tip && tip->exists())
            tip->Hide();
        return nullptr;
    }
    CKtDataTip* tip = GetDataTip(nullptr);
    if (!tip)
        return nullptr;
    if (!(flags & kTipControlHelp)) {
        tip->Show(plat::Point{x, y}, title, text, window, flags);
        return tip;
    }
    std::string shownTitle = title;
    std::string shownText = text;
    if (plat::Window* control = plat::Window::fromId(window)) {
        const std::string caption = control->text();
        if (shownTitle.empty())
            shownTitle = caption;
        if (shownText.empty()) {
            const std::string key = std::to_string(int(control->controlId()));
            std::string section;
            if (plat::Window* dialog = control->parent())
                dialog->send(OpenDataTipMessage(), 0, reinterpret_cast<plat::LParam>(&section));
            if (section.empty())
                return nullptr;
            const std::string path = GetUserDataPath(kFolderSetting) + kDialogTipFile;
            std::string value;
            if (IniGetString(section, key, value, path, ""))
                shownText = std::string(plat::utf8Cut(value, kTipValueBytesMax));
            else
                IniWriteString(section, key, std::string(plat::utf8Cut(caption, kTipValueBytesMax)), path);
        }
        if (TipSameNoCase(shownText, caption))
            shownText.clear();
    }
    if (!shownText.empty())
        tip->Show(plat::Point{x, y}, shownTitle, shownText, GetRequestMainWindow(), flags);
    return tip;
}

namespace {

std::uint16_t g_nTipMaxLines = kTipMaxLines;
std::uint32_t g_nTipTimerPeriod = kTipShowDelayMs;

} // namespace

void CKtDataTip::SetMaxLineCount(std::uint16_t lines) { g_nTipMaxLines = lines; }
int CKtDataTip::GetMaxLineCount() { return g_nTipMaxLines; }
void CKtDataTip::SetTimerPeriod(std::uint16_t ms) { g_nTipTimerPeriod = ms; }
std::uint32_t CKtDataTip::GetTimerPeriod() { return g_nTipTimerPeriod; }

void ShowDataTipInfo(int x, int y, const std::string& first, const std::string& second,
                     intptr_t, uint32_t option)
{
    ShowDataTip(x, y, first, second, option, GetRequestMainWindow(), nullptr);
}

void ShowDataTipResource(int x, int y, int firstTextId, int secondTextId, uint32_t option)
{
    const std::optional<std::string> first = plat::resources::string(uint32_t(firstTextId));
    const std::optional<std::string> second = plat::resources::string(uint32_t(secondTextId));
    if (!first || !second)
        return;
    ShowDataTipInfo(x, y, *first, *second, 0, option);
}

void HideDataTip()
{
    int hide = 1;
    ShowDataTip(0, 0, {}, {}, 0, GetRequestMainWindow(), &hide);
}
