#include "info/InfoTextCtrl.h"

#include "host/TopWindows.h"
#include "controls/PopupMenu.h"
#include "chart/objects/KtRequest.h"
#include "common/AppServices.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "controls/KtDataTip.h"
#include "controls/MenuXP.h"
#include "controls/OstBaseDialog.h"
#include "controls/grid/GridPaintSupport.h"
#include "host/CommandIds.h"
#include "host/KeyBindings.h"
#include "host/PageAccess.h"
#include "host/WorkspaceActivation.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspaceOpening.h"
#include "host/WorkspacePopups.h"
#include "host/WorkspaceViewKinds.h"
#include "info/ViewInfo.h"
#include "info/resources/InfoMenuResources.h"
#include "info/browser/MemoInfoDataBrowseDlg.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/frame/MdiFrame.h"
#include "platform/frame/Print.h"
#include "platform/frame/View.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Pen.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ipc.h"
#include "view/KtSplitViewBase.h"
#include "host/MarketPageName.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// The F10 colours are sections of their own, each with its colour under "system".
constexpr const char* kF10TextSection = "F10前景颜色";
constexpr const char* kF10BackSection = "F10背景颜色";
constexpr const char* kF10ColourKey = "system";
constexpr int kAnswerLengthAt = 416;
constexpr int kAnswerDataAt = 420;
constexpr std::uint32_t kMenuFlags = 2049;
constexpr int kViewFrame = -1;
constexpr plat::MsgId kMsgTreePageProbe = plat::WM_USER + 10;
constexpr plat::WParam kTreePagePanel = 30872;
constexpr int kMarginLineLength = 10000;
constexpr int kTwipsPerInch = 1440;
// The formatting rectangle: the client area less these on the left and the top.
constexpr int kTextInsetLeft = 10;
constexpr int kTextInsetTop = 5;
// Messages the viewer answers with 0 and nothing more.
constexpr plat::MsgId kMsgQuietA = 0x2B12;
constexpr plat::MsgId kMsgQuietB = 0xBC19;
constexpr int kMouseActivate = 1;  // MA_ACTIVATE
constexpr unsigned kPrintLineFormat = plat::DT_LEFT | plat::DT_WORDBREAK | plat::DT_NOPREFIX | plat::DT_EXPANDTABS;

// The text's lines, at "\r\n", "\r" or "\n".
std::vector<std::string> PrintLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            continue;
        }
        line += c;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The height a line takes, wrapped to the width (an empty line one text line).
int PrintLineHeight(plat::Dc& dc, const std::string& line, int width)
{
    plat::Rect rc {0, 0, width, 0};
    return dc.drawText(line.empty() ? std::string(" ") : line, rc, kPrintLineFormat | plat::DT_CALCRECT);
}

// The text of an answer: its data bytes, as far as they are there; GBK unless valid UTF-8.
std::string AnswerText(const CommEventRecord& record)
{
    std::int32_t length = 0;
    std::memcpy(&length, record.data + kAnswerLengthAt, 4);
    if (length <= 0 || std::int64_t(kAnswerDataAt) + length > record.total) return {};
    std::string bytes(reinterpret_cast<const char*>(record.data + kAnswerDataAt), std::size_t(length));
    if (const std::size_t nul = bytes.find('\0'); nul != std::string::npos) bytes.resize(nul);
    return plat::isValidUtf8(bytes) ? bytes : plat::fromGbk(bytes);
}

constexpr std::uint32_t kAutoScrollTimer = 0x6635;
constexpr int kMarginBytes = 16;
constexpr int kPageLinesFallback = 10;
constexpr int kLineStepMs = 1000;

std::int32_t MarginAt(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return std::int32_t(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t(bytes[at + 3]) << 24);
}

bool InsideSplitPage(const plat::Window* w)
{
    for (; w; w = w->parent())
        if (dynamic_cast<const CKtSplitViewBase*>(w)) return true;
    return false;
}

bool InHelpMode()
{
    CPublicData* data = GetPublicData();
    return data && data->HasOptions(kPageHelpModeOption, 0);
}

// The keys the rich edit keeps for itself, before any dialog around it sees them.
bool IsOwnEditKey(std::uint32_t key)
{
    const bool ctrl = (plat::getKeyState(plat::VK_CONTROL) & 0x8000) != 0;
    return ctrl && (key == 'A' || key == 'C' || key == plat::VK_NUMPAD1 || key == plat::VK_NUMPAD3);
}

}  // namespace

CInfoTextCtrl::CInfoTextCtrl(CViewInfo* page)
    : m_pPage(page)
{
    const AppServices* app = GetAppServices();
    if (!app) return;
    // A stored text of odd length is no binary value: the defaults stay.
    const std::string stored = app->GetProfileString(kPageMarginSection, kPageMarginKey, "");
    if (stored.empty() || stored.size() % 2 != 0) return;
    const std::vector<std::uint8_t> bytes = app->GetProfileBinary(kPageMarginSection, kPageMarginKey);
    if (bytes.size() != kMarginBytes) return;
    m_rcMargin = {MarginAt(bytes, 0), MarginAt(bytes, 4), MarginAt(bytes, 8), MarginAt(bytes, 12)};
}

CInfoTextCtrl::~CInfoTextCtrl()
{
    if (AppServices* app = GetAppServices()) {
        std::uint8_t bytes[kMarginBytes];
        const std::int32_t values[4] = {m_rcMargin.left, m_rcMargin.top, m_rcMargin.right, m_rcMargin.bottom};
        for (int i = 0; i < 4; ++i)
            for (int b = 0; b < 4; ++b) bytes[4 * i + b] = std::uint8_t(std::uint32_t(values[i]) >> (8 * b));
        app->WriteProfileBinary(kPageMarginSection, kPageMarginKey, bytes, sizeof bytes);
    }
    destroy();
}

plat::Color CInfoTextCtrl::LookupPageColour(const plat::Window* window, const std::string& section,
                                            const std::string& key, plat::Color fallback)
{
    if (!GetWorkspaceFrames().FrameOfWindowIsViewType(window, kF10PageTemplate)) return fallback;
    const AppServices* app = GetAppServices();
    const std::string text = app ? app->GetProfileString(section, key, "") : std::string();
    if (text.empty()) return fallback;
    int parts[3] = {0, 0, 0};
    std::size_t at = 0;
    for (int i = 0; i < 3 && at <= text.size(); ++i) {
        const std::size_t comma = text.find(',', at);
        parts[i] = std::atoi(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at).c_str());
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return plat::rgb(std::uint8_t(parts[0]), std::uint8_t(parts[1]), std::uint8_t(parts[2]));
}

int CInfoTextCtrl::PageLines() const
{
    const int line = lineHeight();
    const int lines = line > 0 ? (clientRect().height() - 5) / line : 0;
    return lines > 0 ? lines + 1 : kPageLinesFallback;
}

int CInfoTextCtrl::AutoScrollInterval(int step)
{
    if (step == 1 || step == -1) return kLineStepMs;
    CPublicData* data = GetPublicData();
    OstSettingProperty* option = data ? data->LookupSetting(kScrollIntervalOption) : nullptr;
    const double seconds = option ? std::atof(option->strValue.c_str()) : 0.0;
    if (seconds * 1000.0 >= 1.0) return int(seconds * 1000.0);
    if (option) option->strValue = "1";
    return kLineStepMs;
}

void CInfoTextCtrl::StartAutoScroll(int step)
{
    m_nScrollStep = step;
    if (!exists()) return;
    killTimer(kAutoScrollTimer);
    if (step != 0) setTimer(kAutoScrollTimer, std::uint32_t(AutoScrollInterval(step)));
}

void CInfoTextCtrl::OnAutoScrollTick()
{
    if (m_nScrollStep == 0 || !exists() || !isVisible()) return;
    lineScroll(m_nScrollStep);
    if (firstVisibleLine() == 0 || isScrolledToEnd()) StartAutoScroll(0);
}

void CInfoTextCtrl::onTimer(std::uint32_t id)
{
    if (id == kAutoScrollTimer) return OnAutoScrollTick();
    plat::RichEdit::onTimer(id);
}

void CInfoTextCtrl::onDestroy()
{
    StartAutoScroll(0);
    plat::RichEdit::onDestroy();
}

bool CInfoTextCtrl::Create(const plat::Rect& rect, plat::Window& parent, std::uint32_t style, std::uint32_t id)
{
    if (!create(style | plat::WS_VSCROLL | plat::ES_MULTILINE | plat::ES_READONLY, rect, parent, id)) return false;
    setReadOnly(true);
    // Text offered from outside is never taken.
    refuseOutsideDrops(true);
    setTextInset(kTextInsetLeft, kTextInsetTop);
    MenuXpEnableWindow(this, true);
    ApplyInfoColours();
    return true;
}

void CInfoTextCtrl::SetInfoText(const std::string& text)
{
    if (!exists()) return;
    setText(text);
    setSel(0, 0);
    scrollCaret();
}

void CInfoTextCtrl::ApplyInfoTextColour(int flag)
{
    m_crText = flag == 1 ? plat::rgb(0, 0, 0)
                         : LookupPageColour(this, kF10TextSection, kF10ColourKey, gridpaint::NamedColour(kInfoTextColourName, plat::rgb(212, 212, 127)));
    plat::CharFormat cf;
    cf.mask = plat::CFM_COLOR;
    cf.color = m_crText;
    if (const plat::Font* font = gridpaint::NamedFont(kInfoFontName)) {
        cf.mask |= plat::CFM_FACE | plat::CFM_SIZE;
        cf.faceName = font->logFont().faceName;
        cf.heightTwips = std::abs(font->logFont().height) * 15;  // pixels at 96 dpi to twips
    }
    if (!exists()) return;
    setDefaultCharFormat(cf);
    const std::string shown = text();
    setText(shown);  // the whole text takes the new colour
}

void CInfoTextCtrl::ApplyInfoBackColour(int flag)
{
    m_crBack = flag == 1 ? plat::rgb(255, 255, 255)
                         : LookupPageColour(this, kF10BackSection, kF10ColourKey, gridpaint::NamedColour(kInfoBackColourName, plat::rgb(0, 0, 0)));
    if (exists()) setBackgroundColor(m_crBack);
}

void CInfoTextCtrl::ApplyInfoColours()
{
    ApplyInfoBackColour(0);
    ApplyInfoTextColour(0);
}

bool CInfoTextCtrl::OnCommData(const CommEventRecord* record)
{
    if (!m_pPage || !record || !record->data || record->word4 != 4 || record->total < kAnswerDataAt) return false;
    const std::uint8_t* p = record->data;
    if (!m_pPage->IsOwnRequestSerial(p[kRequestSerialAt])) return false;
    std::int32_t owner = 0;
    std::memcpy(&owner, p + kRequestOwnerAt, 4);
    if (plat::WindowId(owner) != m_pPage->id()) return false;
    std::uint16_t type = 0;
    std::memcpy(&type, p, 2);
    switch (type) {
    case kInfoIndexRequestType:
        if (m_pPage->OnInfoIndexArrived(80, record)) return true;
        m_pPage->ShowText(AnswerText(*record), -1, nullptr);
        return true;
    case kInfoTextRequestType:
        m_pPage->ShowText(AnswerText(*record), -1, nullptr);
        return true;
    case kInfoSourceTextRequestType:
        SetInfoText(AnswerText(*record));
        return true;
    default:
        return false;
    }
}

void CInfoTextCtrl::ShowContextMenu(int x, int y)
{
    if (!exists()) return;
    if (InsideSplitPage(this)) {
        plat::Menu windows;
        WorkspaceBuildFrameMenu(&windows, m_pPage, 0);
        if (windows.getMenuItemCount() > 0) {
            plat::Menu menu;
            menu.appendPopup("__", windows);
            if (const std::uint32_t chosen = TrackPopupMenuEx(this, &menu, x, y, kMenuFlags))
                send(plat::WM_COMMAND, chosen, 0);
            return;
        }
    }
    RegisterInfoMenuResources();
    std::optional<plat::Menu> loaded = plat::resources::menu(IDR_MENU_INFO_LIST);
    plat::Menu* popup = loaded ? loaded->getSubMenu(0) : nullptr;
    if (!popup) return;
    ActivateOwningPage();
    WorkspaceBuildFrameMenu(popup, m_pPage, 0);
    int start = 0, end = 0;
    getSel(&start, &end);
    if (start == end) popup->enableMenuItem(kCmdTextCopy, plat::MF_BYCOMMAND | plat::MF_GRAYED);
    if (firstVisibleLine() == 0)
        for (std::uint32_t up : {kCmdScrollLineUp, kCmdScrollPageUp}) popup->enableMenuItem(up, plat::MF_BYCOMMAND | plat::MF_GRAYED);
    if (isScrolledToEnd())
        for (std::uint32_t down : {kCmdScrollLineDown, kCmdScrollPageDown})
            popup->enableMenuItem(down, plat::MF_BYCOMMAND | plat::MF_GRAYED);
    if (const std::uint32_t chosen = TrackPopupMenuEx(this, popup, x, y, kMenuFlags)) send(plat::WM_COMMAND, chosen, 0);
}

void CInfoTextCtrl::ActivateOwningPage()
{
    if (m_pPage) GetWorkspaceActivation().FocusInFrame(m_pPage);
}

void CInfoTextCtrl::PassKeyToViewFrame(std::uint32_t key)
{
    PageAccess* page = GetWorkspaceViewKinds().OpenViewKindPage(kViewFrame);
    StockUserInfo* stock = m_pPage ? m_pPage->GetCurrentStock(0) : nullptr;
    plat::Window* window = page ? page->PageWindow() : nullptr;
    if (!window || !window->exists()) return;
    if (stock) page->ShowStock(stock, 1, 0, 0);
    if (key) window->send(plat::WM_KEYDOWN, key, 0);
}

bool CInfoTextCtrl::OnInfoKey(std::uint32_t key)
{
    if (IsOwnEditKey(key)) return false;
    switch (KeyCommandFor(KeyContext::Info, key)) {
    case KeyCommand::Open:
        if (plat::Window* up = parent()) up->send(plat::WM_KEYDOWN, key, 0);
        return true;
    case KeyCommand::Back:
        send(plat::WM_COMMAND, kCmdBack, 0);
        return true;
    // The chart page runs its own keys on the viewer's instrument.
    case KeyCommand::TradeDetail:
    case KeyCommand::PriceTable:
    case KeyCommand::MyBlock:
        PassKeyToViewFrame(key);
        return true;
    case KeyCommand::ToggleDailyIntraday: {
        StockUserInfo* stock = m_pPage ? m_pPage->GetCurrentStock(0) : nullptr;
        std::string name;
        if (stock && GetMarketPageName(&stock->key, kCmdIntraday, name) == 1) {
            GetWorkspaceOpening().LoadLayout(name, &stock->key);
            return true;
        }
        PassKeyToViewFrame(0);
        return true;
    }
    case KeyCommand::Trade:
        WorkspaceRunCommand(kCmdTrade);
        return true;
    default:
        return false;
    }
}

bool CInfoTextCtrl::preTranslateMessage(plat::Msg& msg)
{
    // Esc and the edit's own keys reach the viewer before a dialog around it takes them.
    if (msg.message == plat::WM_KEYDOWN && (msg.wParam == plat::VK_ESCAPE || IsOwnEditKey(std::uint32_t(msg.wParam)))) {
        dispatchPreTranslated(msg);
        return true;
    }
    return plat::RichEdit::preTranslateMessage(msg);
}

void CInfoTextCtrl::onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags)
{
    if (OnInfoKey(vk)) return;
    plat::RichEdit::onKeyDown(vk, repeat, flags);
}

void CInfoTextCtrl::onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    if (ch == '\t' && m_pPage && m_pPage->exists()) m_pPage->send(plat::WM_CHAR, ch, 0);
    // Typing goes to the keyboard lookup of the current child frame.
    WorkspaceRelayCharToFrame(ch);
    plat::RichEdit::onChar(ch, repeat, flags);
}

void CInfoTextCtrl::onMouseMove(std::uint32_t flags, plat::Point p)
{
    plat::setCursor(plat::Cursor::standard(InHelpMode() ? plat::IDC_HELP : plat::IDC_ARROW));
    plat::RichEdit::onMouseMove(flags, p);
}

void CInfoTextCtrl::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    if (InHelpMode()) return;
    ActivateOwningPage();
    plat::RichEdit::onLButtonDown(flags, p);
}

void CInfoTextCtrl::onLButtonUp(std::uint32_t flags, plat::Point p)
{
    if (!InHelpMode()) return plat::RichEdit::onLButtonUp(flags, p);
    CPublicData* data = GetPublicData();
    const plat::Point at = clientToScreen(p);
    ShowDataTipInfo(at.x, at.y, kInfoTextHelpKey, data->GetHelpText(kInfoTextHelpKey), 0, kPageHelpTipFlags);
    data->ClearOptions(kPageHelpModeOption, 0);
}

void CInfoTextCtrl::onLButtonDblClk(std::uint32_t flags, plat::Point p)
{
    if (OfferDoubleClickToPage(flags, p)) return;
    plat::RichEdit::onLButtonDblClk(flags, p);
}

bool CInfoTextCtrl::OfferDoubleClickToPage(std::uint32_t flags, plat::Point p)
{
    if (!m_pPage || !m_pPage->exists()) return false;
    // The page in list mode takes it (it moves the focus between its list and the text).
    const bool takes = m_pPage->IsListMode();
    const plat::Point at = m_pPage->screenToClient(clientToScreen(p));
    m_pPage->send(plat::WM_LBUTTONDBLCLK, flags, plat::makeLParam(at.x, at.y));
    return takes;
}

int CInfoTextCtrl::OnMouseActivate(plat::Window* top, int, plat::MsgId)
{
    // Only under a view; in a dialog or a bare frame the click activates nothing.
    if (!top || !dynamic_cast<plat::View*>(top)) return 0;
    ActivateOwningPage();
    return kMouseActivate;
}

void CInfoTextCtrl::OnBack()
{
    plat::Window* up = parent();
    plat::Window* outer = up ? up->parent() : nullptr;
    const bool treePage = outer && outer->send(kMsgTreePageProbe, kTreePagePanel, 0) == plat::LParam(kTreePagePanel);
    if (!outer || treePage || !dynamic_cast<COstBaseDialog*>(outer)) {
        if (up) up->send(plat::WM_KEYDOWN, plat::VK_ESCAPE, 0);
        return;
    }
    outer->send(plat::WM_CLOSE, 0, 0);
}

bool CInfoTextCtrl::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == kCmdTextCopy) {
        copy();
        return true;
    }
    if (id == kCmdTextSelectAll) {
        setSel(0, -1);
        return true;
    }
    if (id == kCmdBack) {
        OnBack();
        return true;
    }
    // The page's chart and info commands go through its child frame with the page active.
    if ((id >= kCmdLayoutRangeFirst && id <= kCmdLayoutRangeLast) || (id >= kCmdInsertLeft && id <= kCmdDeleteUnit)) {
        ActivateOwningPage();
        GetWorkspaceFrames().RunCommandInFrameOf(m_pPage, id);
        return true;
    }
    if (id >= kPageAnalysisFirst && id <= kMenuPageCommandLast) {
        GetWorkspaceViewKinds().RunViewKindCommand(kViewFrame, id);
        return true;
    }
    if (id == kCmdFullScreen) {
        WorkspaceRunCommand(id);
        return true;
    }
    switch (id) {
    case kCmdApplyInfoTextColour: ApplyInfoTextColour(0); return true;
    case kCmdApplyInfoBackColour: ApplyInfoBackColour(0); return true;
    case kCmdScrollStop: StartAutoScroll(0); return true;
    case kCmdScrollLineUp: StartAutoScroll(-1); return true;
    case kCmdScrollLineDown: StartAutoScroll(1); return true;
    case kCmdScrollPageUp: StartAutoScroll(-PageLines()); return true;
    case kCmdScrollPageDown: StartAutoScroll(PageLines()); return true;
    case kCmdTextMemo: {
        // The memo browser of the page's instrument.
        StockUserInfo* stock = m_pPage ? m_pPage->GetCurrentStock() : nullptr;
        plat::MdiFrame* main = GetMainFrameWindow();
        OpenMemoBrowser(main ? main->id() : this->id(), stock ? stock->key.codeText() : std::string(), false, false,
                        selectedText());
        return true;
    }
    default: break;
    }
    return plat::RichEdit::onCommand(id, code, from);
}

void CInfoTextCtrl::OnBeginPrinting(plat::Dc& dc, plat::PrintInfo& info)
{
    m_printLines = PrintLines(text());
    m_printPages.clear();
    const plat::Font* font = gridpaint::NamedFont(kInfoFontName);
    const plat::Font old = font ? dc.selectFont(*font) : dc.font();
    const int width = std::max(1, info.drawRect.width());
    const int height = std::max(1, info.drawRect.height());
    int first = 0, used = 0;
    for (int i = 0; i < int(m_printLines.size()); ++i) {
        const int h = PrintLineHeight(dc, m_printLines[std::size_t(i)], width);
        // A line taller than a page gets a page of its own.
        if (used > 0 && used + h > height) {
            m_printPages.emplace_back(first, i);
            first = i;
            used = 0;
        }
        used += h;
    }
    m_printPages.emplace_back(first, int(m_printLines.size()));
    dc.selectFont(old);
    info.minPage = 1;
    info.maxPage = int(m_printPages.size());
}

void CInfoTextCtrl::OnPrint(plat::Dc& dc, plat::PrintInfo& info)
{
    if (info.curPage < 1 || info.curPage > int(m_printPages.size())) return;
    const auto [first, last] = m_printPages[std::size_t(info.curPage - 1)];
    const plat::Font* font = gridpaint::NamedFont(kInfoFontName);
    const plat::Font old = font ? dc.selectFont(*font) : dc.font();
    dc.setTextColor(m_crText);
    dc.setBkMode(plat::TRANSPARENT);
    int y = info.drawRect.top;
    for (int i = first; i < last; ++i) {
        const std::string& line = m_printLines[std::size_t(i)];
        plat::Rect rc {info.drawRect.left, y, info.drawRect.right, info.drawRect.bottom};
        y += line.empty() ? PrintLineHeight(dc, line, rc.width()) : dc.drawText(line, rc, kPrintLineFormat);
    }
    dc.selectFont(old);
    if (info.preview) DrawPreviewMargins(dc);
}

void CInfoTextCtrl::DrawPreviewMargins(plat::Dc& dc) const
{
    const int dpiX = dc.getDeviceCaps(plat::LOGPIXELSX), dpiY = dc.getDeviceCaps(plat::LOGPIXELSY);
    const int width = dc.getDeviceCaps(plat::HORZRES), height = dc.getDeviceCaps(plat::VERTRES);
    const int left = m_rcMargin.left * dpiX / kTwipsPerInch;
    const int right = width - m_rcMargin.right * dpiX / kTwipsPerInch;
    const int top = m_rcMargin.top * dpiY / kTwipsPerInch;
    const int bottom = height - m_rcMargin.bottom * dpiY / kTwipsPerInch;
    plat::PenSelect pen(dc, plat::Pen(plat::PS_DOT, 0, dc.textColor()));
    for (int x : {left, right}) {
        dc.moveTo(x, 0);
        dc.lineTo(x, kMarginLineLength);
    }
    for (int y : {top, bottom}) {
        dc.moveTo(0, y);
        dc.lineTo(kMarginLineLength, y);
    }
}

plat::LParam CInfoTextCtrl::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kMsgInfoTextClear) return OnPageMessage(w, l);
    // Clipboard text is never taken.
    if (msg == plat::WM_PASTE || msg == kMsgQuietA || msg == kMsgQuietB) return 0;
    // The pop-up menus draw in the program's menu look.
    plat::LParam result = 0;
    if (msg == plat::WM_INITMENUPOPUP) {
        result = plat::RichEdit::onMessage(msg, w, l);
        MenuXpRouteMessage(this, msg, w, l, &result);
        return result;
    }
    if (MenuXpRouteMessage(this, msg, w, l, &result)) return result;
    return plat::RichEdit::onMessage(msg, w, l);
}

plat::LParam CInfoTextCtrl::OnPageMessage(plat::WParam w, plat::LParam l)
{
    if (w == plat::WParam(kMsgInfoTextClear)) {
        SetInfoText({});
        return 0;
    }
    // lParam is an address: only a sender in this process passes one.
    COstCoolTab* strip = m_pPage ? m_pPage->m_pTabStrip : nullptr;
    if (!l || !strip || plat::Ipc::cameFromOutside(kMsgInfoTextClear, w, l)) return 0;
    if (w == kInfoTextSetCode) {
        const CodeInfo code = CodeInfo::fromBytes(reinterpret_cast<const std::uint8_t*>(l));
        strip->SetCode(code.market, code.codeText());
        return 0;
    }
    m_strLastText = reinterpret_cast<const char*>(l);
    strip->SetFixedItemText(kInfoTextTabId, m_strLastText);
    return 1;
}
