// The finance chart view: item tables, layout, scrolling, the 0x0802 request and answer, keys,
// tips, painting and export.
#include "view/views/KtGraphicFinanceView.h"

#include "chart/figures/KtGraphicFinanceFigure.h"
#include "chart/objects/KtRequest.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "controls/CustomsMemDC.h"
#include "controls/KtDataTip.h"
#include "controls/OstMessageBox.h"
#include "dialogs/datamaint/DataOutput.h"
#include "host/RequestChannel.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspaceViewKinds.h"
#include "host/KeyBindings.h"
#include "host/KeyInput.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Path.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"
#include "platform/ui/ScrollInfo.h"
#include "view/PageFrame.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kItemNames[kFinanceItemCount + 1] = {"", "应收款", "备用", "总股本", "国家股", "发起人法人股",
    "法人股", "B股", "H股", "流通A股", "职工股", "A2转配股", "总资产", "流动资产", "固定资产", "无形资产", "长期投资",
    "流动负债", "长期负债", "资本公积金", "每股公积金", "股东权益", "主营收入", "主营利润", "其他利润", "营业利润",
    "投资收益", "补贴收入", "营业外收支", "上年损益调整", "利润总额", "税后利润", "净利润", "未分配利润", "每股未分配",
    "每股收益", "每股净资产", "调整每股收益", "股东权益比", "资产收益率"};

// The unit of each item; the table's 40th entry is used by no item.
const FinanceUnitDescriptor* UnitTable()
{
    static const FinanceUnitDescriptor table[kFinanceItemCount + 2] = {{1, ""}, {1000, "千元"}, {1000000, "百万"},
        {10000, "万股"}, {10000, "万股"}, {10000, "万股"}, {10000, "万股"}, {10000, "万股"}, {10000, "万股"},
        {10000, "万股"}, {10000, "万股"}, {10000, "万股"}, {1000, "千元"}, {1000, "千元"}, {1000, "千元"},
        {1000, "千元"}, {1000, "千元"}, {1000, "千元"}, {1000, "千元"}, {1000, "千元"}, {1, "元"}, {1000, "千元"},
        {1000, "千元"}, {1000, "千元"}, {1000, "千元"}, {1000, "千元"}, {1000, "千元"}, {1000, "千元"},
        {1000, "千元"}, {1000, "千元"}, {1000, "千元"}, {1000, "千元"}, {1000, "千元"}, {1000, "千元"}, {1, "元"},
        {1, "元"}, {1, "元"}, {1, "元"}, {1, "％"}, {1, "％"}, {1000000, "百万"}};
    return table;
}

constexpr plat::Color kFigureColours[11] = {plat::rgb(0, 128, 0), plat::rgb(58, 110, 212), plat::rgb(192, 192, 0),
    plat::rgb(128, 0, 192), plat::rgb(0, 128, 128), plat::rgb(255, 0, 255), plat::rgb(128, 128, 0),
    plat::rgb(0, 128, 128), plat::rgb(255, 128, 64), plat::rgb(128, 9, 9), plat::rgb(0, 255, 255)};

constexpr const char* kTitleSample = "ABCDEFGH  01234567";
constexpr int kTitlePadding = 30;
constexpr int kAnswerComplete = 4;
constexpr int kAnswerCountAt = 16;
constexpr int kAnswerRecordsAt = 20;
constexpr std::uint32_t kLookupRepeat = 4096;
constexpr std::uint32_t kHelpModeBit = 0x10000000;
constexpr std::uint32_t kTipFlags = 0x20000;
constexpr std::uint32_t kHelpTipFlags = 0x1000000;
constexpr int kWheelStep = 120;
constexpr const char* kPrintFont = "打印标题文本";
constexpr const char* kTipTitle = "财务图示提示";

int YearOf(const FinanceRecordWords& r) { return r.empty() ? 0 : int(std::int32_t(r[0]) / 10000); }

int TextHeight(const plat::Font* font, const char* sample)
{
    plat::Dc dc;
    if (font) dc.selectFont(*font);
    return dc.getTextExtent(sample).cy;
}

const plat::Font* PrintFont()
{
    CPublicData* data = GetPublicData();
    FontProperty* entry = data ? data->FindFontEntry(kPrintFont) : nullptr;
    return entry ? entry->GetFont() : nullptr;
}

} // namespace

const char* FinanceItemNames(int item) { return item >= 1 && item <= kFinanceItemCount ? kItemNames[item] : ""; }

const FinanceUnitDescriptor* FinanceItemUnits(int item)
{
    return item >= 1 && item <= kFinanceItemCount ? &UnitTable()[item] : nullptr;
}

const std::array<int, kFinanceDisplayCount>& FinanceDisplayOrder()
{
    static const std::array<int, kFinanceDisplayCount> order = {
        1, 22, 30, 23, 31, 32, 12, 19, 20, 35, 36, 37, 21, 26, 38, 39, 16, 17, 18};
    return order;
}

void KeepLastOfYear(std::vector<FinanceRecordWords>* records)
{
    if (!records) return;
    std::vector<FinanceRecordWords> kept;
    std::size_t i = 0;
    while (i < records->size()) {
        const int year = YearOf((*records)[i]);
        std::size_t j = i + 1;
        while (j < records->size() && YearOf((*records)[j]) <= year) ++j;
        kept.push_back((*records)[j - 1]);
        i = j;
    }
    if (!kept.empty()) *records = std::move(kept);
}

std::vector<std::uint8_t> BuildFinanceRequest(const CodeInfo& code, std::uint8_t serial, std::uint32_t owner)
{
    plat::RecordWriter out(kFinanceRequestSize);
    out.u16(kFinanceRequestType);
    out.u8(serial);
    out.u8(0);
    out.u32(owner);
    std::uint8_t key[CodeInfo::kImageSize];
    code.toBytes(key);
    out.bytes(key, sizeof key);
    out.u16(1);
    out.u16(0);
    out.bytes(key, sizeof key);
    return out.take();
}

CKtGraphicFinanceView::CKtGraphicFinanceView()
    : m_pNameFont(CPublicData::MakeFont("FixedSys", 12, 0)), m_pCodeFont(CPublicData::MakeFont("Arial", 12, 0))
{
}

CKtGraphicFinanceView::~CKtGraphicFinanceView()
{
    ReleaseOwnerWord();
    DeleteFigures();
    m_records.clear();
    if (m_scrollBar.exists()) m_scrollBar.destroy();
    destroy();
}

int CKtGraphicFinanceView::GetTitleHeight()
{
    if (m_bSingle) return 0;
    const int h = std::max({TextHeight(m_pNameFont.get(), kTitleSample), TextHeight(m_pCodeFont.get(), kTitleSample),
        TextHeight(nullptr, kTitleSample)});
    return h + kTitlePadding;
}

void CKtGraphicFinanceView::DeleteFigures()
{
    for (auto& figure : m_figures) RemoveDrawObject(figure.get());
    m_figures.clear();
    std::fill(std::begin(m_nCounters), std::end(m_nCounters), 0);
}

CKtGraphicFinanceFigure* CKtGraphicFinanceView::CreateFigure()
{
    auto figure = std::make_unique<CKtGraphicFinanceFigure>();
    figure->SetOwnerWindow(this);
    figure->SetFigureView(this);
    m_figures.push_back(std::move(figure));
    return m_figures.back().get();
}

int CKtGraphicFinanceView::onCreate()
{
    if (CViewCutPage::onCreate() == -1) return -1;
    if (m_scrollBar.Create(plat::WS_CHILD | plat::WS_VISIBLE | plat::SBS_VERT, plat::Rect{}, this,
            kFinanceScrollBarId))
        m_scrollBar.SetNotifyWindow(id());
    const int cells = m_nRows * m_nColumns;
    if (cells == 0 || m_nItemCount == cells) return 0;
    const int screen = plat::getSystemMetrics(plat::SM_CYSCREEN);
    const int pages = (m_nItemCount + cells - 1) / cells;
    setScrollSizes(plat::MM_TEXT, plat::Size{0, screen * pages}, plat::Size{0, screen},
        plat::Size{0, screen * pages / (m_nItemCount - cells + 1)});
    m_bSizesSet = true;
    showScrollBar(plat::SB_VERT, false);
    UpdateOwnScrollBar();
    for (int i = 0; i < cells; ++i) CreateFigure();
    return 0;
}

void CKtGraphicFinanceView::onSize(std::uint32_t type, int cx, int cy)
{
    CViewCutPage::onSize(type, cx, cy);
    if (m_bSizesSet) {
        const int title = GetTitleHeight();
        const plat::Rect client = clientRect();
        if (client.height() >= title) {
            const int cells = std::max(1, m_nRows * m_nColumns);
            const int pages = (m_nItemCount + cells - 1) / cells;
            const int c = client.height() - title;
            setScrollSizes(plat::MM_TEXT, plat::Size{0, c * pages}, plat::Size{0, c},
                plat::Size{0, m_nRows > 0 ? c / m_nRows : 0});
            showScrollBar(plat::SB_VERT, false);
            UpdateOwnScrollBar();
            if (m_scrollBar.exists()) {
                m_scrollBar.moveWindow(plat::Rect{client.right - kFinanceScrollBarWidth, 0, client.right,
                    client.bottom});
                m_scrollBar.show(plat::SW_SHOW);
            }
        }
    }
    LayoutFigures(nullptr);
}

void CKtGraphicFinanceView::GetViewRect(plat::Rect* rc)
{
    if (!rc) return;
    *rc = exists() ? clientRect() : plat::Rect{};
    rc->right -= kFinanceScrollBarWidth;
}

int CKtGraphicFinanceView::LayoutFigures(const plat::Rect* given)
{
    plat::Rect area;
    if (given) {
        area = *given;
    } else {
        GetViewRect(&area);
        area.top += GetTitleHeight();
    }
    if (m_nRows == 0 || m_nColumns == 0 || !m_pStock) return 1;
    const int cellW = area.width() / m_nColumns;
    const int cellH = area.height() / m_nRows;
    static const FinanceUnitDescriptor kNoUnit{1, ""};
    const auto blank = [&](CKtGraphicFinanceFigure* figure, const plat::Rect& cell) {
        figure->SetRect(&cell, nullptr);
        figure->SetUnitInfo(&kNoUnit);
        figure->SetData(nullptr);
        figure->SetTitle("");
        figure->SetFigureView(nullptr);
    };
    int top = area.top;
    for (int row = 0; row < m_nRows; ++row) {
        const int bottom = top + cellH - 1;
        if (bottom < top) break;
        int x = 0;
        for (int column = 0; column < m_nColumns; ++column, x += cellW) {
            const int k = row * m_nColumns + column;
            if (k >= m_nVisibleCount || k >= int(m_figures.size())) return 1;
            CKtGraphicFinanceFigure* figure = m_figures[std::size_t(k)].get();
            const plat::Rect cell{x, top, x + cellW, bottom};
            figure->SetRect(&cell, this);
            figure->SetFigureView(this);
            figure->SetDisplayMode(1, false);
            const int position = m_nFirstItem + k;
            if (position >= m_nItemCount || position >= kFinanceDisplayCount) {
                blank(figure, cell);
                break;
            }
            const int item = FinanceDisplayOrder()[std::size_t(position)];
            if (item > kFinanceItemCount) break;
            if (item < 1) {
                if (exists()) invalidateRect(area, false);
                blank(figure, cell);
                return 1;
            }
            figure->SetFieldIndex(item - 1);
            figure->SetUnitInfo(FinanceItemUnits(item));
            figure->SetData(&m_records);
            figure->SetTitle(FinanceItemNames(item));
            figure->SetItemColours(-1, kFigureColours[position % 11], plat::Color(-1), plat::Color(-1), false);
            figure->InvalidateIn(this);
        }
        top = bottom;
    }
    return 1;
}

void CKtGraphicFinanceView::UpdateOwnScrollBar()
{
    if (!m_scrollBar.exists()) return;
    plat::ScrollInfo info;
    info.mask = plat::SIF_RANGE | plat::SIF_PAGE | plat::SIF_POS | plat::SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = m_nItemCount;
    info.nPage = 1;
    info.nPos = m_nFirstItem;
    m_scrollBar.SetScrollInfo(info, true);
}

void CKtGraphicFinanceView::ScrollItems(int code, int position)
{
    if (!m_bSizesSet) return;
    int first = m_nFirstItem;
    switch (code) {
    case plat::SB_LINEUP: first -= m_nColumns; break;
    case plat::SB_LINEDOWN: first += m_nColumns; break;
    case plat::SB_PAGEUP: first -= m_nVisibleCount; break;
    case plat::SB_PAGEDOWN: first += m_nVisibleCount; break;
    case plat::SB_THUMBPOSITION:
    case plat::SB_THUMBTRACK: first = position; break;
    case plat::SB_TOP: first = 0; break;
    case plat::SB_BOTTOM: first = m_nItemCount - 1; break;
    default: return;
    }
    if (first >= m_nItemCount) first = m_nItemCount - 1;
    if (first < 0) first = 0;
    m_nFirstItem = first;
    LayoutFigures(nullptr);
    if (exists()) {
        invalidateRect(m_rcTitle, false);
        invalidate(false);
    }
    UpdateOwnScrollBar();
}

void CKtGraphicFinanceView::FreeRecords()
{
    m_records.clear();
    m_nFirstItem = 0;
}

void CKtGraphicFinanceView::SetStock(const StockUserInfo* stock, int reset)
{
    if (!stock) return;
    SetCurrentStock(stock);
    if (reset == 1) m_bSingle = 0;
    if (!m_pStock) m_pStock = std::make_unique<StockUserInfo>();
    m_pStock->CopyFrom(stock);
    std::string title;
    const std::string name = m_pStock->GetName();
    const std::string code = m_pStock->key.codeText();
    if (!name.empty()) title = name;
    if (!code.empty()) title += (title.empty() ? "" : " ") + code;
    if (!title.empty()) title += " - ";
    title += m_bSingle ? "财务图示" : "多股财务图";
    m_strPageTitle = title;
    if (exists()) setText(title);
    UpdatePageTitle(0);
    RequestFinanceData();
    if (exists()) invalidate(false);
}

void CKtGraphicFinanceView::SetFinanceInstruments(std::vector<StockUserInfo*> stocks)
{
    if (!stocks.empty()) SetStock(stocks.front(), 1);
}

int CKtGraphicFinanceView::RequestFinanceData()
{
    FreeRecords();
    LayoutFigures(nullptr);
    UpdateOwnScrollBar();
    if (m_bSingle) return 0;
    if (!WorkspaceHasFrame()) return 0;
    CodeInfo code = m_pStock ? m_pStock->key
                             : CodeInfo(m_currentCode.market, std::string_view(m_currentCode.code, CodeInfo::kCodeLength));
    if (code.isEmpty()) return 0;
    m_nSerial = NextRequestSerial(1);
    m_lastRequest = BuildFinanceRequest(code, m_nSerial, GetOwnerWord());
    RequestPost(m_lastRequest.data(), int(m_lastRequest.size()), 1, 0);
    return 1;
}

std::uint8_t* CKtGraphicFinanceView::BuildRequest(StockUserInfo**, std::uint8_t, int* outLength, int, int,
    std::vector<std::uint8_t*>*, std::vector<std::uint16_t>*)
{
    if (outLength) *outLength = 0;
    return nullptr;
}

std::string CKtGraphicFinanceView::GetTitleText() { return m_bSingle ? std::string() : std::string("财务图示"); }

int CKtGraphicFinanceView::OnAcceptData(int code, const CommEventRecord* record) { return OnFinanceData(record); }

int CKtGraphicFinanceView::OnFinanceData(const CommEventRecord* record)
{
    if (!record || record->word4 != kAnswerComplete || !record->data || record->total < kAnswerRecordsAt) return 0;
    plat::RecordReader in(record->data, std::size_t(record->total));
    std::uint16_t type = 0;
    std::uint8_t serial = 0;
    in.u16(type);
    in.u8(serial);
    // Matched by the page's own request: others may draw serials before its answer comes.
    if (type != kFinanceRequestType || serial != m_nSerial) return 0;
    std::uint16_t count = 0;
    in.seek(kAnswerCountAt);
    in.u16(count);
    if (count == 0) return 0;
    FreeRecords();
    if (m_bSingle) return 0;
    // Only whole records inside what arrived are taken.
    const std::size_t whole = (std::size_t(record->total) - kAnswerRecordsAt) / kFinanceRecordSize;
    const std::size_t n = std::min<std::size_t>(count, whole);
    in.seek(kAnswerRecordsAt);
    for (std::size_t i = 0; i < n; ++i) {
        FinanceRecordWords words(kFinanceRecordSize / 4);
        for (std::uint32_t& w : words) in.u32(w);
        m_records.push_back(std::move(words));
    }
    KeepLastOfYear(&m_records);
    SendRecordsToFigures();
    onSize(0, 0, 0);
    if (exists()) invalidate(false);
    return 1;
}

void CKtGraphicFinanceView::SendRecordsToFigures()
{
    for (auto& figure : m_figures) figure->SetData(&m_records);
}

void CKtGraphicFinanceView::onPrepareDc(plat::Dc& dc, plat::PrintInfo* info)
{
    dc.setMapMode(plat::MM_TEXT);
    CViewCutPage::onPrepareDc(dc, info);
}

void CKtGraphicFinanceView::onInitialUpdate()
{
    plat::ScrollView::onInitialUpdate();
    if (m_pStock && GetMainFrame()) {
        const std::string code(m_currentCode.code, strnlen(m_currentCode.code, CodeInfo::kCodeLength));
        StockUserInfo* found = FindStockByCode(code, m_currentCode.market);
        if (!found) found = FindStockByCodeText(code, 0, kFindByCode, false);
        if (found && !(found->key == m_pStock->key)) SetStock(found, 1);
    }
    if (GetPageFrame() && m_pStock) RequestFinanceData();
}

void CKtGraphicFinanceView::PaintAll(plat::Dc* dc)
{
    if (!dc) return;
    const plat::Rect client = exists() ? clientRect() : plat::Rect{};
    const auto paint = [&](plat::Dc& target) {
        EraseRect(&target, client);
        DrawView(&target);
    };
    if (m_bMemDC) {
        CCustomsMemDC memory(*dc, client);
        paint(memory.dc());
    } else {
        paint(*dc);
    }
}

void CKtGraphicFinanceView::DrawView(plat::Dc* dc)
{
    DrawTitleBand(dc);
    for (auto& figure : m_figures) DrawFigure(dc, figure.get());
}

void CKtGraphicFinanceView::DrawTitleBand(plat::Dc* dc)
{
    if (!dc || !m_pStock) return;
    plat::Rect view;
    GetViewRect(&view);
    m_rcTitle = plat::Rect{view.left, 0, view.right, GetTitleHeight()};
    // The band colour's top byte marks it as no plain colour; its colour part fills.
    dc->fillSolidRect(m_rcTitle, m_crBand & 0x00FFFFFF);
    const int oldMode = dc->setBkMode(plat::TRANSPARENT);
    const plat::Color oldText = dc->textColor();
    const bool printing = dc->isPrinting();
    const int half = m_rcTitle.width() / 2;
    constexpr unsigned kLine = plat::DT_VCENTER | plat::DT_SINGLELINE;
    const std::string name = m_pStock->GetName();
    if (!name.empty()) {
        const plat::Font* font = printing && PrintFont() ? PrintFont() : m_pNameFont.get();
        plat::Font old;
        if (font) old = dc->selectFont(*font);
        dc->setTextColor(m_crName);
        plat::Rect r{m_rcTitle.left, m_rcTitle.top, m_rcTitle.left + half - 2, m_rcTitle.bottom};
        dc->drawText(name, r, plat::DT_RIGHT | kLine);
        if (font) dc->selectFont(old);
    }
    const std::string code = m_pStock->key.codeText();
    if (!code.empty()) {
        const plat::Font* font = printing && PrintFont() ? PrintFont() : m_pCodeFont.get();
        plat::Font old;
        if (font) old = dc->selectFont(*font);
        dc->setTextColor(m_crCode);
        const plat::Color oldBack = dc->setBkColor(m_crBand & 0x00FFFFFF);
        plat::Rect r{m_rcTitle.left + half + 2, m_rcTitle.top, m_rcTitle.right, m_rcTitle.bottom};
        dc->drawText(code, r, plat::DT_LEFT | kLine);
        dc->setBkColor(oldBack);
        if (font) dc->selectFont(old);
    }
    dc->setTextColor(oldText);
    dc->setBkMode(oldMode);
}

void CKtGraphicFinanceView::DrawFigure(plat::Dc* dc, CKtGraphicFinanceFigure* figure)
{
    if (!dc || !figure || !figure->IsVisible()) return;
    figure->SetDisplayMode(m_nDrawMode, false);
    figure->SetFigureView(this);
    figure->Draw(dc, nullptr);
}

CKtGraphicFinanceFigure* CKtGraphicFinanceView::FigureAtPoint(plat::Point point)
{
    for (int k = 0; k < int(m_figures.size()) && k < m_nVisibleCount; ++k) {
        CKtGraphicFinanceFigure* figure = m_figures[std::size_t(k)].get();
        if (m_nFirstItem + k >= m_nItemCount || !figure->IsVisible()) continue;
        plat::Rect r;
        figure->GetRect(&r);
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) return figure;
    }
    return nullptr;
}

void CKtGraphicFinanceView::onMouseMove(std::uint32_t flags, plat::Point p)
{
    CKtGraphicFinanceFigure* figure = FigureAtPoint(p);
    if (!figure) {
        CViewCutPage::onMouseMove(flags, p);
        return;
    }
    std::string text;
    figure->GetTipTextAt(text, p);
    const plat::Point screen = clientToScreen(p);
    ShowDataTipInfo(screen.x, screen.y, kTipTitle, text, 0, kTipFlags);
}

void CKtGraphicFinanceView::OnLButtonUp(std::uint32_t flags, int x, int y)
{
    CPublicData* data = GetPublicData();
    if (!data || !data->HasOptions(kHelpModeBit, 0) || m_figures.empty()) return;
    const std::string help = data->GetHelpText(m_figures.front()->GetHelpID());
    const plat::Point screen = clientToScreen(plat::Point{x, y});
    ShowDataTipInfo(screen.x, screen.y, help, std::string(), 0, kHelpTipFlags);
    data->ClearOptions(kHelpModeBit, 0);
}

bool CKtGraphicFinanceView::onMouseWheel(std::uint32_t flags, int delta, plat::Point screenPt)
{
    for (int step = delta; step >= kWheelStep; step -= kWheelStep) post(plat::WM_VSCROLL, plat::SB_PAGEUP, 0);
    for (int step = delta; step <= -kWheelStep; step += kWheelStep) post(plat::WM_VSCROLL, plat::SB_PAGEDOWN, 0);
    return RouteMouseWheel(flags, short(delta), screenPt);
}

void CKtGraphicFinanceView::OnContextMenu(plat::Window*, plat::Point screenPt) { (void)screenToClient(screenPt); }

plat::LParam CKtGraphicFinanceView::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::WM_VSCROLL) {
        ScrollItems(int(w & 0xFFFF), int(std::int16_t(w >> 16)));
        return 0;
    }
    return CViewCutPage::onMessage(msg, w, l);
}

int CKtGraphicFinanceView::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    if (repeat == kLookupRepeat && flags == 0) {
        PageFrame* frame = GetPageFrame();
        if (!frame || !frame->GetActivePage() || !frame->GetActivePage()->GetCurrentCode()) return 0;
        const std::string typed = GetKeyInputBuffer();
        if (TypedInputIsLookedUp(KeyContext::Finance, typed.size(), key)) {
            StockUserInfo* stock = FindStockByCodeTextAny(typed, kFindByCode | kFindNoDefault);
            if (!stock) stock = FindStockByCodeTextAny(typed, kFindByPinyin | kFindNoDefault);
            if (!stock) stock = FindStockByCodeTextAny(typed, kFindByName | kFindNoDefault);
            // Setting the stock asks for its records.
            if (stock) SetStock(stock, 1);
            return 0;
        }
        const int t = std::atoi(typed.c_str());
        // A two-digit number (a longer one with F10, but never 4) may press its function key.
        const bool number = typed.size() == 2 || (typed.size() > 2 && t != 4);
        if (number && TypedNumberCommandFor(KeyContext::Finance, t) == KeyCommand::PressKey)
            key = FunctionKeyOfNumber(t);
        else
            return CViewCutPage::OnKeyDown(key, repeat, flags);
    }
    switch (KeyCommandFor(KeyContext::Finance, key)) {
    case KeyCommand::PagePrev: ScrollItems(plat::SB_PAGEUP, 0); return 1;
    case KeyCommand::PageNext: ScrollItems(plat::SB_PAGEDOWN, 0); return 1;
    case KeyCommand::Last: ScrollItems(plat::SB_BOTTOM, 0); return 1;
    case KeyCommand::First: ScrollItems(plat::SB_TOP, 0); return 1;
    case KeyCommand::LinePrev: ScrollItems(plat::SB_LINEUP, 0); return 1;
    case KeyCommand::LineNext: ScrollItems(plat::SB_LINEDOWN, 0); return 1;
    case KeyCommand::ToChartPage: {
        PageFrame* frame = GetWorkspaceViewKinds().OpenViewKindFrame(-1);
        CViewCutPage* page = frame ? frame->GetActivePage() : nullptr;
        if (page && m_pStock) {
            page->ShowStock(m_pStock.get(), 1, 0, 0);
            page->send(plat::WM_KEYDOWN, key, 0);
        }
        return 1;
    }
    default:
        return CViewCutPage::OnKeyDown(key, repeat, flags);
    }
}

void CKtGraphicFinanceView::OnExportData()
{
    CDataOutput dialog(this, CDataOutput::kBitmap);
    if (dialog.DoModal() != plat::IDOK || dialog.m_strFileName.empty()) return;
    const std::string& path = dialog.m_strFileName;
    if (!ConfirmOutputFile(this, path)) return;
    if (!ExportToFile(path, 2)) ReportOutputFailure(this, path);
}
