#include "app/title/SuperTitle.h"

#include "frame/ChildFrames.h"
#include "app/mainframe/FrameHelpers.h"
#include "frame/resources/ShellBarResources.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "controls/KtDataTip.h"
#include "controls/grid/GridPaintSupport.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "frame/KtChildFrame.h"
#include "host/CommandIds.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Resources.h"
#include "platform/controls/Static.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/App.h"
#include "platform/ui/Input.h"
#include "view/MarketMenu.h"
#include "view/KtSplitViewBase.h"
#include "view/core/ST_SplitterWnd.h"

#include <algorithm>

namespace {

constexpr const char* kTitleFontName = "名称标题文本";
constexpr const char* kTitleTextColour = "名称文本";
constexpr const char* kTitleBackColour = "背景";
// The tool-bar title's text buttons, right to left from 35 pixels left of the client's edge.
constexpr int kButtonBoxWidth = 42;
constexpr int kButtonBoxStep = 44;
constexpr int kButtonsRightGap = 35;
constexpr plat::MsgId kFirstMouseMessage = 0x200;
constexpr plat::MsgId kLastMouseMessage = 0x20D;
// The commands of the title's own buttons.
constexpr std::uint32_t kFirstButtonCommand = 1200;
constexpr std::uint32_t kLastButtonCommand = 1210;
constexpr int kToolBarImageWidth = 16;
constexpr plat::Color kToolBarMask = 0xC0C0C0;

struct TitleState {
    std::map<plat::WindowId, CSuperTitle*> panes;  // auto-hide titles by pane
    plat::WindowId current = 0;
    int observer = 0;
    std::map<int, std::vector<std::uint32_t>> toolBars;
};

TitleState& PageTitles()
{
    static TitleState state;
    return state;
}

void SetCurrentTitle(CSuperTitle* title) { PageTitles().current = title && title->exists() ? title->id() : 0; }

bool AutoHideTitles()
{
    CPublicData* data = GetPublicData();
    return data && data->HasOptions(kAutoHideTitleOption, 0);
}

bool IsInsideWindow(const plat::Window* w, const plat::Window* ancestor)
{
    for (const plat::Window* p = w; p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

// Every mouse message of the UI thread: the hovered pane's title becomes current, and an
// auto-hiding title shows when the pointer enters its pane's top strip and hides when it
// leaves both.
void TitleMouseObserver(const plat::Msg& m)
{
    if (m.message < kFirstMouseMessage || m.message > kLastMouseMessage) return;
    plat::Window* under = plat::Window::fromId(plat::windowFromPoint(m.pt));
    for (plat::Window* p = under; p; p = p->parent()) {
        if (!dynamic_cast<CKtSplitViewBase*>(p)) continue;
        if (CSuperTitle* title = CSuperTitle::FindPaneTitle(p->id())) SetCurrentTitle(title);
        break;
    }
    CSuperTitle* title = CSuperTitle::GetCurrentTitle();
    plat::Window* owner = title ? title->GetOwner() : nullptr;
    if (!owner || !under || !IsInsideWindow(under, owner)) return;
    plat::Rect strip = owner->windowRect();
    strip.bottom = strip.top + kTitleHoverStrip;
    if (!strip.contains(m.pt)) {
        if (!title->windowRect().contains(m.pt) && title->isVisible()) title->show(plat::SW_HIDE);
        return;
    }
    if (title->isVisible()) return;
    if (plat::FrameWindow::frameOf(owner) != GetCurrentChildFrame(nullptr)) return;
    const plat::Rect pane = owner->windowRect();
    title->Reposition(&pane, true);
    title->show(plat::SW_SHOWNOACTIVATE);
}

} // namespace

// --- the process-wide titles ---

CSuperTitle* CSuperTitle::GetCurrentTitle()
{
    return dynamic_cast<CSuperTitle*>(plat::Window::fromId(PageTitles().current));
}

CSuperTitle* CSuperTitle::FindPaneTitle(plat::WindowId pane)
{
    auto it = PageTitles().panes.find(pane);
    return it == PageTitles().panes.end() ? nullptr : it->second;
}

void CSuperTitle::RegisterToolBarResource(int resource, std::vector<std::uint32_t> commands)
{
    PageTitles().toolBars[resource] = std::move(commands);
}

// --- life ---

CSuperTitle::CSuperTitle(plat::Window* parent, std::uint32_t templateId, std::uint16_t style)
    : COstBaseDialog(plat::DialogTemplate{}, parent), m_wStyle(style),
      m_owner(parent ? parent->id() : 0)
{
    RegisterShellBarResources();
    const bool toolBar = (style & kTitleToolBar) != 0;
    const bool popup = toolBar && AutoHideTitles();
    auto tpl = plat::resources::dialog(popup ? IDD_SPLIT_TITLE_POPUP : templateId);
    if (!tpl || !parent || !parent->exists()) return;
    setTemplate(*tpl);
    if (popup) {
        if (!createModeless(parent)) return;
        TitleState& state = PageTitles();
        if (state.panes.emplace(parent->id(), this).second) m_ownerKey = parent->id();
        // Installed once, never removed: it sees every mouse message of the UI thread.
        if (!state.observer) state.observer = plat::addInputObserver(TitleMouseObserver);
    } else {
        const plat::Size size = templatePixelSize();
        const int width = std::max(size.cx, parent->clientRect().width());
        if (!createAsChild(*parent, plat::Rect{0, 0, width, toolBar ? kTitleBarHeight : size.cy})) return;
    }
    // The text buttons are the kit's own, made once the dialog's buttons were taken over.
    if (exists() && toolBar) CreateTitleButtons();
    if (exists() && !toolBar) show(plat::SW_SHOW);
}

CSuperTitle::~CSuperTitle()
{
    m_pToolBar.reset();
    m_mapButtons.clear();
    destroy();
    if (m_ownerKey) PageTitles().panes.erase(m_ownerKey);
}

bool CSuperTitle::OnInitDialog()
{
    if (TestStyle(kTitleToolBar)) {
        auto bar = std::make_unique<CExtToolControlBarTitle>();
        if (bar->createCtrl(*this, plat::Rect{0, 0, 0, 0}, IDC_TITLE_TOOLBAR, plat::TBSTYLE_FLAT)) {
            bar->show(plat::SW_HIDE);
            m_pToolBar = std::move(bar);
        }
        return true;
    }
    // A plain title is two lines of its font high.
    plat::ClientDc dc(*this);
    if (const plat::Font* font = gridpaint::NamedFont(kTitleFontName)) dc->selectFont(*font);
    const int height = 2 * dc->getTextExtent("A").cy;
    const plat::Rect r = rectInParent();
    moveWindow(plat::Rect{r.left, r.top, r.right, r.top + height});
    m_tipControls = {IDC_TITLE_TEXT1, IDC_TITLE_TEXT3, IDC_TITLE_TEXT2};
    for (plat::Window* control : children()) OnCtlColor(*control);
    return true;
}

void CSuperTitle::OnCtlColor(plat::Window& control)
{
    auto* text = dynamic_cast<plat::Static*>(&control);
    if (!text) return;
    text->setTextColor(gridpaint::NamedColour(kTitleTextColour, plat::rgb(255, 255, 0)));
    text->setBackgroundColor(gridpaint::NamedColour(kTitleBackColour, plat::rgb(0, 0, 0)));
}

void CSuperTitle::CreateTitleButtons()
{
    {
        const struct {
            std::uint16_t id;
            const char* text;
        } buttons[] = {{kTitleMenuButton, "菜单"}, {kTitleChartButton, "图表"}, {kTitleWindowButton, "窗口"}};
        for (const auto& b : buttons) {
            if (m_mapButtons.count(b.id)) continue;
            auto button = std::make_unique<CExtButtonTitle>();
            if (button->create(b.text, plat::BS_PUSHBUTTON | plat::WS_VISIBLE, plat::Rect{0, 0, kButtonBoxWidth, 18},
                               *this, b.id))
                m_mapButtons[b.id] = std::move(button);
        }
    }
}

void CSuperTitle::onDestroy()
{
    if (m_ownerKey) {
        PageTitles().panes.erase(m_ownerKey);
        m_ownerKey = 0;
    }
    if (PageTitles().current == id()) PageTitles().current = 0;
    m_tipControls.clear();
    COstBaseDialog::onDestroy();
}

CExtButtonTitle* CSuperTitle::GetTitleButton(std::uint16_t id) const
{
    auto it = m_mapButtons.find(id);
    return it == m_mapButtons.end() ? nullptr : it->second.get();
}

// --- tool bar and placement ---

void CSuperTitle::ShowToolBar(int resource)
{
    if (CSuperTitle* previous = GetCurrentTitle(); previous && previous != this && previous->isVisible())
        previous->show(plat::SW_HIDE);
    SetCurrentTitle(this);
    if (!m_pToolBar || !m_pToolBar->exists()) return;
    if (resource == -1) {
        m_pToolBar->show(plat::SW_HIDE);
        m_nShownToolBar = -1;
        return;
    }
    if (resource == m_nShownToolBar) return;
    if (!m_pToolBar->isVisible()) m_pToolBar->show(plat::SW_SHOW);
    while (m_pToolBar->buttonCount() > 0) m_pToolBar->deleteButton(0);
    if (auto strip = plat::resources::bitmap(static_cast<std::uint32_t>(resource))) {
        plat::ImageList images;
        if (images.createFromStrip(*strip, kToolBarImageWidth, kToolBarMask)) m_pToolBar->setImageList(images);
    }
    auto it = PageTitles().toolBars.find(resource);
    if (it != PageTitles().toolBars.end()) {
        int image = 0;
        for (std::uint32_t command : it->second) {
            plat::TbButton b;
            b.command = command;
            b.bitmap = command ? image++ : 0;
            b.state = plat::TBSTATE_ENABLED;
            b.style = static_cast<std::uint8_t>(command ? plat::TBSTYLE_BUTTON : plat::TBSTYLE_SEP);
            m_pToolBar->addButton(b);
        }
    }
    m_pToolBar->autoSize();
    m_nShownToolBar = resource;
}

void CSuperTitle::Reposition(const plat::Rect* paneRect, bool force)
{
    if (!TestStyle(kTitleToolBar) || !exists()) return;
    if (!force && !windowRect().contains(plat::getCursorPos())) {
        if (isVisible()) show(plat::SW_HIDE);
        return;
    }
    const bool toolBarShown = m_pToolBar && m_nShownToolBar != -1;
    const int w = toolBarShown ? m_pToolBar->contentSize().cx : 0;
    if (AutoHideTitles() && paneRect) {
        const int left = std::max(paneRect->left, paneRect->right - w - kTitleExtraWidth);
        moveWindow(plat::Rect{left, paneRect->top, paneRect->right, paneRect->top + kTitleBarHeight});
        Reposition(nullptr, force);
        return;
    }
    plat::Rect client = clientRect();
    client.top += 1;
    client.bottom -= 1;
    plat::Rect box{client.right - kButtonsRightGap - kButtonBoxWidth, client.top,
                   client.right - kButtonsRightGap, client.bottom};
    plat::Rect menuBox = box;
    for (std::uint16_t id : {kTitleWindowButton, kTitleChartButton, kTitleMenuButton}) {
        if (CExtButtonTitle* b = GetTitleButton(id)) b->moveWindow(box);
        menuBox = box;
        box.left -= kButtonBoxStep;
        box.right -= kButtonBoxStep;
    }
    if (toolBarShown) {
        const int left = std::max(0, menuBox.left - 2 - w);
        const int right = std::min(left + w, menuBox.left - 2);
        m_pToolBar->moveWindow(plat::Rect{left, client.top + 1, right, client.bottom - 1});
    }
}

// --- items ---

void CSuperTitle::CalcTitleRect(plat::Rect* rect, plat::Point* origin)
{
    if (!rect) return;
    *rect = clientRect();
    if (TestStyle(kTitleToolBar))
        rect->bottom = rect->top + kTitleBarHeight;
    else if (origin)
        origin->y += rect->height();
}

void CSuperTitle::SetItemText(int id, const std::string& text)
{
    if (plat::Window* item = childById(static_cast<std::uint32_t>(id))) item->setText(text);
}

void CSuperTitle::ShowItem(int id, bool show)
{
    if (plat::Window* item = childById(static_cast<std::uint32_t>(id))) item->show(show ? plat::SW_SHOW : plat::SW_HIDE);
}

void CSuperTitle::SetItemWidth(int id, int width)
{
    plat::Window* item = childById(static_cast<std::uint32_t>(id));
    if (!item) return;
    const plat::Rect r = item->rectInParent();
    item->moveWindow(plat::Rect{r.left, r.top, r.left + width, r.bottom});
}

void CSuperTitle::SetTitleText(const std::string& text, const std::string* code)
{
    std::string title = text;
    if (code)
        if (StockUserInfo* record = FindStockByCode(*code, 0)) {
            std::string codeText = *code;
            while (!codeText.empty() && codeText.back() == ' ') codeText.pop_back();
            title = record->GetName() + "[" + codeText + "]-" + text;
        }
    m_strTitle = title;
    invalidate();
}

// --- painting and mouse ---

void CSuperTitle::OnPaint(plat::Dc& dc)
{
    const plat::Rect client = clientRect();
    if (TestStyle(kTitleToolBar)) {
        // The chart title strip: its face, the zoom glyph by the style and the close box.
        dc.fillSolidRect(client, plat::rgb(0x30, 0x30, 0x48));
        const plat::Color glyph = plat::rgb(0xE0, 0xE0, 0xE0);
        const int top = client.top + 4;
        const int closeLeft = client.right - kTitleBoxWidth + 3;
        dc.fillSolidRect(plat::Rect{closeLeft, top, closeLeft + 10, top + 2}, glyph);
        const int zoomLeft = client.right - 2 * kTitleBoxWidth + 3;
        const int zoomHeight = TestStyle(kTitleZoomZoomed) ? 5 : 10;
        dc.fillSolidRect(plat::Rect{zoomLeft, top, zoomLeft + 10, top + zoomHeight}, glyph);
        return;
    }
    dc.fillSolidRect(client, gridpaint::NamedColour(kTitleBackColour, plat::rgb(0, 0, 0)));
    plat::Rect textRect = client;
    if (!TestStyle(kTitleTextAtLeft))
        if (plat::Window* frame = childById(IDC_TITLE_FRAME)) {
            const plat::Rect f = frame->rectInParent();
            textRect.left = f.left;
            if (TestStyle(kTitleTextInFrame)) textRect.right = f.right;
        }
    if (m_strTitle.empty()) return;
    if (const plat::Font* font = gridpaint::NamedFont(kTitleFontName)) dc.selectFont(*font);
    dc.setBkMode(plat::TRANSPARENT);
    dc.setTextColor(gridpaint::NamedColour(kTitleTextColour, plat::rgb(255, 255, 0)));
    dc.drawText(m_strTitle, textRect, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
}

void CSuperTitle::OnMouseMove(std::uint32_t, plat::Point p)
{
    for (std::uint32_t idOf : m_tipControls) {
        plat::Window* control = childById(idOf);
        if (!control || !control->rectInParent().contains(p)) continue;
        const plat::Point screen = clientToScreen(p);
        ShowDataTipInfo(screen.x, screen.y, control->text(), "", 0, 0);
        break;
    }
    defaultProc();
    plat::setCursor(plat::Cursor::standard(plat::IDC_ARROW));
}

void CSuperTitle::ZoomOwner()
{
    plat::Window* owner = GetOwner();
    if (auto* pane = dynamic_cast<CKtSplitViewBase*>(owner)) {
        pane->send(plat::WM_COMMAND, plat::makeWParam(kCmdZoomUnit, 0), 0);
        pane->UpdateTitle(1);
    }
}

void CSuperTitle::OnLButtonDown(std::uint32_t, plat::Point p)
{
    if (!TestStyle(kTitleToolBar)) {
        defaultProc();
        return;
    }
    const plat::Rect client = clientRect();
    if (p.y < client.top || p.y >= client.top + kTitleBoxRows) return;
    if (p.x >= client.right - kTitleBoxWidth) {
        show(plat::SW_HIDE);  // the close box
        return;
    }
    if (p.x < client.right - 2 * kTitleBoxWidth) return;
    // The zoom box.
    SetCurrentTitle(nullptr);
    if (AutoHideTitles()) show(plat::SW_HIDE);
    ZoomOwner();
    plat::Window* owner = GetOwner();
    if (auto* split = dynamic_cast<ST_SplitterWnd*>(owner ? owner->parent() : nullptr)) {
        ClearStyle(kTitleZoomNormal | kTitleZoomZoomed);
        SetStyle(split->IsPaneHidden(-1) ? kTitleZoomNormal : kTitleZoomZoomed);
    }
    SetCurrentTitle(this);
    invalidate();
}

void CSuperTitle::OnLButtonDblClk(std::uint32_t, plat::Point)
{
    if (!TestStyle(kTitleToolBar) || !GetCurrentChildFrame(nullptr)) {
        defaultProc();
        return;
    }
    ZoomOwner();
    plat::Window* owner = GetOwner();
    auto* split = dynamic_cast<ST_SplitterWnd*>(owner ? owner->parent() : nullptr);
    ClearStyle(kTitleZoomNormal | kTitleZoomZoomed);
    SetStyle(split && split->IsPaneHidden(1) ? kTitleZoomZoomed : kTitleZoomNormal);
    invalidate();
}

// --- commands ---

plat::Point CSuperTitle::PopupPoint(std::uint32_t id) const
{
    if (m_pToolBar && m_pToolBar->exists()) {
        const int index = m_pToolBar->commandToIndex(id);
        if (index >= 0) {
            const plat::Rect r = m_pToolBar->itemRect(index);
            return m_pToolBar->clientToScreen(plat::Point{r.left, r.bottom});
        }
    }
    return plat::getCursorPos();
}

void CSuperTitle::TrackMenu(plat::Menu* menu, plat::Point at)
{
    CKtChildFrame* frame = GetCurrentChildFrame(nullptr);
    if (!frame || !menu) return;
    const std::uint32_t chosen = TrackPopupMenuEx(frame, menu, at.x, at.y, kTitleMenuFlags);
    if (chosen) frame->send(plat::WM_COMMAND, plat::makeWParam(chosen, 0), 0);
}

void CSuperTitle::TrackOneItemMenu(std::uint32_t id, const char* text, plat::Point at)
{
    plat::Menu menu;
    menu.appendMenu(plat::MF_STRING, id, text);
    TrackMenu(&menu, at);
}

void CSuperTitle::TrackResourceMenu(std::uint32_t resource, plat::Point at)
{
    auto menu = plat::resources::menu(resource);
    if (!menu) return;
    plat::Menu* popup = menu->getSubMenu(0);
    TrackMenu(popup ? popup : &*menu, at);
}

bool CSuperTitle::RunButtonCommand(std::uint32_t id)
{
    CExtButtonTitle* button = GetTitleButton(static_cast<std::uint16_t>(id));
    if (!button) return true;
    auto* pane = dynamic_cast<CKtSplitViewBase*>(GetOwner());
    if (pane) pane->setFocus();
    const plat::Rect r = button->windowRect();
    const plat::Point at{r.left, r.bottom};
    if (id == kTitleMenuButton) {
        if (pane) pane->ShowActivePaneMenu(at);
        return true;
    }
    // The insert-content menu of the split pages comes with them; the pane menu meanwhile.
    TrackResourceMenu(IDR_PANE_MENU, at);
    return true;
}

bool CSuperTitle::RunTitleCommand(std::uint32_t id)
{
    const plat::Point at = PopupPoint(id);
    switch (id) {
    case kCmdTitleIndicators: TrackOneItemMenu(kCmdTitleIndicators, "设置常用指标...", at); return true;
    case kCmdTitleViewMenu: TrackResourceMenu(IDR_VIEW_MENU, at); return true;
    case kCmdTitleMultiDayMenu: TrackResourceMenu(IDR_MULTI_DAY_MENU, at); return true;
    case kCmdTitlePeriodMenu: TrackResourceMenu(IDR_CHART_PERIOD_MENU, at); return true;
    case kCmdTitleSettingsMenu: TrackOneItemMenu(kCmdDefineScreen, "设置...", at); return true;
    case kCmdTitleRightsMenu: TrackResourceMenu(IDR_PRICE_RIGHTS_MENU, at); return true;
    case kCmdTitleNoneMenu: TrackOneItemMenu(kCmdShSzRanking, "无", at); return true;
    case kCmdTitleRankingMenu: BuildRankingMenu(at.x, at.y, GetCurrentChildFrame(nullptr), nullptr); return true;
    default: break;
    }
    if (id >= kFirstButtonCommand && id <= kLastButtonCommand) return RunButtonCommand(id);
    CKtChildFrame* frame = GetCurrentChildFrame(nullptr);
    return frame && frame->send(plat::WM_COMMAND, plat::makeWParam(id, 0), 0) != 0;
}

bool CSuperTitle::hasCommandHandler(std::uint32_t id)
{
    plat::Window* owner = parent();
    return owner && owner->send(kTitleParentCommandQuery, id, 0) != 0;
}

bool CSuperTitle::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (!TestStyle(kTitleToolBar))
        return hasCommandHandler(id) || COstBaseDialog::onCommand(id, code, from);
    plat::Window* owner = GetOwner();
    if (CKtChildFrame* frame = GetCurrentChildFrame(nullptr); owner && frame) {
        auto* pane = dynamic_cast<CKtSplitViewBase*>(owner);
        frame->SwitchFocusView(pane ? pane->GetActivePane() : owner);
    }
    show(plat::SW_HIDE);
    if (RunTitleCommand(id)) return true;
    return hasCommandHandler(id) || COstBaseDialog::onCommand(id, code, from);
}

bool CSuperTitle::preTranslateMessage(plat::Msg& msg)
{
    if (ForwardTitleKeyToActivePage(msg)) return true;
    return COstBaseDialog::preTranslateMessage(msg);
}
