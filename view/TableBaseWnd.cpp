// The quote-table host window's bars: made with the table skin and kept at the window's edges.
#include "view/TableBaseWnd.h"

#include "common/FileUtils.h"
#include "common/RunLog.h"
#include "common/settings/PublicData.h"
#include "dialogs/blocks/NalTabManageSet.h"
#include "view/PageFrame.h"
#include "host/CommandIds.h"
#include "host/pagefile/PageFile.h"
#include "info/web/KtHtmlView.h"
#include "platform/base/Archive.h"
#include "platform/base/Profile.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/TabCtrl.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Input.h"
#include "quote/KtGridTable.h"
#include "quote/reports/GridReportAnalysisBase.h"
#include "view/ViewCutPage.h"

#include <algorithm>

CTableBaseWnd::~CTableBaseWnd() { destroy(); }

int CTableBaseWnd::onCreate()
{
    const plat::Rect none{0, 0, 0, 0};
    if (!m_wndVScroll.Create(plat::WS_VISIBLE | plat::SBS_VERT, none, this, kVertBarId)) return -1;
    if (!m_wndHScroll.Create(plat::WS_VISIBLE | plat::SBS_HORZ, none, this, kHorzBarId)) return -1;
    m_wndVScroll.SetSkinBitmap(CSkinScrollBar::TableSkin());
    m_wndHScroll.SetSkinBitmap(CSkinScrollBar::TableSkin());
    RecalcLayout();
    return 0;
}

void CTableBaseWnd::onSize(std::uint32_t type, int cx, int cy)
{
    // A host made by Create lays out strip, grid and bars; a bare one keeps its bars at the edges.
    if (m_wndTab.exists()) LayoutHost();
    else RecalcLayout();
}

CMyScrollBar* CTableBaseWnd::GetScrollBar(int direction, plat::Window* grid)
{
    CMyScrollBar* bar = direction == plat::SB_VERT ? &m_wndVScroll : direction == plat::SB_HORZ ? &m_wndHScroll : nullptr;
    if (!bar || !bar->exists()) return nullptr;
    bar->SetGridWnd(grid);
    return bar;
}

plat::Rect CTableBaseWnd::GetGridArea() const
{
    plat::Rect r = clientRect();
    r.right -= m_wndVScroll.m_nCellWidth;
    r.bottom -= m_wndHScroll.m_nCellWidth;
    return r;
}

void CTableBaseWnd::RecalcLayout()
{
    // The grid asks again when its ranges change (a column widened): a host made by Create
    // places its bars beside the tab row.
    if (m_wndTab.exists()) {
        LayoutHost();
        return;
    }
    if (!m_wndVScroll.exists() || !m_wndHScroll.exists()) return;
    const plat::Rect area = GetGridArea();
    m_wndVScroll.moveWindow({area.right, 0, area.right + m_wndVScroll.m_nCellWidth, area.bottom});
    m_wndHScroll.moveWindow({0, area.bottom, area.right, area.bottom + m_wndHScroll.m_nCellWidth});
}

// ===== the grid the window shows: its export and the layout with a rectangle =====
void CTableBaseWnd::SetGrid(CKtGridTable* grid)
{
    if (CKtGridTable* former = GetGrid(); former && former != grid) former->HearAnswersOf(0);
    m_pGrid = grid;
    m_gridWnd = grid ? static_cast<plat::Window*>(grid)->id() : 0;
    if (grid) grid->HearAnswersOf(m_answersFrom);
}

plat::WindowId CTableBaseWnd::AnswersFrom() const
{
    const CKtGridTable* grid = GetGrid();
    return grid ? grid->AnswersFrom() : 0;
}

void CTableBaseWnd::HearAnswersOf(plat::WindowId frame)
{
    m_answersFrom = frame;
    if (CKtGridTable* grid = GetGrid()) grid->HearAnswersOf(frame);
}

CKtGridTable* CTableBaseWnd::GetGrid() const
{
    // A grid whose window has gone is not called.
    return m_gridWnd && plat::Window::fromId(m_gridWnd) ? m_pGrid : nullptr;
}

bool CTableBaseWnd::GiveKeyToGrid(std::uint32_t key, plat::LParam lParam)
{
    CKtGridTable* grid = GetGrid();
    if (!grid) return false;
    grid->setFocus();
    grid->send(plat::WM_KEYDOWN, key, lParam);
    return true;
}

void CTableBaseWnd::LocateInGrid(StockUserInfo* stock)
{
    if (CKtGridTable* grid = GetGrid()) grid->pageTable.Locate(stock);
}

void CTableBaseWnd::SetGridStocks(const std::vector<StockUserInfo*>& list)
{
    if (CKtGridTable* grid = GetGrid()) grid->SetStocksFromArray(list, int(list.size()));
}

bool CTableBaseWnd::ExportGrid()
{
    CKtGridTable* grid = GetGrid();
    return grid && grid->ExportText();
}

void CTableBaseWnd::RecalcLayout(const plat::Rect&)
{
    ++m_nLayouts;
    if (m_wndTab.exists()) {
        LayoutHost();
        return;
    }
    RecalcLayout();
    if (CKtGridTable* grid = GetGrid()) grid->moveWindow(GetGridArea());
}

// --- the page's request arguments ---

std::uint8_t* CTableBaseWnd::BuildRequest(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
    int reserved, std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths)
{
    if (outLength) *outLength = 0;
    CKtGridTable* grid = GetGrid();
    if (!grid) return nullptr;
    // The previous companions stay valid until the caller has copied them: drop them only now.
    m_sideRequests.clear();
    std::vector<std::uint16_t> sideLengths;
    const bool keep = buffers && lengths;
    std::uint16_t length = 0;
    m_pLastRequest = grid->BuildRequest(&length, serial, type, nullptr, keep ? &m_sideRequests : nullptr,
                                        keep ? &sideLengths : nullptr);
    for (std::size_t i = 0; keep && i < m_sideRequests.size() && i < sideLengths.size(); ++i) {
        if (m_sideRequests[i].empty() || sideLengths[i] == 0) continue;
        buffers->push_back(m_sideRequests[i].data());
        lengths->push_back(std::uint16_t(std::min<std::size_t>(sideLengths[i], m_sideRequests[i].size())));
    }
    if (!m_pLastRequest || length == 0) return nullptr;
    if (outLength) *outLength = length;
    return m_pLastRequest.get();
}

StockUserInfo* CTableBaseWnd::GetCurrentStock()
{
    CKtGridTable* grid = GetGrid();
    return grid ? grid->GetFocusRowData() : nullptr;
}

int CTableBaseWnd::OnCommData(int code, const CommEventRecord* record)
{
    CKtGridTable* grid = GetGrid();
    return grid ? int(grid->OnCommData2(plat::WParam(code), record)) : 0;
}

int CTableBaseWnd::FillPriceRow(double value)
{
    CKtGridTable* grid = GetGrid();
    return grid ? grid->FillPriceRow(value) : 0;
}

plat::Window* CTableBaseWnd::SetOwnerView(plat::Window* page)
{
    plat::Window* previous = parent();
    m_ownerView = page ? page->id() : 0;
    if (CKtGridTable* grid = GetGrid()) grid->ancestors.SetOwner(dynamic_cast<CViewCutPage*>(page));
    if (page && page != previous && page->exists() && exists()) setParent(*page);
    return previous;
}

// The exchange-rate rescaling of the grid's shown prices.
void CTableBaseWnd::RescalePriceCells(double ratio)
{
    if (CKtGridTable* grid = GetGrid()) grid->RescalePriceCells(ratio);
}

// ===== the host of a page: strip, owned grid, layout, prompt, zoom and records =====

namespace {

constexpr const char* kHostTabSection = "Tab设置";
constexpr const char* kBarWidthKey = "报价表横向滚动条宽度";
// Without a configured width the bar still shows while the columns are wider than the table
// (the right columns were out of reach), taking at most a third of the tab row.
constexpr int kDefaultBarWidth = 200;
constexpr const char* kShowMarketSetKey = "报价里是否显示设置市场";
constexpr const char* kHostZoomButtonSpec = "放大.bmp,0,15,,,放大/缩小本视图";
constexpr std::uint32_t kStripWindowStyle = 0x56000000;
constexpr std::uint32_t kTabTopStyle = 0x28000;
constexpr std::uint32_t kMarketSetButton = 0x20000000;
constexpr int kUserTabStyle = 0x1000000;
constexpr int kZoomSize = 16;
constexpr const char* kZoomTipText = "放大/缩小本视图";
constexpr int kPromptOffset = 18;
constexpr int kVertBarWidth = 16;
constexpr std::size_t kTabTextLimit = 128;
constexpr const char* kTabFontEntry = "报价页面Tab标签文本";

} // namespace

CTableBaseWnd::CTableBaseWnd()
{
    // A width of 0 written in the file hides the bar; no entry gives the default.
    const int configured = plat::profile::readInt(kHostTabSection, kBarWidthKey, -1, GetAdvanceFilePath());
    m_bDefaultBarWidth = configured < 0;
    m_nBarWidth = m_bDefaultBarWidth ? kDefaultBarWidth : configured;
}

bool CTableBaseWnd::Create(const formula::FormulaParamInfo& record, const plat::Rect& rect, plat::Window* parent,
                           std::uint32_t id)
{
    if (!parent || !parent->exists()) return false;
    if (!createChild(*parent, rect, id, plat::WS_CHILD | plat::WS_VISIBLE)) return false;
    m_ShownRequest = record;
    m_wndTab.SetSkinName(std::string());
    TabSkin skin;
    skin.Load(std::string());
    if (skin.topPlacement != 0) {
        m_wndTab.AddStyle(kTabTopStyle);
    } else {
        m_wndTab.AddStyle(kTabStyleSystemColours);
        if (plat::profile::readInt(kHostTabSection, kShowMarketSetKey, 0, GetAdvanceFilePath()) != 0)
            m_wndTab.AddStyle(kMarketSetButton);
    }
    m_wndTab.Create(this, kStripWindowStyle, std::uint32_t(-1));
    if (CPublicData* data = GetPublicData()) m_wndTab.SetFontHolder(data->FindFontEntry(kTabFontEntry));
    m_wndTab.BuildMarketTabs(std::uint32_t(m_nMarketTabSet));
    // The page's own tab set, else the default one.
    CViewCutPage* page = GetOwnerPage();
    PageTabSettings* settings = page ? page->ContainerRecord().Settings() : nullptr;
    const std::vector<std::string> lines = settings ? settings->lines : std::vector<std::string>{};
    LoadTabs(&m_ShownRequest, 0, std::string(), &lines, settings);
    if (GetOwnerPage() && m_zoomButton.GetBitmapButtonsWidth() == 0) m_zoomButton.AddBitmapButton(kHostZoomButtonSpec);
    LayoutHost();
    return true;
}

void CTableBaseWnd::AdoptGrid(std::unique_ptr<CKtGridTable> grid)
{
    CKtGridTable* raw = grid.get();
    m_ownedGrid = std::move(grid);
    SetGrid(raw);
}

bool CTableBaseWnd::HasGrid(plat::Window* window) const
{
    if (window) return window->exists();
    return GetGrid() != nullptr;
}

CViewCutPage* CTableBaseWnd::GetOwnerPage() const { return dynamic_cast<CViewCutPage*>(parent()); }

bool CTableBaseWnd::HasUserTabs()
{
    CViewCutPage* page = GetOwnerPage();
    return page && page->TestStateEx(kUserTabStyle) != 0;
}

int CTableBaseWnd::GetHScrollWidth()
{
    if (HasUserTabs() || !m_wndHScroll.exists() || !(m_wndHScroll.style() & plat::WS_VISIBLE)) return 0;
    return m_bDefaultBarWidth ? std::min(m_nBarWidth, std::max(0, clientRect().width() / 3)) : m_nBarWidth;
}

bool CTableBaseWnd::CanShowZoom()
{
    CKtGridTable* grid = GetGrid();
    CViewCutPage* page = GetOwnerPage();
    if (!grid || !page || !page->IsZoomable()) return false;
    return clientRect().height() < grid->sizes.GetVirtualHeight();
}

plat::Rect CTableBaseWnd::ZoomRect() const
{
    const plat::Rect c = clientRect();
    return plat::Rect{c.right - kZoomSize, c.top, c.right, kZoomSize};
}

void CTableBaseWnd::LayoutHost()
{
    if (!exists()) return;
    plat::Rect c = clientRect();
    // A report beside its web page: the grid takes the left half.
    if (UseHtmlReport()) {
        const int w = c.width();
        const int right = c.right;
        c.right = c.left + w / 2;
        if (m_pHtmlView && m_pHtmlView->exists()) m_pHtmlView->moveWindow(plat::Rect{c.right, c.top, right, c.bottom});
    }
    // The tab row.
    plat::Rect t;
    if (m_bShowTabs && m_wndTab.exists()) {
        if (m_wndTab.GetItemCount() > 0 || m_wndTab.GetFixedItemCount() > 0) {
            m_wndTab.GetIdealRect(&t);
        } else if (HasUserTabs()) {
            // A page with user tabs keeps the row even before its first tab.
            const plat::Size ideal = m_wndTab.GetIdealSize();
            t = plat::Rect{0, 0, ideal.cx, ideal.cy + ideal.cy / 5};
        }
    }
    const int h = t.height();
    const bool tabsOnTop = m_wndTab.GetSkin().topPlacement != 0;
    plat::Rect strip;
    CKtGridTable* grid = GetGrid();
    if (!grid) {
        strip = plat::Rect{c.left, c.bottom - h, c.right, c.bottom};
        if (tabsOnTop) strip = plat::Rect{c.left, 0, c.right, h};
    } else {
        plat::Rect g = c;
        g.bottom -= h;
        plat::Rect gridRect;
        grid->GetGridRect(&gridRect);
        const int vw = gridRect.height() > grid->sizes.GetVirtualHeight() ? 0 : kVertBarWidth;
        const int hw = gridRect.width() > grid->sizes.GetVirtualWidth() ? 0 : GetHScrollWidth();
        if (m_wndVScroll.exists() && (m_wndVScroll.style() & plat::WS_VISIBLE)) g.right -= vw;
        // In web mode the view takes the grid's place, the bar's width included.
        const auto showWeb = [&](const plat::Rect& area) {
            if (!m_bHtmlMode || !m_pHtmlView || !m_pHtmlView->exists()) return;
            m_pHtmlView->moveWindow(plat::Rect{area.left, area.top, area.right + vw, area.bottom});
            if (grid->style() & plat::WS_VISIBLE) grid->show(plat::SW_HIDE);
        };
        if (tabsOnTop) {
            g.top += h;
            g.bottom += h;
            grid->moveWindow(g);
            showWeb(g);
            if (m_wndHScroll.exists()) m_wndHScroll.moveWindow(plat::Rect{c.right, 0, c.right, h});
            if (m_wndVScroll.exists()) m_wndVScroll.moveWindow(plat::Rect{g.right, h, g.right + vw, h + g.height()});
            strip = plat::Rect{c.left, 0, c.right, h};
        } else {
            grid->moveWindow(g);
            showWeb(g);
            if (m_wndHScroll.exists()) m_wndHScroll.moveWindow(plat::Rect{c.right - hw, g.bottom, c.right, g.bottom + h});
            const int top = CanShowZoom() ? kZoomSize : 0;
            if (m_wndVScroll.exists())
                m_wndVScroll.moveWindow(plat::Rect{g.right, top, g.right + kVertBarWidth, g.bottom});
            strip = c;
            strip.top = g.bottom;
        }
        strip.right -= hw;
    }
    m_rcTab = strip;
    if (m_wndTab.exists()) m_wndTab.moveWindow(strip);
    if (CViewCutPage* page = GetOwnerPage())
        if (plat::Window* title = page->GetPageData(); title && title->exists()) title->invalidate();
    invalidate();
}

void CTableBaseWnd::onPaint(plat::Dc& dc)
{
    if (CanShowZoom()) {
        const plat::Rect zoom = ZoomRect();
        m_zoomButton.DrawBitmapButtons(dc, zoom);
    }
    if (GetGrid()) return;
    const plat::Rect client = clientRect();
    CPublicData* data = GetPublicData();
    const ColorProperty* back = data ? data->FindColorEntry("背景") : nullptr;
    dc.fillSolidRect(client, back ? back->crColor : plat::rgb(0, 0, 0));
    dc.setBkMode(plat::TRANSPARENT);
    dc.setTextColor(plat::rgb(255, 0, 0));
    plat::Rect text = client;
    text.top += kPromptOffset;
    dc.drawText(kTableEmptyPrompt, text, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
}

void CTableBaseWnd::onLButtonDown(std::uint32_t, plat::Point p)
{
    CKtGridTable* grid = GetGrid();
    if (!grid) {
        EditTabLines();
        return;
    }
    if (CanShowZoom() && ZoomRect().contains(p)) {
        grid->ForwardToParentPage(grid->GetOwnerView());
        CViewCutPage* page = GetOwnerPage();
        PageFrame* frame = page ? page->GetPageFrame() : nullptr;
        if (!frame) frame = CurrentPageFrame();
        if (frame) frame->AsWindow()->send(plat::WM_COMMAND, kCmdZoomUnit, 0);
    }
    defaultProc();
}

void CTableBaseWnd::onLButtonUp(std::uint32_t, plat::Point p)
{
    if (CKtGridTable* grid = GetGrid()) grid->send(plat::WM_LBUTTONUP, 1, plat::makeLParam(p.x, p.y));
    defaultProc();
}

void CTableBaseWnd::onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags)
{
    if (CKtGridTable* grid = GetGrid())
        grid->send(plat::WM_KEYDOWN, vk, plat::LParam((flags << 16) | (repeat & 0xFFFF)));
}

void CTableBaseWnd::onDestroy()
{
    ClearTabs(true);
    if (m_ownedHtmlView && m_ownedHtmlView->exists()) m_ownedHtmlView->destroy();
    m_ownedHtmlView.reset();
    m_pHtmlView = nullptr;
}

void CTableBaseWnd::ClearTabs(bool destroyGrid)
{
    m_tabData.clear();
    m_categoryMap.clear();
    if (m_wndTab.exists()) {
        m_wndTab.DeleteAllItems();
        m_wndTab.DeleteFixedItems();
    }
    if (destroyGrid) DropGrid();
    ClearTabLines();
}

void CTableBaseWnd::DropGrid()
{
    if (!m_ownedGrid) return;
    CKtGridTable* old = m_ownedGrid.get();
    SetGrid(nullptr);
    // No node keeps a grid that is gone.
    m_looseTab.grid = m_looseTab.grid == old ? nullptr : m_looseTab.grid;
    for (auto& node : m_tabData)
        if (node->grid == old) node->grid = nullptr;
    // A report that computes still receives results: it goes only once its run ends.
    if (auto* report = dynamic_cast<CGridReportAnalysisBase*>(old)) {
        m_ownedGrid.release();
        CGridReportAnalysisBase::HandOver(std::unique_ptr<CGridReportAnalysisBase>(report));
        return;
    }
    if (m_ownedGrid->exists()) m_ownedGrid->destroy();
    m_ownedGrid.reset();
}

void CTableBaseWnd::ClearTabLines() { m_tabLines.clear(); }

COstCoolTab::TabItemData* CTableBaseWnd::GetCurrentTabData()
{
    COstCoolTab::OstTCItem* item = m_wndTab.GetCurItemPtr();
    return item ? reinterpret_cast<COstCoolTab::TabItemData*>(item->data) : nullptr;
}

bool CTableBaseWnd::GetTabItem(COstCoolTab::ItemInfo* info, int index)
{
    if (!info) return false;
    if (index == -1) index = m_wndTab.GetCurSel();
    if (index < 0 || index >= m_wndTab.GetItemCount()) return false;
    return m_wndTab.GetItem(index, info);
}

bool CTableBaseWnd::Serialize(plat::Archive& ar, int version)
{
    if (version < kPageVersionTable) return true;
    if (ar.isStoring()) {
        CKtGridTable* grid = GetGrid();
        ar.writeU8(grid ? 1 : 0);
        if (grid) grid->Serialize(ar);
        return ar.ok();
    }
    std::uint8_t present = 0;
    if (!ar.readU8(present)) return false;
    if (!present) return true;
    if (CKtGridTable* grid = GetGrid()) {
        grid->Serialize(ar);
        return ar.ok();
    }
    // Read into a scratch grid so that what follows stays in step.
    CKtGridTable scratch;
    scratch.Serialize(ar);
    return ar.ok();
}

bool CTableBaseWnd::SerializeTabs(plat::Archive& ar)
{
    if (ar.isStoring()) {
        const int count = m_wndTab.GetItemCount();
        ar.writeI32(count);
        for (int i = 0; i < count; ++i) {
            char text[kTabTextLimit + 1] = {};
            COstCoolTab::ItemInfo info;
            info.mask = plat::TCIF_TEXT | plat::TCIF_PARAM;
            info.pszText = text;
            info.cchTextMax = int(sizeof text);
            m_wndTab.GetItem(i, &info);
            ar.writeString(text);
            auto* node = reinterpret_cast<COstCoolTab::TabItemData*>(info.lParam);
            formula::FormulaParamInfo record = node ? node->request : formula::FormulaParamInfo{};
            CKtView::SerializeCodeRecord(ar, record);
        }
        return ar.ok();
    }
    std::int32_t count = 0;
    if (!ar.readI32(count) || count < 0) return false;
    for (std::int32_t i = 0; i < count; ++i) {
        std::string text;
        if (!ar.readString(text)) return false;
        COstCoolTab::ItemInfo info;
        info.mask = plat::TCIF_TEXT;
        info.pszText = text.data();
        m_wndTab.SetItem(i, info);
        formula::FormulaParamInfo record;
        if (!CKtView::SerializeCodeRecord(ar, record)) return false;
        COstCoolTab::OstTCItem* item = m_wndTab.GetItemPtr(i);
        auto* node = item ? reinterpret_cast<COstCoolTab::TabItemData*>(item->data) : nullptr;
        if (!node) continue;
        node->request = record;
        if (node->grid && node->grid == GetGrid()) node->grid->SetRequestInfo(&record);
    }
    return true;
}

void CTableBaseWnd::EditTabLines()
{
    CNalTabManageSet dialog;
    dialog.m_tabLines = m_tabLines;
    dialog.m_nMode = CNalTabManageSet::kModeCallerList;
    if (dialog.DoModal() != plat::IDOK) return;
    CViewCutPage* page = GetOwnerPage();
    if (!page) return;
    formula::FormulaParamInfo record = *page->GetCurrentCode();
    LoadTabs(&record, 2, std::string(), &dialog.m_tabLines, page->ContainerRecord().EnsureSettings());
    RecalcLayout(plat::Rect{});
}

void CTableBaseWnd::onMouseMove(std::uint32_t, plat::Point p)
{
    const bool over = CanShowZoom() && ZoomRect().contains(p);
    if (over) {
        if (!m_zoomTip) {
            m_zoomTip = std::make_unique<plat::ToolTip>();
            if (!m_zoomTip->create(this)) m_zoomTip.reset();
        }
        const ObjectBitButtom* button = m_zoomButton.GetButton(0);
        if (m_zoomTip) {
            if (m_zoomTip->toolCount() == 0)
                m_zoomTip->addTool(*this, button ? button->tip : std::string(kZoomTipText), ZoomRect());
            else m_zoomTip->setToolRect(*this, 0, ZoomRect());
        }
        m_bZoomTip = true;
        return;  // the tip keeps the move
    }
    m_bZoomTip = false;
    defaultProc();
}

void CTableBaseWnd::onMouseLeave()
{
    if (!CanShowZoom()) return;
    m_bZoomTip = false;
    invalidate();
}
