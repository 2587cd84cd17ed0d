#include "formula/keyboard/WndKeyboard.h"

#include "controls/KtDataTip.h"
#include "controls/resources/ControlResources.h"
#include "formula/manager/LibraryState.h"
#include "formula/manager/QuillonResources.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Dialog.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Screen.h"
#include "platform/ui/WindowStacking.h"

namespace formula {

namespace {

constexpr plat::Color kCaptionBlue = 0xFF0000; // 0x00BBGGRR

uint32_t FirstCodePoint(const char* text)
{
    if (!text || !*text)
        return 0;
    const std::u32string points = plat::utf8ToCodePoints(plat::utf8FirstChars(text, 1));
    return points.empty() ? 0 : static_cast<uint32_t>(points[0]);
}

} // namespace

CWndKeyboard::CWndKeyboard() = default;

CWndKeyboard::~CWndKeyboard()
{
    m_list.StopSearch();
    if (exists())
        destroy();
}

bool CWndKeyboard::CreateKeyboard(plat::Window* owner, const plat::Rect& rect)
{
    setBackgroundColor(plat::getSysColor(plat::COLOR_BTNFACE));
    return createPopup(owner ? owner->id() : 0, rect, plat::WS_POPUP | plat::WS_BORDER | plat::WS_THICKFRAME,
                       plat::WS_EX_TOOLWINDOW);
}

bool CWndKeyboard::CreateHidden(plat::Window& main)
{
    m_flags |= kKeyboardLookupMode;
    if (!CreateKeyboard(&main, plat::Rect{0, 0, 0, 0}))
        return false;
    show(plat::SW_HIDE);
    return true;
}

int CWndKeyboard::onCreate()
{
    RegisterPinResources(kQuillonModule);
    const uint32_t buttonStyle = plat::WS_CHILD | plat::WS_VISIBLE | plat::BS_OWNERDRAW;
    m_pin.m_nBorderStyle = kOstButtonBorderFlat;
    m_close.m_nBorderStyle = kOstButtonBorderFlat;
    if (m_pin.create("", buttonStyle, plat::Rect{0, 0, 14, 14}, *this, kKeyboardPinId)) {
        m_pin.LoadBitmaps(kIdbPinOff, 0, kQuillonModule);
        m_pin.SetTooltipText("总是显示");
    }
    if (m_close.create("", buttonStyle, plat::Rect{0, 0, 14, 14}, *this, kKeyboardCloseId)) {
        m_close.LoadBitmaps(kIdbTipClose, 0, kQuillonModule);
        m_close.SetTooltipText("关闭");
    }
    if (m_flags & kKeyboardLookupMode) {
        m_list.Create(plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_VSCROLL | plat::LBS_NOTIFY | plat::LBS_OWNERDRAWFIXED |
                          plat::LBS_HASSTRINGS | plat::LBS_USETABSTOPS | plat::LBS_NOINTEGRALHEIGHT,
                      plat::Rect{0, 0, 10, 10}, *this, kKeyboardListId);
        m_edit = std::make_unique<CInPlaceEdit>(*this, plat::Rect{0, 0, 10, kKeyboardEditHeight},
                                                plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_TABSTOP | plat::ES_WANTRETURN |
                                                    plat::ES_AUTOHSCROLL | plat::ES_UPPERCASE,
                                                plat::WS_EX_CLIENTEDGE, kKeyboardEditId, InPlaceLookupMode{});
        if (m_edit->exists())
            m_edit->setLimitText(static_cast<int>(kKeyboardEditLimit));
    }
    const plat::Size list = m_list.PreferredSize();
    const plat::Rect at = windowRect();
    moveWindow(at.left, at.top, list.cx + 4, kKeyboardBand + list.cy + kKeyboardEditHeight + 1);
    if (isVisible())
        setTimer(kKeyboardTimerId, kKeyboardTimerMs);
    return 0;
}

void CWndKeyboard::onDestroy()
{
    killTimer(kKeyboardTimerId);
    m_list.StopSearch();
}

void CWndKeyboard::onSize(uint32_t, int cx, int cy)
{
    if (m_list.exists())
        m_list.moveWindow(0, kKeyboardBand, cx, std::max(0, cy - kKeyboardBand - kKeyboardEditHeight - 1));
    if (m_edit && m_edit->exists())
        m_edit->moveWindow(0, cy - kKeyboardEditHeight, cx, kKeyboardEditHeight);
    if (m_close.exists())
        m_close.moveWindow(cx - kKeyboardBand, 0, kKeyboardBand, kKeyboardBand);
}

void CWndKeyboard::onPaint(plat::Dc& dc)
{
    const plat::Rect client = clientRect();
    const plat::Rect band{client.left + kKeyboardBand, client.top, client.right - kKeyboardBand, client.top + kKeyboardBand};
    dc.fillSolidRect(band, plat::getSysColor(plat::COLOR_BTNFACE));
    const plat::Color oldColor = dc.setTextColor(kCaptionBlue);
    const int oldMode = dc.setBkMode(plat::TRANSPARENT);
    plat::Rect text{band.left, band.top - 1, band.right, band.bottom - 1};
    dc.drawText(kKeyboardCaption, text, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
    dc.setBkMode(oldMode);
    dc.setTextColor(oldColor);
}

void CWndKeyboard::onLButtonDown(uint32_t, plat::Point p)
{
    const plat::Point screen = clientToScreen(p);
    post(plat::WM_NCLBUTTONDOWN, plat::HTCAPTION, plat::makeLParam(screen.x, screen.y));
}

void CWndKeyboard::onKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags)
{
    if (vk != plat::VK_ESCAPE) {
        plat::Window::onKeyDown(vk, repeat, flags);
        return;
    }
    if (IsPinned()) {
        if (m_edit) {
            m_edit->setText({});
            m_edit->setFocus();
        }
    } else {
        FocusMain();
        ShowKeyboard(plat::SW_HIDE);
    }
}

void CWndKeyboard::onChar(uint32_t ch, uint32_t, uint32_t) { OnKeyMessage(ch, &m_list); }

// The watch runs while the window shows: hidden, it has nothing to look after.
void CWndKeyboard::onShowWindow(bool show)
{
    if (show)
        setTimer(kKeyboardTimerId, kKeyboardTimerMs);
    else
        killTimer(kKeyboardTimerId);
}

void CWndKeyboard::onTimer(uint32_t timerId)
{
    if (timerId != kKeyboardTimerId)
        return;
    if (!isVisible()) {
        killTimer(kKeyboardTimerId);
        return;
    }
    plat::Window* owning = plat::Window::fromId(owner());
    if (owning && owning->isIconic()) {
        ShowKeyboard(plat::SW_HIDE);
        FocusMain();
        return;
    }
    if (IsPinned() || !(m_flags & kKeyboardHideOnFocusLoss))
        return;
    const plat::WindowId focused = plat::Window::focus();
    const bool inside = focused && (focused == id() || focused == m_list.id() || (m_edit && focused == m_edit->id()) ||
                                    focused == m_pin.id() || focused == m_close.id());
    // The focus given on showing may come late (a loaded desktop): until it has arrived, the
    // keys typed meanwhile still belong to this lookup.
    if (inside)
        m_focusPending = false;
    else if (!m_focusPending)
        ShowKeyboard(plat::SW_HIDE);
}

bool CWndKeyboard::onCommand(uint32_t id, uint32_t code, plat::WindowId)
{
    switch (id) {
    case kKeyboardEditId:
        if (code == plat::EN_CHANGE)
            OnEditChange();
        return true;
    case kKeyboardPinId:
        OnPin();
        return true;
    case kKeyboardCloseId:
        OnCloseButton();
        return true;
    default:
        return false;
    }
}

plat::LParam CWndKeyboard::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kMsgKeyboardKey)
        return OnKeyMessage(static_cast<uint32_t>(w), reinterpret_cast<const void*>(l));
    return plat::Window::onMessage(msg, w, l);
}

plat::WindowId CWndKeyboard::Target() const { return m_target ? m_target : Library().mainWindow; }

void CWndKeyboard::FocusMain()
{
    if (plat::Window* main = plat::Window::fromId(Library().mainWindow))
        main->setFocus();
}

void CWndKeyboard::ShowKeyboard(int cmd)
{
    if (cmd == plat::SW_HIDE && m_edit && m_edit->exists() && !m_edit->text().empty())
        m_edit->setText({});
    const bool visible = isVisible();
    if ((cmd == plat::SW_HIDE && !visible) || (cmd == plat::SW_SHOW && visible))
        return;
    show(cmd);
    // Above the program's other floating windows (实时解盘 and the like) that came up since.
    if (cmd != plat::SW_HIDE) bringToTop();
}

void CWndKeyboard::HideAfterChoice()
{
    if (IsPinned())
        return;
    ShowKeyboard(plat::SW_HIDE);
    // Asked from a dialog: the keys go back to it (its owner, the main window, can't take them),
    // to the control that had them, as a dialog taking the focus does.
    plat::Window* target = plat::Window::fromId(Target());
    if (target && target->topLevel()->id() != owner()) {
        if (auto* dialog = dynamic_cast<plat::Dialog*>(target))
            dialog->focusControl();
        else
            target->setFocus();
    }
}

plat::WindowId CWndKeyboard::ShowLookup(int showCommand, const char* text, const KeyboardPosInfo* place, int32_t mode)
{
    if (place) {
        m_place = *place;
        m_initialPending = !m_place.initialText.empty();
        if (place->target)
            m_target = place->target;
        const plat::Rect now = windowRect();
        int left = now.left, top = now.top;
        // A pinned window stays where the user put it.
        if (!IsPinned() && AnchorLookupWindow(m_place, now.width(), now.height(), left, top) &&
            (left != now.left || top != now.top))
            moveWindow(left, top, now.width(), now.height());
    }
    if (m_edit)
        m_edit->SetReturnWindow(Target());
    const uint32_t first = FirstCodePoint(text);
    const bool fresh = showCommand == plat::SW_SHOW && !isVisible() && first < 0x80;
    if (fresh && m_edit)
        m_edit->setText({});
    // Asked from a dialog: above it, and usable while it runs modal (before it shows, so that it
    // is shown as a window that may take the keyboard).
    plat::stayAbove(*this, Target());
    ShowKeyboard(showCommand);
    if (isVisible())
        plat::stayAbove(*this, Target());
    if (fresh && m_edit) {
        m_edit->setFocus();
        m_focusPending = plat::Window::focus() != m_edit->id();
    }
    if (first) {
        if (mode)
            m_list.SetSearchMode(static_cast<uint16_t>(mode));
        send(kMsgKeyboardKey, first, reinterpret_cast<plat::LParam>(&m_list));
    }
    return id();
}

void CWndKeyboard::SetEditText(const std::string& text)
{
    if (!m_edit)
        return;
    m_edit->setText(text);
    m_edit->setFocus();
    const int end = static_cast<int>(plat::utf8CharCount(text));
    m_edit->setSel(end, end);
}

plat::LParam CWndKeyboard::OnKeyMessage(uint32_t key, const void* source)
{
    const bool fromList = source == &m_list;
    const bool fromEdit = m_edit && source == m_edit.get();
    if (key == plat::VK_ESCAPE) {
        if (m_edit)
            m_edit->setText({});
        FocusMain();
        if (IsPinned()) {
            if (m_edit)
                m_edit->setFocus();
        } else {
            ShowKeyboard(plat::SW_HIDE);
        }
        return 1;
    }
    if (!m_edit || (!fromList && !fromEdit))
        return 0;
    if (fromEdit) {
        switch (key) {
        case plat::VK_RETURN:
            m_edit->SetCommittedText(m_edit->text());
            m_edit->setText({});
            m_list.send(plat::WM_KEYDOWN, plat::VK_RETURN, 0);
            return 1;
        case plat::VK_PRIOR:
        case plat::VK_NEXT:
        case plat::VK_UP:
        case plat::VK_DOWN:
            if (m_list.getCount() <= 0)
                return 0;
            m_list.setFocus();
            m_list.send(plat::WM_KEYDOWN, key, 0);
            return 1;
        default:
            return 1;
        }
    }
    switch (key) {
    case plat::VK_RETURN:
        m_edit->SetCommittedText(m_edit->text());
        m_edit->setText({});
        return 1;
    case 0x0A:
    case 0x0B:
    case plat::VK_PRIOR:
    case plat::VK_NEXT:
    case plat::VK_END:
    case plat::VK_HOME:
    case plat::VK_UP:
    case plat::VK_DOWN:
        return 0;
    case plat::VK_LEFT:
    case plat::VK_RIGHT:
        m_edit->setFocus();
        return 0;
    case plat::VK_BACK: {
        std::u32string points = plat::utf8ToCodePoints(m_edit->text());
        if (!points.empty())
            points.pop_back();
        SetEditText(plat::codePointsToUtf8(points));
        return 1;
    }
    default:
        // A typed character arrives whole; text set here is not bound by the typing limit.
        SetEditText(m_edit->text() + plat::utf8OfCodePoint(key));
        return 1;
    }
}

void CWndKeyboard::OnEditChange()
{
    if (!m_edit)
        return;
    if (m_initialPending) {
        m_initialPending = false;
        const std::string initial(plat::utf8FirstChars(m_place.initialText, kLookupInitialTextChars));
        m_place.initialText.clear();
        m_edit->setText(initial);
        return; // the change of that text searches
    }
    m_list.StartSearch(m_edit->text());
}

void CWndKeyboard::OnPin()
{
    if (IsPinned()) {
        m_pin.LoadBitmaps(kIdbPinOff, 0, kQuillonModule);
        m_flags &= ~kKeyboardPinned;
        ShowKeyboard(plat::SW_HIDE);
    } else {
        m_pin.LoadBitmaps(kIdbPinOn, 0, kQuillonModule);
        m_flags |= kKeyboardPinned;
    }
    if (m_edit)
        m_edit->setFocus();
}

void CWndKeyboard::OnCloseButton()
{
    ShowKeyboard(plat::SW_HIDE);
    FocusMain();
    m_pin.LoadBitmaps(kIdbPinOff, 0, kQuillonModule);
    m_flags &= ~kKeyboardPinned;
}

} // namespace formula
