#include "dialogs/DlgMini.h"

#include "common/DibFile.h"
#include "common/instruments/StockLookup.h"
#include "common/ValueFormat.h"
#include "common/settings/FormulaLinks.h"
#include "controls/CustomsMemDC.h"
#include "controls/SkinBitmaps.h"
#include "controls/grid/GridPaintSupport.h"
#include "host/AnswerBus.h"
#include "host/WindowSubscriptions.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ToolTip.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "quote/tree/StuTreeQuotedata.h"
#include "host/EmbeddedView.h"
#include "platform/base/ClassRegistry.h"
#include "dialogs/accounts/AccountSkinFiles.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kMiniEdge = 3;
constexpr int kMiniCorner = 10;
constexpr int kMiniButton = 24;
constexpr int kMiniQuoteRight = 210;

CDlgMini* g_pDlgMini = nullptr;

// The instance the process made on demand (a caller may make its own instead).
std::unique_ptr<CDlgMini>& ownedMini()
{
    static std::unique_ptr<CDlgMini> dialog;
    return dialog;
}

plat::DialogTemplate miniTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDlgMini::kDialogId;
    tpl.caption = "迷你窗口";
    tpl.rect = {0, 0, 313, 182};
    tpl.style = plat::WS_POPUP;
    // The place of the mini view.
    tpl.add(plat::DlgItemKind::Static, CDlgMini::kIdcView, "", {0, 40, 313, 142});
    return tpl;
}

// The market classes whose first reference price is the strip's reference.
constexpr std::uint16_t kMiniFirstReferenceClasses[] = {
    0x5210, 0x5300, 0x5350, 0x5360, 0x5400, 0x5500, 0x5700, 0x5810, 0x5820, 0x5830, 0x5840,
    0x5850, 0x5900, 0x5D80, 0x5D90, 0x5DA0, 0x5DB0, 0x5DC0, 0x5DD0, 0x5DE0, 0x5E10, 0x5E20};

void MiniText(plat::Dc& dc, const char* fontName, plat::Color colour, const std::string& text, plat::Rect r,
              unsigned format)
{
    const plat::Font* font = gridpaint::NamedFont(fontName);
    plat::FontSelect select(dc, font);
    plat::TextColorSelect c(dc, colour);
    dc.drawText(text, r, format | plat::DT_SINGLELINE);
}

int MiniTextWidth(plat::Dc& dc, const char* fontName, const std::string& text)
{
    plat::FontSelect select(dc, gridpaint::NamedFont(fontName));
    return dc.getTextExtent(text).cx;
}

} // namespace

CDlgMini::CDlgMini(plat::Window* owner) : COstBaseDialog(miniTemplate(), owner), m_pOwner(owner)
{
    if (!g_pDlgMini) g_pDlgMini = this;
    // The one mini window hands every answer to its embedded page, which has no frame to hear.
    host::WindowSubscriptions().Hold(this, host::Answers().Subscribe(host::AnswerBand::MiniDialog, {}, [this](const host::Answer& answer) {
        if (GetInstance() == this && exists()) AcceptData(answer.record);
    }));
}

CDlgMini::~CDlgMini()
{
    host::WindowSubscriptions().Drop(this);
    if (GetMiniQuoteWindow() == this) SetMiniQuoteWindow(nullptr);
    m_pTip.reset();
    m_pView.reset();
    m_items.clear();
    if (g_pDlgMini == this) g_pDlgMini = nullptr;
}

CDlgMini* CDlgMini::GetInstance() { return g_pDlgMini; }

bool CDlgMini::Create(plat::Window* owner)
{
    if (exists()) return true;
    if (owner) m_pOwner = owner;
    if (!createModeless(owner)) return false;
    show(plat::SW_HIDE);
    return true;
}

void CDlgMini::AddItem(int id, const char* key)
{
    auto item = std::make_unique<ControlItem>();
    ::ControlItem read;
    int flag = 1;
    item->rect = ReadControlPos(kSection, key, read, flag, &item->tip);
    item->text = read.text;
    item->id = id;
    if (plat::Window* control = this->item(id)) {
        control->show(flag != 0 ? plat::SW_SHOW : plat::SW_HIDE);
        control->moveWindow(item->rect);
    }
    m_items.push_back(std::move(item));
}

bool CDlgMini::OnInitDialog()
{
    setText("迷你窗口");
    // A top-level window that is no tool window has its own task-bar button already.
    // Without its picture the window keeps its template: no items, no view.
    DrawWaitingSkinFiles();
    if (!LoadDibFile(m_bmpBack, GetSkinImagePath("Mini.bmp", kSkinnedWindowFace)) || m_bmpBack.isNull()) {
        m_bmpBack = plat::Bitmap();
        return false;
    }
    setMinTrackSize(kMinTrack.cx, kMinTrack.cy);
    setMaxTrackSize(kMaxTrack.cx, kMaxTrack.cy);
    const int cx = std::clamp(m_bmpBack.width(), kMinTrack.cx, kMaxTrack.cx);
    const int cy = std::clamp(m_bmpBack.height(), kMinTrack.cy, kMaxTrack.cy);
    const plat::Rect around = m_pOwner && m_pOwner->exists() ? m_pOwner->windowRect() : plat::workArea();
    moveWindow(around.left + (around.width() - cx) / 2, around.top + (around.height() - cy) / 2, cx, cy);
    AddItem(kIdBlank, "Blank");
    AddItem(kIdClose, "CLOSE");
    AddItem(kIdMini, "MINI");
    AddItem(kIdMax, "MAX");
    m_pTip = std::make_unique<plat::ToolTip>();
    if (m_pTip->create(this)) {
        m_pTip->addTool(*this, "打开主窗口");
        m_pTip->setDelayTime(200);
        m_pTip->setTipColors(0xFF0000, 0xFFFFFF);
        m_pTip->activate(true);
    } else {
        m_pTip.reset();
    }
    const plat::Rect client = clientRect();
    if (plat::Window* place = item(kIdcView))
        place->moveWindow(plat::Rect{1, kStripHeight, client.width() - 1, client.height() - 1});
    // The mini view is a page, made by its class name.
    m_pView = plat::ClassRegistry::create<EmbeddedView>("CViewCtrl");
    if (m_pView && !m_pView->CreateInDialog(kIdcView, this)) m_pView.reset();
    Layout(client.width(), client.height());
    SetMiniQuoteWindow(this);
    return true;
}

void CDlgMini::Layout(int w, int h)
{
    if (m_pView && m_pView->EmbeddedWindow()->exists())
        m_pView->EmbeddedWindow()->moveWindow(plat::Rect{1, kStripHeight, w - 1, h - 1});
    m_rcButtons = plat::Rect{w - 73, 1, w - 1, 25};
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        ControlItem& it = *m_items[i];
        const int n = int(i);
        it.rect = n == 0 ? plat::Rect{}
                         : plat::Rect{w - 1 - kMiniButton * n, 1, w - 1 - kMiniButton * n + kMiniButton, 25};
        if (plat::Window* control = item(it.id)) control->moveWindow(it.rect);
    }
    m_bStayShown = w != 0;
    invalidate(false);
}

void CDlgMini::onSize(std::uint32_t type, int cx, int cy)
{
    COstBaseDialog::onSize(type, cx, cy);
    if (type == plat::SIZE_MINIMIZED) return;
    if (!m_items.empty()) Layout(cx, cy);
}

void CDlgMini::ShowCentred()
{
    if (!exists()) return;
    const int cx = plat::getSystemMetrics(plat::SM_CXSCREEN);
    const int cy = plat::getSystemMetrics(plat::SM_CYSCREEN);
    const plat::Rect r = windowRect();
    const int left = (cx - r.width()) / 2;
    const int top = (cy - r.height()) / 2;
    moveWindow(plat::Rect{left, top, left + r.width(), top + r.height()});
    show(plat::SW_SHOW);
}

void CDlgMini::Hide()
{
    m_bStayShown = false;
    m_nHover = 0;
    show(plat::SW_HIDE);
}

void CDlgMini::OnOK() { Hide(); }
void CDlgMini::OnCancel() { Hide(); }

void CDlgMini::SetQuoteRecord(const QuoteFields& row)
{
    m_quote = row;
    m_bHasQuote = true;
    if (exists()) invalidateRect(plat::Rect{0, 0, kMiniQuoteRight, kStripHeight}, false);
}

void CDlgMini::ShowQuoteRecord(const StuTreeQuotedata& row)
{
    QuoteFields q;
    q.name = row.m_StockInfo.GetName();
    q.code = row.m_StockInfo.key.codeText();
    q.market = row.m_StockInfo.key.market;
    q.latest = row.NewPrice();
    q.firstReference = row.RefPrice1();
    q.secondReference = row.RefPrice2();
    q.prevClose = row.m_StockInfo.preClose;
    if (const StockUserInfo* table = FindStockByCodeInfo(&row.m_StockInfo.key, false)) q.tablePrevClose = table->preClose;
    q.decimals = row.m_nDecimals;
    q.divisor = row.m_nUnit;
    SetQuoteRecord(q);
}

void CDlgMini::RefreshView(int code, int arg)
{
    if (m_pView) m_pView->RefreshPage(code, arg);
    if (exists()) invalidateRect(plat::Rect{0, 0, clientRect().width(), kStripHeight}, false);
}

void CDlgMini::AcceptData(const CommEventRecord* record)
{
    if (record && m_pView && m_pView->EmbeddedWindow()->exists()) m_pView->OnAcceptData(0, record);
}

int CDlgMini::SizingHitTest(const plat::Rect& r, plat::Point p)
{
    if (p.x >= r.left && p.x < r.left + kMiniEdge) return plat::HTLEFT;
    if (p.x < r.right && p.x >= r.right - kMiniEdge) return plat::HTRIGHT;
    if (p.y >= r.top && p.y < r.top + kMiniEdge) return plat::HTTOP;
    if (p.y < r.bottom && p.y >= r.bottom - kMiniEdge) return plat::HTBOTTOM;
    const bool nearLeft = p.x < r.left + kMiniCorner, nearRight = p.x >= r.right - kMiniCorner;
    const bool nearTop = p.y < r.top + kMiniCorner, nearBottom = p.y >= r.bottom - kMiniCorner;
    if (nearTop && nearLeft) return plat::HTTOPLEFT;
    if (nearTop && nearRight) return plat::HTTOPRIGHT;
    if (nearBottom && nearLeft) return plat::HTBOTTOMLEFT;
    if (nearBottom && nearRight) return plat::HTBOTTOMRIGHT;
    return plat::HTCLIENT;
}

std::int32_t CDlgMini::ReferencePrice(const QuoteFields& row)
{
    const std::uint16_t marketClass = row.market & 0xFFF0;
    if (row.firstReference != 0 &&
        std::find(std::begin(kMiniFirstReferenceClasses), std::end(kMiniFirstReferenceClasses), marketClass) !=
            std::end(kMiniFirstReferenceClasses))
        return row.firstReference;
    if (row.secondReference != 0) return row.secondReference;
    if (row.tablePrevClose != 0) return row.tablePrevClose;
    return row.prevClose;
}

std::string CDlgMini::ChangeText(const QuoteFields& row)
{
    std::string text;
    FormatLongValue(row.latest - ReferencePrice(row), 0, row.divisor, row.decimals, text, 0);
    return text;
}

std::string CDlgMini::PercentText(const QuoteFields& row)
{
    // The formatter takes a previous close of 0 as 1: the percentage is then 100 x change.
    std::string text;
    FormatValue(100.0 * double(row.latest - ReferencePrice(row)), 0, row.prevClose, 2, text, 0);
    return text + "%";
}

void CDlgMini::onPaint(plat::Dc& target)
{
    const plat::Rect client = clientRect();
    CCustomsMemDC mem(target, client);
    plat::Dc& dc = mem.dc();
    dc.setBkMode(plat::TRANSPARENT);
    if (!m_bmpBack.isNull()) dc.drawBitmap(0, 0, m_bmpBack);
    plat::Bitmap strip;
    const char* stripName = m_nHover != 0 ? "Mini_ButtonAdv.bmp" : "Mini_Button.bmp";
    if (LoadDibFile(strip, GetSkinImagePath(stripName, kSkinnedWindowFace)) && !strip.isNull())
        dc.drawBitmap(m_rcButtons, strip, plat::Rect{0, 0, strip.width(), strip.height()});
    if (!m_bHasQuote) return;
    const QuoteFields& q = m_quote;
    MiniText(dc, "悬浮窗股票名", 0, q.name + "(" + q.code + ")", plat::Rect{10, client.top, client.width(), 30},
             plat::DT_LEFT | plat::DT_VCENTER);
    const plat::Color colour = q.latest > q.prevClose   ? gridpaint::NamedColour("上涨", plat::rgb(255, 0, 0))
                               : q.latest < q.prevClose ? gridpaint::NamedColour("下跌", plat::rgb(0, 128, 0))
                                                        : plat::Color(0);
    std::string price;
    // The sign position of a price is a blank, dropped.
    FormatLongValue(q.latest, 0, q.divisor, q.decimals, price, kFmtNoPlus);
    if (!price.empty()) price = price.substr(1);
    price += q.latest > q.prevClose ? "↑" : q.latest < q.prevClose ? "↓" : "";
    const int priceWidth = MiniTextWidth(dc, "悬浮窗最新价", price);
    MiniText(dc, "悬浮窗最新价", colour, price, plat::Rect{0, 35, client.width(), 65}, plat::DT_LEFT | plat::DT_BOTTOM);
    const std::string change = ChangeText(q);
    int x = priceWidth + 5;
    MiniText(dc, "悬浮窗其他按钮", colour, change, plat::Rect{x, 35, client.width(), 62}, plat::DT_LEFT | plat::DT_BOTTOM);
    x += MiniTextWidth(dc, "悬浮窗其他按钮", change) + 5;
    MiniText(dc, "悬浮窗其他按钮", colour, PercentText(q), plat::Rect{x, 35, client.width(), 62},
             plat::DT_LEFT | plat::DT_BOTTOM);
}

void CDlgMini::onMouseMove(std::uint32_t flags, plat::Point p)
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const ControlItem& it = *m_items[i];
        if (!it.rect.contains(p)) continue;
        if (m_nHover == int(i)) return;
        if (m_nHover > 0 && m_nHover < int(m_items.size())) invalidateRect(m_items[std::size_t(m_nHover)]->rect);
        m_nHover = int(i);
        invalidateRect(it.rect);
        // Only an item with a tip asks the main window to show one.
        if (!it.tip.empty()) {
            const plat::Rect screen = clientToScreen(it.rect);
            const std::int32_t rect[4] = {screen.left, screen.top, screen.right, screen.bottom};
            SendToMainWindow(std::intptr_t(id()), kTipRequest, it.tip, "", rect);
        }
        return;
    }
    if (m_nHover != 0) {
        if (m_nHover < int(m_items.size())) invalidateRect(m_items[std::size_t(m_nHover)]->rect);
        m_nHover = 0;
    }
    COstBaseDialog::onMouseMove(flags, p);
}

void CDlgMini::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    // The window has no border: its edges and corners size it.
    const plat::Point screenPt = clientToScreen(p);
    const int sizing = SizingHitTest(windowRect(), screenPt);
    if (sizing != plat::HTCLIENT) {
        OnNcLButtonDown(sizing, screenPt);
        return;
    }
    std::vector<int> hit;
    for (const auto& it : m_items)
        if (it->rect.contains(p)) hit.push_back(it->id);
    for (int itemId : hit) {
        if (itemId == kIdClose) {
            Hide();
        } else if (itemId == kIdMini) {
            m_nHover = 0;
            show(plat::SW_MINIMIZE);
        } else if (itemId == kIdMax && m_pOwner) {
            m_nHover = 0;
            plat::Window* main = m_pOwner->exists() ? m_pOwner->topLevel() : nullptr;
            if (main) main->show(main->isIconic() ? plat::SW_RESTORE : plat::SW_SHOWNOACTIVATE);
        }
    }
    if (p.y < kStripHeight)
        post(plat::WM_NCLBUTTONDOWN, plat::WParam(plat::HTCAPTION), plat::makeLParam(p.x, p.y));
    COstBaseDialog::onLButtonDown(flags, p);
}

void CDlgMini::OnNcLButtonDown(int hitTest, plat::Point screenPt)
{
    if (hitTest >= plat::HTLEFT && hitTest <= plat::HTBOTTOMRIGHT) {
        dragResize(hitTest, screenPt);
        return;
    }
    COstBaseDialog::OnNcLButtonDown(hitTest, screenPt);
}

bool CDlgMini::onSetCursor(plat::WindowId window, int hitTest, plat::MsgId mouseMsg)
{
    if (window != id()) return false;
    const int sizing = SizingHitTest(windowRect(), plat::getCursorPos());
    int cursor = 0;
    switch (sizing) {
    case plat::HTLEFT:
    case plat::HTRIGHT: cursor = plat::IDC_SIZEWE; break;
    case plat::HTTOP:
    case plat::HTBOTTOM: cursor = plat::IDC_SIZENS; break;
    case plat::HTTOPLEFT:
    case plat::HTBOTTOMRIGHT: cursor = plat::IDC_SIZENWSE; break;
    case plat::HTTOPRIGHT:
    case plat::HTBOTTOMLEFT: cursor = plat::IDC_SIZENESW; break;
    default: return false;
    }
    plat::setCursor(plat::Cursor::standard(cursor));
    return true;
}

bool CDlgMini::preTranslateMessage(plat::Msg& msg)
{
    // The tip over "MAX" hears the mouse moving over it.
    if (m_pTip && msg.message == plat::WM_MOUSEMOVE && msg.window == id() && m_items.size() > 3 &&
        m_items[3]->rect.contains(screenToClient(msg.pt)))
        m_pTip->relayEvent(msg);
    return COstBaseDialog::preTranslateMessage(msg);
}

CDlgMini* GetMiniDialog() { return CDlgMini::GetInstance(); }

CDlgMini* EnsureMiniDialog(plat::WindowId owner)
{
    if (CDlgMini* mini = CDlgMini::GetInstance(); mini && mini->exists()) return mini;
    plat::Window* ownerWindow = plat::Window::fromId(owner);
    auto made = std::make_unique<CDlgMini>(ownerWindow);
    if (!made->Create(ownerWindow)) return nullptr;
    ownedMini() = std::move(made);
    return ownedMini().get();
}

void DestroyMiniDialog() { ownedMini().reset(); }
