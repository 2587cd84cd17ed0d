#include "app/mainframe/KtStatusWnd.h"

#include "frame/ChildFrames.h"
#include "app/KtControlApp.h"
#include "app/mainframe/CaptionBar.h"
#include "common/settings/FilterMenuPath.h"
#include "app/mainframe/FrameHelpers.h"
#include "app/mainframe/IndexStrip.h"
#include "app/mainframe/StatusImages.h"
#include "app/title/MainFrmTopTitle.h"
#include "app/resources/AppResources.h"
#include "common/DrawHelpers.h"
#include "common/FileUtils.h"
#include "common/FolderBuilder.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "controls/ACEdit.h"
#include "controls/MenuXP.h"
#include "controls/SkinBitmaps.h"
#include "data/comm/CommDataManager.h"
#include "formula/data/DragDataInfo.h"
#include "frame/KtChildFrame.h"
#include "frame/NewsTicker.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "info/browser/HtmlInfoDlg.h"
#include "info/news/ScollNewsCtrl.h"
#include "info/web/KtHtmlView.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/controls/AnimateCtrl.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/controls/Resources.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/PaintConstants.h"

#include <algorithm>
#include <cstdio>

CKtStatusWnd* g_pStatusWnd = nullptr;

namespace {

plat::HandleTable& StatusHandles()
{
    static plat::HandleTable table;
    return table;
}

enum StatusTimer { kTimerClock = 1, kTimerBlink = 2, kTimerStrip = 3, kTimerRefresh = 4 };

constexpr plat::Color kRiseColour = plat::rgb(221, 64, 55);
constexpr plat::Color kFallColour = plat::rgb(64, 147, 72);
constexpr plat::Color kFlatColour = plat::rgb(98, 165, 93);
constexpr int kIconAlert = 35;
constexpr int kIconAlertBlink = 77;
constexpr int kIconPrompt = 9;
constexpr int kTipRequest = 1000;
constexpr std::uint32_t kServerMenuFlags = 3713;
constexpr std::uint32_t kDisconnectAll = 100;
constexpr std::uint32_t kCommSettingsItem = 110;
constexpr std::uint32_t kReconnectAll = 200;

PromptListRunner& PromptRunner()
{
    static PromptListRunner runner;
    return runner;
}

// Draws a bitmap file stretched over the rectangle; false when it does not load.
bool StretchBitmapFile(plat::Dc& dc, const plat::Rect& r, const std::string& path)
{
    return !path.empty() && DrawSkinBitmap(dc, r.left, r.top, r.width(), r.height(), path, -1);
}

plat::Color NamedColour(const char* name, plat::Color fallback)
{
    ColorProperty* c = GetPublicData()->FindColorEntry(name);
    return c ? c->crColor : fallback;
}

const plat::Font* StatusFont()
{
    FontProperty* f = GetPublicData()->FindFontEntry("指数条");
    return f ? f->GetFont() : nullptr;
}

plat::Color CellColour(const DrawIndexInfo& cell)
{
    if (!cell.text.empty() && cell.text[0] == '-') return kFallColour;
    if (cell.colour) return cell.colour->crColor;
    if (cell.text.empty()) return kFlatColour;
    if (cell.text[0] == '+') return kRiseColour;
    return kFlatColour;
}

// The text up to the last whole character that fits the width: a cut cell shows no half glyph.
std::string WholeCharactersThatFit(plat::Dc& dc, const std::string& text, int width)
{
    std::string shown = text;
    while (!shown.empty() && dc.getTextExtent(shown).cx > width) {
        std::size_t end = shown.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(shown[end]) & 0xC0) == 0x80) --end;
        shown.erase(end);
    }
    return shown;
}

} // namespace

void SetPromptListRunner(PromptListRunner runner) { PromptRunner() = std::move(runner); }

CKtStatusWnd::CKtStatusWnd(std::uint8_t style) : m_byStyle(style)
{
    m_hSelf = StatusHandles().add(this);
    const std::string advance = GetAdvanceFilePath();
    m_nDispInfo = IniGetIntDef(kStatusOptionsSection, "Status_DispInfo", 0, advance);
    m_nDispAlarm = IniGetIntDef(kStatusOptionsSection, "Status_DispAlarm", 0, advance);
    CreateIndexStrip();
}

CKtStatusWnd::~CKtStatusWnd()
{
    destroy();
    m_pEdit.reset();
    FreeIndexStripCells();
    StatusHandles().releaseObject(this);
    if (g_pStatusWnd == this) g_pStatusWnd = nullptr;
}

std::vector<DrawIndexInfo>& CKtStatusWnd::GetIndexCells() { return GetIndexStripCells(); }

int CKtStatusWnd::CharWidth()
{
    plat::ClientDc cdc(*this);
    plat::FontSelect font(cdc.dc(), StatusFont());
    return std::max(1, cdc.dc().getTextExtent("A").cx);
}

int CKtStatusWnd::onCreate()
{
    MenuXpEnableWindow(this, true);
    setText(kOfflineText);
    if (m_byStyle & kStatusStyleStandard) setTimer(TimerId(kTimerClock), kClockTimerMs);
    // The title the caption draws: the profile's, else the program's name.
    if (GetMainTitleText().empty()) {
        CKtControlApp* app = GetKtControlApp();
        std::string title = app ? app->GetProfileString("CLIENT_TITLE", "POSTFIX_TITLE", "") : std::string();
        if (title.empty()) title = plat::resources::string(IDS_CLIENT_TITLE).value_or(std::string());
        SetMainTitleText(title);
    }
    if (text().empty()) {
        if (CKtControlApp* app = GetKtControlApp()) setText(app->GetProfileString("CLIENT_TITLE", "状态条", ""));
    }
    if (CIndexStrip* strip = GetIndexStrip()) {
        if (strip->m_nPeriod >= 1 && strip->m_nPeriod <= 999) strip->m_nPeriod = kShortPeriodReplacement;
        if (strip->m_nPeriod != 0) setTimer(TimerId(kTimerStrip), std::uint32_t(strip->m_nPeriod));
    }
    EnsureStatusImages();
    const std::string gif = GetUserDataPath(kFolderSetting) + "home.gif";
    if (plat::fileExists(gif)) {
        const int c = CharWidth();
        auto anim = std::make_unique<plat::AnimateCtrl>();
        if (anim->create(plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect{2, 5, 7 * c + 4, clientRect().height() + 1},
                         *this, 0) &&
            anim->open(gif)) {
            anim->play();
            m_pAnimate = std::move(anim);
        }
    }
    m_bHasBack = LoadBmpFile(m_bmpBack, GetUserDataPath(kFolderSetting) + kStatusBackBitmap, nullptr) != 0;
    auto edit = std::make_unique<CACEdit>();
    if (edit->create(plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER | plat::WS_TABSTOP | plat::ES_MULTILINE,
                     plat::Rect{}, *this, kStatusEditId)) {
        edit->setFocusOnClickOnly();  // the page keeps the focus when the frame is activated
        // The strip's font: the dialog font's line is higher than the box the layout gives.
        if (const plat::Font* font = StatusFont()) edit->setFont(*font);
        edit->SetSearchMode(1);
        edit->SetOwnerWindow(id());
        edit->EnableSearch(true);
        m_pEdit = std::move(edit);
    }
    return 0;
}

void CKtStatusWnd::onDestroy()
{
    DestroyIndexStrip();
    killTimer(TimerId(kTimerClock));
    killTimer(TimerId(kTimerBlink));
    killTimer(TimerId(kTimerStrip));
    killTimer(TimerId(kTimerRefresh));
}

void CKtStatusWnd::onSize(std::uint32_t, int, int) { RecalcLayout(); }

void CKtStatusWnd::RecalcLayout()
{
    if (m_byStyle & kStatusStyleNoLayout) return;
    const plat::Rect client = clientRect();
    const int W = client.width(), H = client.height();
    plat::Rect r{0, 2, W, H + 1};
    const int c = CharWidth();
    const std::string status = text();
    // The text's width counts its bytes in the code page, as the status font measures them.
    const int n = int(plat::toGbk(status).size());
    m_rcStatus = status.empty() ? plat::Rect{} : plat::Rect{0, 2, n * c + 4, H + 1};
    m_rcClock = plat::Rect{W - 9 * c, -3, W, H + 1};
    r.right = W - 9 * c;
    const int iconWidth = 20 + (m_nDispInfo ? 20 : 0) + (m_nDispAlarm ? 20 : 0);
    m_rcIcons = plat::Rect{r.right - iconWidth, r.top + 1, r.right - 1, r.bottom - 1};
    m_rcIconHover = plat::Rect{m_rcIcons.left - 18, 6, m_rcIcons.right - 20, m_rcIcons.bottom - 6};
    m_rcStrip = plat::Rect{m_rcStatus.right, 0, m_rcIcons.left - 202, r.bottom};
    if (m_pEdit && m_pEdit->exists())
        m_pEdit->moveWindow(plat::Rect{m_rcIcons.left - 160, m_rcIcons.top, m_rcIcons.left - 40, m_rcIcons.bottom});
    // The frames' ticker, when it lives in this window: hidden it gives the strip its place; shown
    // (跑马灯) it takes the strip's right half, or all of a strip too narrow to share. Its own
    // shown flag decides: at start-up the main window is not up yet, and a stored 跑马灯 taken
    // for hidden then was hidden for good. A strip with no room yet only parks it.
    if (CScollNewsCtrl* ticker = GetNewsTicker(); ticker && ticker->exists() && ticker->parent() == this) {
        if ((ticker->style() & plat::WS_VISIBLE) && !m_rcStrip.isEmpty()) {
            plat::Rect place = m_rcStrip;
            if (place.width() / 2 >= kTickerMinWidth) place.left += place.width() / 2;
            place.top = 0;
            place.bottom = H;
            ticker->moveWindow(place);
        } else {
            ticker->moveWindow(plat::Rect{});
        }
    }
    invalidate();
}

void CKtStatusWnd::onPaint(plat::Dc& dc)
{
    // A clock tick repaints the clock's cell alone: its bitmap covers whatever lies under it,
    // so the window's background bitmaps need not be drawn again.
    plat::Rect box;
    dc.getClipBox(box);
    plat::Rect status{m_rcStatus.left, m_rcStatus.top - 5, m_rcStatus.right, m_rcStatus.bottom + 5};
    const bool clockAlone = (m_byStyle & kStatusStyleStandard) && !box.isEmpty() && box.left >= m_rcClock.left &&
                            box.right <= m_rcClock.right && box.top >= m_rcClock.top &&
                            box.bottom <= m_rcClock.bottom &&
                            (m_rcStatus.isEmpty() || status.right <= box.left || status.left >= box.right);
    if (clockAlone) {
        dc.setBkMode(plat::TRANSPARENT);
        plat::FontSelect font(dc, StatusFont());
        if (DrawClock(dc)) return;
    }
    const plat::Rect client = clientRect();
    if (!m_bHasBack || !StretchBitmapFile(dc, client, GetUserDataPath(kFolderSetting) + kStatusBackBitmap))
        dc.fillSolidRect(client, NamedColour("状态条背景", plat::rgb(212, 208, 200)));
    StretchBitmapFile(dc, client, GetSkinImagePath(kStatusMidBackBitmap, StatusSkinFace()));
    if (!(m_byStyle & kStatusStyleStandard)) return;
    dc.setBkMode(plat::TRANSPARENT);
    plat::FontSelect font(dc, StatusFont());
    DrawStrip(dc);
    DrawIcons(dc);
    DrawClock(dc);
    // Centred both ways: drawn from the enlarged top, the glyphs' tops fell outside the window.
    if (!m_rcStatus.isEmpty()) dc.drawText(text(), status, plat::DT_CENTER | plat::DT_SINGLELINE | plat::DT_VCENTER);
}

void CKtStatusWnd::DrawIndexBand(plat::Dc& dc, const plat::Rect& band)
{
    const plat::Rect strip = m_rcStrip;
    plat::Rect cells[20];
    std::copy(std::begin(m_rcCells), std::end(m_rcCells), cells);
    const int slots = m_nDrawnSlots;
    m_rcStrip = band;
    dc.setBkMode(plat::TRANSPARENT);
    {
        plat::FontSelect font(dc, StatusFont());
        DrawStrip(dc);
    }
    m_rcStrip = strip;
    std::copy(std::begin(cells), std::end(cells), m_rcCells);
    m_nDrawnSlots = slots;
}

void CKtStatusWnd::ReloadScrollNews()
{
    ++m_nNewsReloads;
    for (CScollNewsCtrl* ticker : CScollNewsCtrl::Instances()) {
        ticker->LoadContent();
        ticker->RenderStrip();
    }
}

void CKtStatusWnd::DrawStrip(plat::Dc& dc)
{
    CIndexStrip* strip = GetIndexStrip();
    std::vector<DrawIndexInfo>& cells = GetIndexCells();
    int shown = 10;
    if (strip && strip->m_bShowThird) shown = strip->m_bShowFourth ? 20 : 15;
    m_nDrawnSlots = shown / kCellsPerSlot;
    // Quarters of the strip itself, from its left: quarters of the window's width left the first
    // slot, behind the status text, too narrow for its fields.
    const int quarter = m_rcStrip.width() / 4;
    const int left = m_rcStrip.left;
    int boundary[4] = {left + quarter, left + 2 * quarter, left + 3 * quarter, 0};
    int x = m_rcStrip.left + 3;
    IndexSlotPlan plan;
    // A space between texts at the least, so a name never runs into its price.
    const int minGap = dc.getTextExtent(" ").cx;
    for (plat::Rect& r : m_rcCells) r = plat::Rect{};
    for (int i = 0; i < shown; ++i) {
        const int slot = i / kCellsPerSlot, k = i % kCellsPerSlot;
        // Each cell keeps to its own rectangle: a slot whose texts are wider than its room
        // drops its least telling fields (PlanIndexSlot), and what passes the slot's end is cut
        // there.
        const int slotEnd = slot < 3 ? boundary[slot] : m_rcStrip.right;
        if (k == kCellName) {
            x += 7;
            int widths[4] = {};
            int sum = 0;
            for (int j = 0; j < 4; ++j) {
                widths[j] = dc.getTextExtent(cells[slot * kCellsPerSlot + j].text).cx;
                sum += widths[j];
            }
            plan = PlanIndexSlot(widths, slotEnd - x, (quarter - sum - 17) / 3, minGap);
        }
        if (k == kCellAmount) {
            if (slot < 3) x = boundary[slot] + 3;
            continue;
        }
        if (!plan.shown[k]) continue;
        const DrawIndexInfo& cell = cells[i];
        const int width = k == kCellName ? plan.nameWidth : dc.getTextExtent(cell.text).cx;
        plat::Rect r{x, m_rcStrip.top, std::min(x + width, slotEnd), m_rcStrip.bottom};
        if (r.right < r.left) r.right = r.left;
        m_rcCells[i] = r;
        if (k == kCellName && slot < 3) m_rcNames[slot] = r;
        if (!r.isEmpty()) {
            dc.setTextColor(CellColour(cell));
            dc.drawText(WholeCharactersThatFit(dc, cell.text, r.width()), r, plat::DT_SINGLELINE | plat::DT_VCENTER);
        }
        x += width + plan.gap;
    }
    boundary[3] = x;
    for (int i = 0; i < 4; ++i) m_nBoundary[i] = boundary[i] ? boundary[i] : left + (i + 1) * quarter;
}

bool CKtStatusWnd::DrawClock(plat::Dc& dc)
{
    const bool covered = StretchBitmapFile(dc, m_rcClock, GetSkinImagePath(kClockBackBitmap, 2));
    plat::Rect clock = m_rcClock;
    dc.setTextColor(NamedColour("状态条文本", plat::rgb(0, 0, 0)));
    dc.drawText(m_strClock, clock, plat::DT_CENTER | plat::DT_SINGLELINE | plat::DT_VCENTER);
    return covered;
}

const char* CKtStatusWnd::ConnectionIcon()
{
    int pending = 0;
    const int live = GetCommDataManager().CountConnections(&pending);
    return live == 0 ? kIconDisconnected
           : (m_fActivity > 0 && m_fActivity != 1.0f) || pending > 0 ? kIconActive
                                                                     : kIconConnected;
}

void CKtStatusWnd::DrawIcons(plat::Dc& dc)
{
    const char* icon = ConnectionIcon();
    m_pDrawnIcon = icon;
    StretchBitmapFile(dc, m_rcIconHover, GetSkinImagePath(icon, StatusSkinFace()));
    const SharedImageList* shared = GetPublicData()->m_pImageList;
    if (!shared) return;
    const int y = m_rcIcons.top + (m_rcIcons.height() - 16) / 2;
    shared->images.draw(dc, m_bBlinkPhase ? kIconAlertBlink : kIconAlert, m_rcIcons.left + 21, y, plat::ILD_TRANSPARENT);
    shared->images.draw(dc, kIconPrompt, m_rcIcons.left + 40, y, plat::ILD_TRANSPARENT);
}

void CKtStatusWnd::onTimer(std::uint32_t timerId)
{
    if (timerId == TimerId(kTimerClock)) {
        // The market's clock, as the charts' times and the date dialogs read it.
        const plat::DateTime now = plat::marketTime(plat::nowUtc());
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", now.hour, now.minute, now.second);
        UpdateStatusText();  // a connection that came or went shows within a second
        if (m_strClock != buf) {
            m_strClock = buf;
            invalidateRect(m_rcClock);
        }
        if (ConnectionIcon() != m_pDrawnIcon) invalidateRect(m_rcIconHover);
    } else if (timerId == TimerId(kTimerBlink)) {
        if (!m_bBlink) return;
        m_bBlinkPhase = !m_bBlinkPhase;
        const int third = m_rcIcons.width() / 3;
        invalidateRect(plat::Rect{m_rcIcons.right - third, m_rcIcons.top, m_rcIcons.right, m_rcIcons.bottom});
    } else if (timerId == TimerId(kTimerStrip)) {
        if (CIndexStrip* strip = GetIndexStrip()) strip->ShowPage(-1);
    } else if (timerId == TimerId(kTimerRefresh)) {
        killTimer(timerId);
        RefreshBottomStrip();
    }
}

void CKtStatusWnd::SetBlink(bool on)
{
    m_bBlink = on;
    if (on) {
        setTimer(TimerId(kTimerBlink), kBlinkTimerMs);
        return;
    }
    m_bBlinkPhase = false;
    killTimer(TimerId(kTimerBlink));
    invalidateRect(m_rcIcons);
}

plat::LParam CKtStatusWnd::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    static const plat::MsgId compileData = plat::registerMessage(kMsgCompileData);
    if (msg == compileData) {
        SetBlink(w == 0);
        return 0;
    }
    // Menu messages go to the owner-drawn menus, WM_INITMENUPOPUP after its default handling.
    plat::LParam result = 0;
    if (msg == plat::WM_INITMENUPOPUP) {
        result = plat::Window::onMessage(msg, w, l);
        MenuXpRouteMessage(this, msg, w, l, &result);
        return result;
    }
    if (MenuXpRouteMessage(this, msg, w, l, &result)) return result;
    return plat::Window::onMessage(msg, w, l);
}

void CKtStatusWnd::UpdateStatusText()
{
    std::string wanted = kOfflineText;
    if (GetCommDataManager().CountConnections() > 0) {
        CKtControlApp* app = GetKtControlApp();
        wanted = app ? app->GetProfileString("CLIENT_TITLE", "状态条", "") : std::string();
        if (wanted.empty()) wanted = kConnectedText;
    }
    if (wanted == text()) return;
    setText(wanted);
    RecalcLayout();
}

CKtHtmlView* CKtStatusWnd::GetStripPage(int which) const
{
    auto* title = dynamic_cast<CMainFrmTopTitle*>(GetStripWindow(which));
    plat::Window* hypertext = title ? title->GetHypertextView() : nullptr;
    if (auto* page = dynamic_cast<CKtHtmlView*>(hypertext)) return page;
    auto* dialog = dynamic_cast<CHtmlInfoDlg*>(hypertext);
    return dialog ? dialog->GetViewIfAny() : nullptr;
}

void CKtStatusWnd::OnIndexStripChanged(const void*)
{
    UpdateStatusText();
    invalidateRect(m_rcStrip);
    // The top hypertext strip shows the same cells in its ticker.
    if (CKtHtmlView* page = GetStripPage(0)) page->ShowIndexTicker(GetIndexCells());
    if (m_pTopStrip && m_pTopStrip->exists()) m_pTopStrip->invalidate();
}

void CKtStatusWnd::RefreshBottomStrip()
{
    if (CKtHtmlView* page = GetStripPage(1)) page->ShowNewsMarquee();
    if (m_pBottomStrip && m_pBottomStrip->exists()) m_pBottomStrip->invalidate();
}

void CKtStatusWnd::SetStripWindow(plat::Window* strip, int which)
{
    if (which == 0) {
        m_pTopStrip = strip;
        return;
    }
    m_pBottomStrip = strip;
    if (exists()) setTimer(TimerId(kTimerRefresh), kRefreshTimerMs, true);
}

void CKtStatusWnd::SetActivity(float activity)
{
    if (activity == 0 && m_fActivity == 0) return;
    m_fActivity = activity;
    if (m_rcIcons.isEmpty()) return;
    const int third = m_rcIcons.width() / 3;
    invalidateRect(plat::Rect{m_rcIcons.left, m_rcIcons.top, m_rcIcons.left + third, m_rcIcons.bottom});
    invalidateRect(m_rcClock);
}

bool CKtStatusWnd::OnTextOrName(plat::Point p)
{
    if (m_rcStatus.contains(p)) return true;
    const int minWidth = [this] {
        plat::ClientDc cdc(*this);
        plat::FontSelect font(cdc.dc(), StatusFont());
        return cdc.dc().getTextExtent("设置").cx;
    }();
    for (const plat::Rect& r : m_rcNames) {
        plat::Rect name = r;
        if (name.width() < minWidth) name.right = name.left + minWidth;
        if (!r.isEmpty() && name.contains(p)) return true;
    }
    return false;
}

void CKtStatusWnd::onMouseMove(std::uint32_t flags, plat::Point p)
{
    const plat::Rect tipArea{m_rcIcons.left - 20, m_rcIcons.top, m_rcIcons.left + 6, m_rcIcons.bottom};
    if (!OnTextOrName(p) && tipArea.contains(p)) {
        const plat::Rect s = clientToScreen(tipArea);
        const std::int32_t rect[4] = {s.left, s.top, s.right, s.bottom};
        SendToMainWindow(std::intptr_t(id()), kTipRequest, GetCommDataManager().GetConnectionStatusText(), "", rect);
    }
    plat::Window::onMouseMove(flags, p);
}

void CKtStatusWnd::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    CKtChildFrame* child = GetCurrentChildFrame();
    if (child && m_rcStatus.contains(p)) return;
    if (m_rcIcons.contains(p)) {
        for (int i = 0; i < 3; ++i) {
            const int left = m_rcIcons.left + 19 * i;
            if (p.x < left || p.x >= left + 16) continue;
            if (i == 1 && child) child->send(plat::WM_COMMAND, plat::makeWParam(kCmdAlarmList, 0), 0);
            if (i == 2 && PromptRunner()) PromptRunner()();
            break;
        }
    }
    if (OnTextOrName(p)) return;
    plat::Window::onLButtonDown(flags, p);
}

void CKtStatusWnd::onLButtonDblClk(std::uint32_t flags, plat::Point p)
{
    CKtChildFrame* child = GetCurrentChildFrame();
    CIndexStrip* strip = GetIndexStrip();
    if (!child || !strip || !m_rcStrip.contains(p)) {
        plat::Window::onLButtonDblClk(flags, p);
        return;
    }
    int slot = -1;
    if (p.x < m_nBoundary[0])
        slot = 0;
    else if (p.x < m_nBoundary[1])
        slot = 1;
    else if (p.x < m_nBoundary[2])
        slot = 2;
    else if (m_nBoundary[2] && p.x < m_nBoundary[3])
        slot = 3;
    if (slot < 0) return;
    const IndexStripEntry* found = nullptr;
    for (int page = strip->m_nPage; page >= 0 && !found; --page)
        if (strip->Entry(slot, page).HasInstrument()) found = &strip->Entry(slot, page);
    if (!found) return;
    formula::DragDataInfo drag;
    found->info.key.toBytes(drag.code);
    CKtChildFrame* frame = OpenChildFrame(kDefaultChartViewType);
    if (!frame) return;
    static const plat::MsgId dragMessage = plat::registerMessage(kMsgCompileDragData);
    frame->send(dragMessage, kDragOpenInDefaultView, reinterpret_cast<plat::LParam>(&drag));
}

void CKtStatusWnd::onRButtonDown(std::uint32_t flags, plat::Point p)
{
    const plat::Rect r{m_rcStrip.left, m_rcStrip.top + 2, m_rcStrip.right, m_rcStrip.bottom - 4};
    if (r.contains(p)) {
        EditIndexStrip();
        return;
    }
    plat::Window::onRButtonDown(flags, p);
}

void CKtStatusWnd::EditIndexStrip()
{
    CIndexStrip* strip = GetIndexStrip();
    if (!strip || !HasIndexStripDialog()) return;
    int seconds = strip->m_nPeriod / 1000;
    if (RunIndexStripDialog(seconds) != 1) return;
    killTimer(TimerId(kTimerStrip));
    strip->m_nPeriod = seconds * 1000;
    strip->m_nPage = 0;
    if (strip->m_nPeriod > 0) setTimer(TimerId(kTimerStrip), std::uint32_t(strip->m_nPeriod));
    strip->ShowPage(0);
    strip->LoadOrSave(false);
    RequestIndexStripQuotes();
}

void CKtStatusWnd::ShowServerMenu(plat::Point screenPt, plat::Window* owner)
{
    if (!GetCurrentChildFrame()) return;
    plat::Menu servers;
    GetCommDataManager().BuildConnectMenu(servers, true);
    plat::Menu wrapper;
    wrapper.appendPopup("__", servers);
    const std::uint32_t item =
        TrackPopupMenuEx(owner ? owner : this, wrapper.getSubMenu(0), screenPt.x, screenPt.y, kServerMenuFlags);
    std::string itemText;
    if (const plat::Menu::Item* it = servers.item(item, plat::MF_BYCOMMAND)) itemText = it->text;
    RunServerMenuItem(item, itemText);
}

void CKtStatusWnd::RunServerMenuItem(std::uint32_t item, const std::string& itemText)
{
    CKtChildFrame* child = GetCurrentChildFrame();
    CCommDataManager& manager = GetCommDataManager();
    if (item == 0) return;
    if (item == kDisconnectAll) {
        manager.SetKeepAlive(false, -1);
        manager.ToggleConnection(-1);
    } else if (item == kCommSettingsItem) {
        if (child) child->send(plat::WM_COMMAND, plat::makeWParam(kCmdCommOptions, 0), 0);
    } else if (item == kReconnectAll) {
        if (child) child->Login(-1);
    } else if (IniGetIntDef("选项", "是否允许切换地址", 1, GetFilterMenuCfgPath()) != 0) {
        const int kind = int(item & 0xF);
        manager.SetKeepAlive(false, kind);
        manager.ToggleConnection(kind, std::string(plat::trimBlanks(itemText)));
    }
}

// --- pushed quotes from the frame's answer handler ---

void CKtStatusWnd::OnPushedQuoteRecord(const std::uint8_t* record)
{
    if (record) UpdateIndexStripSlot(CodeInfo::fromBytes(record), record + CodeInfo::kImageSize, false);
}

void CKtStatusWnd::OnPushedQuoteAnswer(const std::uint8_t* /*answer*/, std::size_t /*length*/)
{
    OnIndexStripChanged(nullptr);
}
