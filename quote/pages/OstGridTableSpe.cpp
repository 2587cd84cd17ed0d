#include "host/PageAccess.h"
#include "quote/pages/OstGridTableSpe.h"

#include "common/BitmapExport.h"
#include "common/ValueFormat.h"
#include "common/instruments/MarketCategoryMenu.h"
#include "controls/OstMenu.h"
#include "controls/PopupMenu.h"
#include "controls/SkinBitmaps.h"
#include "controls/grid/ColumnDictionary.h"
#include "controls/grid/GridPaintSupport.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "host/CommandIds.h"
#include "formula/data/FormulaParamInfo.h"
#include "host/PaneHost.h"
#include "host/WorkspaceActivation.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspacePopups.h"
#include "host/WorkspaceViewKinds.h"
#include "platform/controls/Resources.h"
#include "platform/frame/MdiChild.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Image.h"
#include "platform/ui/Input.h"
#include "data/comm/QuoteListRequest.h"
#include "quote/GridHost.h"
#include "controls/grid/TableColume.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kQuoteFieldsGroup = "股票行情字段";

constexpr std::uint32_t kRankKeyDown = 40;
constexpr std::uint32_t kRankKeyUp = 38;
// A row counts as shown while at most this many pixels of it are cut off.
constexpr int kVisibleRowTolerance = 4;
// Text formats of the title bar: left, centred and right single lines without prefixes, and
// the measuring forms.
constexpr unsigned kTitleLeft = 0x824;
constexpr unsigned kTitleMeasureLeft = 0xC24;
constexpr unsigned kTitleCentre = 0x825;
constexpr unsigned kTitleRight = 0x826;
constexpr unsigned kTitleMeasureRight = 0xC26;
constexpr std::uint32_t kValueMaskPlain = 0x20875;
constexpr std::uint32_t kValueMaskAmount = 0x20175;

std::uint16_t RankU16(const std::uint8_t* p) { return GetAnswerU16(p); }
std::int16_t RankI16(const std::uint8_t* p) { return static_cast<std::int16_t>(GetAnswerU16(p)); }

plat::Color InverseColour(plat::Color c) { return c ^ 0xFFFFFFu; }

// The instrument of an item, or null for an empty slot or an unknown code.
StockUserInfo* RankItemStock(const std::uint8_t* item)
{
    const CodeInfo key = CodeInfo::fromBytes(item);
    if (key.market == 0) return nullptr;
    return FindStockByCodeInfo(&key, false);
}

// Writes the price and value cells of one filled row.
void FillRankRow(COstGridTableSpe* grid, int row, StockUserInfo* stock, const std::uint8_t* item, int index,
                 std::uint16_t valueExtra)
{
    for (int col = 0; col < grid->GetColumnCount(); ++col) {
        CGridCell* cell = grid->GetCell(row, col);
        if (!cell) continue;
        grid->FillCell(row, col, cell, stock, -1, kFillQuiet, nullptr, nullptr);
        if (row == grid->GetFocusCell().row) cell->state = kFocusRowCellState;
    }
    const std::int32_t price = static_cast<std::int32_t>(GetAnswerI32(item + 8));
    const std::int32_t value = GetAnswerI32(item + 12);
    const int unit = GetPriceUnit(&stock->key);
    const int decimals = GetPriceDecimals(&stock->key);
    std::string text;
    FormatLongValue(price != 0 ? price : stock->preClose, stock->preClose, unit, std::int16_t(decimals), text, 0);
    grid->SetCellMarkupText(row, quotecol::kPrice, text, kCellById | kCellWiden, nullptr);
    std::int32_t divisor = 100;
    std::uint16_t flags = 0;
    rankgrid::ValueFormatOf(index, &divisor, &flags);
    FormatLongValue(value, 0, divisor, 2, text, std::uint16_t(flags | valueExtra));
    grid->SetCellMarkupText(row, rankgrid::kValueColumnId, text, kCellById | kCellWiden, nullptr);
}

// Sizes the row list, re-laying the table out when it and the row count disagree.
void RelayIfChanged(COstGridTableSpe* grid)
{
    if (static_cast<int>(grid->rowStocks.size()) != grid->GetRowCount()) grid->RebuildTable();
}

} // namespace

// ---- the helpers of the ranking table -------------------------------------------------------

void rankgrid::ValueFormatOf(int index, std::int32_t* divisor, std::uint16_t* flags)
{
    *divisor = index == 0 || index == 3 ? 1000 : 100;
    *flags = index == 7 || index == 8 ? 0 : kFmtPercent;
}

std::string rankgrid::FastRankingTitle(int kind, int period)
{
    if (kind != kFastRiseKind && kind != kFastFallKind) return {};
    if (period == 0) return kind == kFastRiseKind ? kFastRiseTitle : kFastFallTitle;
    char buf[64];
    std::snprintf(buf, sizeof buf, kind == kFastRiseKind ? kRiseTitleFormat : kFallTitleFormat, period);
    return buf;
}

bool rankgrid::EnsureRankKindImage()
{
    return SaveImageIfMissing(GetSkinImagePath(kKindImage, kKindImageFace), [] {
        // Three bars of rising height: the ranking mark.
        plat::Bitmap bmp(kKindButtonSize, kKindButtonSize);
        bmp.fill(0x000000);
        const int heights[3] = {5, 9, 13};
        for (int b = 0; b < 3; ++b)
            for (int y = kKindButtonSize - 1 - heights[b]; y < kKindButtonSize - 1; ++y)
                for (int x = 2 + b * 5; x < 5 + b * 5; ++x) bmp.setPixel(x, y, plat::rgb(255, 200, 0));
        return plat::Image(bmp);
    });
}

// ---- construction ---------------------------------------------------------------------------

COstGridTableSpe::COstGridTableSpe() { SetHelpID(rankgrid::kHelpId); }

COstGridTableSpe::~COstGridTableSpe() = default;

void COstGridTableSpe::SetPanel(std::unique_ptr<RankPanelInfo> panel)
{
    if (!panel) return;
    m_pPanel = std::move(panel);
    m_pPanel->grid = this;
    SetValueColumnStyle();
}

// The dictionary's amount column draws without its sign; a fall, a fast fall or an order ratio
// below zero keeps its minus here, as the quote table's 涨幅% does. Only this grid's record changes.
void COstGridTableSpe::SetValueColumnStyle()
{
    if (!m_pPanel) return;
    const int col = GetColumnIndexById(rankgrid::kValueColumnId);
    if (qzTableColume* column = col >= 0 ? GetColumn(col) : nullptr)
        column->SetOwnStyle(std::int32_t(m_pPanel->index == 7 || m_pPanel->index == 8 ? kValueMaskAmount
                                                                                      : kValueMaskPlain));
}

int COstGridTableSpe::OnCreate()
{
    const int result = CKtGridTable::OnCreate();
    sizes.stdRowHeight = rankgrid::kRowHeight;
    // The kind button's image is the program's own, drawn the first time it is missing.
    rankgrid::EnsureRankKindImage();
    return result;
}

void COstGridTableSpe::RebuildTable()
{
    GridTableInfo info;
    info.flags = rankgrid::kTableFlags;
    info.countWord = 1;
    info.rows = m_nRowCount;
    info.fixedRows = m_nFixedRowCount;
    SetupTable(&info);
}

void COstGridTableSpe::LoadColumns(const std::string& layoutName)
{
    FreeColumns(-1, -1);
    // The three columns are quote fields: the market group a quote table last loaded (自选,
    // 国内期货 ...) holds no value column, so they are resolved in the quote fields' own group.
    const std::string previous = g_BaseColumnGroup;
    if (FindColumnGroup(kQuoteFieldsGroup)) g_BaseColumnGroup = kQuoteFieldsGroup;
    AddColumn(quotecol::kName);
    AddColumn(quotecol::kPrice);
    AddColumn(rankgrid::kValueColumnId);
    g_BaseColumnGroup = previous;
    CKtGridTable::LoadColumns(layoutName);
    SetValueColumnStyle();
}

void COstGridTableSpe::ResetRows()
{
    CKtGridTable::ResetRows();
    RebuildTable();
    ResetScrollBars();
    columnWidths.Fit();
    sizes.StretchColumns();
    invalidate();
}

int COstGridTableSpe::OpenCodeList(const std::vector<StockUserInfo*>* list)
{
    if (list) SetStocksFromArray(*list, static_cast<int>(list->size()));
    if (TestFlags(rankgrid::kGridSpreadColumns)) sizes.StretchColumns();
    return CKtGridTable::OpenRequest(&requestInfo, 0, false);
}

int COstGridTableSpe::OpenRequest(const RequestInfo* record, int extra, bool forceReload)
{
    if (record) SetRequestInfo(record);
    return OpenCodeList(nullptr);
}

int COstGridTableSpe::CollectRankingStocks(std::vector<StockUserInfo*>* out)
{
    int n = 0;
    for (int row = m_nFixedRowCount; row < m_nRowCount; ++row) {
        StockUserInfo* stock = GetRowStock(row);
        if (!stock) continue;
        if (out) out->push_back(stock);
        ++n;
    }
    return n;
}

qzTableColume* COstGridTableSpe::GetDisplayColumn(int index)
{
    qzTableColume* column = GetColumn(index);
    if (column && index == 2 && m_pPanel)
        if (std::int32_t* mask = column->GetCellMaskPtr())
            *mask = std::int32_t(m_pPanel->index == 7 || m_pPanel->index == 8 ? kValueMaskAmount : kValueMaskPlain);
    return column;
}

// ---- the composite request -------------------------------------------------------------------

int COstGridTableSpe::RowsPerRanking()
{
    int rows = rankgrid::kDefaultRowsPerRanking;
    plat::Window* up = parent();
    const int height = GetDefRowHeight(0);
    if (up && up->parent() && height > 0) {
        const plat::Rect rc = windowRect();
        rows = static_cast<int>((rc.height() - 0.5) / height) - 1;
    }
    return rows <= 0 ? rankgrid::kDefaultRowsPerRanking : rows;
}

std::unique_ptr<std::uint8_t[]> COstGridTableSpe::BuildCompositeRequest(std::uint16_t* length, std::uint8_t serial,
                                                                        std::uint16_t market)
{
    if (length) *length = 0;
    if (!m_pPanel) return nullptr;
    auto packet = std::make_unique<std::uint8_t[]>(rankgrid::kRequestLength);
    std::memset(packet.get(), 0, rankgrid::kRequestLength);
    if (market & rankgrid::kForcedMarketBit) market = rankgrid::kForcedMarket;
    std::uint8_t* p = packet.get();
    PutRequestU16(p + 0, rankgrid::kCompositeRequest);
    p[2] = serial;
    PutRequestU32(p + 4, GetOwnerWord());
    PutRequestU16(p + 8, market);
    PutRequestU16(p + 16, 2);
    PutRequestU16(p + 20, market);
    PutRequestU16(p + 22, static_cast<std::uint16_t>(RowsPerRanking()));
    PutRequestU16(p + 24, kAllRankKinds);
    PutRequestU16(p + 26, 0);
    if (length) *length = rankgrid::kRequestLength;
    return packet;
}

std::unique_ptr<std::uint8_t[]> COstGridTableSpe::BuildRequest(std::uint16_t* length, std::uint8_t serial, int,
                                                               std::vector<StockUserInfo*>*,
                                                               std::vector<std::vector<std::uint8_t>>*,
                                                               std::vector<std::uint16_t>*)
{
    return BuildCompositeRequest(length, serial, 0);
}

// ---- fills ----------------------------------------------------------------------------------

void COstGridTableSpe::UpdatePanelTitle(const std::uint8_t* section, std::size_t length)
{
    if (!m_pPanel || !section || length < rankgrid::kPeriodAt + 2) return;
    const std::string title = rankgrid::FastRankingTitle(m_pPanel->kind, RankI16(section + rankgrid::kPeriodAt));
    if (!title.empty()) m_pPanel->title = title;
}

void FillRankingPanel(COstGridTableSpe* grid, const std::uint8_t* section, std::size_t length, int index)
{
    using namespace rankgrid;
    if (!grid || !grid->m_pPanel || !section || length < kSectionHeader) return;
    if (RankU16(section + kKindAt) != static_cast<std::uint16_t>(grid->m_pPanel->kind)) return;
    grid->UpdatePanelTitle(section, length);
    const CCellID focus = grid->GetFocusCell();
    const int fixed = grid->GetFixedRowCount();
    // Only the items the section really holds.
    const int present = static_cast<int>((length - kSectionHeader) / kItemSize);
    const int n = std::min(std::max(0, int(RankI16(section + kCountAt))), present);
    grid->rowStocks.assign(std::size_t(fixed + n), nullptr);
    std::vector<const std::uint8_t*> items;
    for (int i = 0; i < n; ++i) {
        const std::uint8_t* item = section + kSectionHeader + std::size_t(i) * kItemSize;
        StockUserInfo* stock = RankItemStock(item);
        if (!stock) continue;
        grid->rowStocks[std::size_t(fixed) + items.size()] = stock;
        items.push_back(item);
    }
    if (items.empty()) {
        grid->rowStocks.resize(std::size_t(fixed));
        RelayIfChanged(grid);
        return;
    }
    grid->rowStocks.resize(std::size_t(fixed) + items.size());
    RelayIfChanged(grid);
    grid->SetFocusCell(focus);
    if (GetWorkspaceActivation().IsFocusView(grid) && !grid->IsValid(grid->GetFocusCell()))
        grid->SetFocusCell(fixed, grid->GetFixedColumnCount());
    for (std::size_t j = 0; j < items.size(); ++j)
        FillRankRow(grid, fixed + int(j), grid->rowStocks[std::size_t(fixed) + j], items[j], index, 0);
    grid->columnWidths.Fit();
    grid->sizes.StretchColumns();
}

void FillRankingPage(COstGridTableSpe* grid, const std::uint8_t* answer, std::size_t length, int index)
{
    using namespace rankgrid;
    if (!grid || !grid->m_pPanel || !answer || length < kPageHeader) return;
    if (RankU16(answer + kKindAt) != static_cast<std::uint16_t>(grid->m_pPanel->kind)) return;
    grid->UpdatePanelTitle(answer, length);
    const CCellID focus = grid->GetFocusCell();
    const int fixed = grid->GetFixedRowCount();
    const int total = std::max(0, int(RankI16(answer + kTotalAt)));
    const int first = std::max(0, int(RankI16(answer + kFirstRowAt)));
    const int present = static_cast<int>((length - kPageHeader) / kItemSize);
    int n = std::min(std::max(0, int(RankI16(answer + kCountAt))), present);
    // A page reaching past the ranking's total is cut there.
    n = std::min(n, std::max(0, total - first));
    grid->m_nFirstRow = first;
    grid->rowStocks.assign(std::size_t(fixed + total), nullptr);
    std::vector<std::pair<int, const std::uint8_t*>> filled;
    int row = fixed + first;
    for (int i = 0; i < n && row < fixed + total; ++i) {
        const std::uint8_t* item = answer + kPageHeader + std::size_t(i) * kItemSize;
        StockUserInfo* stock = RankItemStock(item);
        if (!stock) continue;
        grid->rowStocks[std::size_t(row)] = stock;
        filled.emplace_back(row, item);
        ++row;
    }
    RelayIfChanged(grid);
    if (filled.empty()) return;
    grid->SetFocusCell(focus);
    if (GetWorkspaceActivation().IsFocusView(grid) && !grid->IsValid(grid->GetFocusCell()))
        grid->SetFocusCell(fixed, grid->GetFixedColumnCount());
    const std::uint16_t extra = index == 0 || index == 3 ? kFmtZeroPercent : 0;
    for (const auto& [r, item] : filled)
        FillRankRow(grid, r, grid->rowStocks[std::size_t(r)], item, index, extra);
    grid->columnWidths.Fit();
    grid->sizes.StretchColumns();
}

std::vector<std::uint8_t> CutRankingSection(const std::uint8_t* answer, std::size_t length, int kind)
{
    using namespace rankgrid;
    if (!answer || length < kSectionHeader) return {};
    const std::uint16_t mask = RankU16(answer + kKindAt);
    if (!(mask & kind)) return {};
    const int count = std::max(0, int(RankI16(answer + kCountAt)));
    std::size_t at = kSectionHeader;
    for (int bit = 1; bit < kind; bit <<= 1)
        if (mask & bit) at += std::size_t(count) * kItemSize;
    const std::size_t size = std::size_t(count) * kItemSize;
    if (at > length || size > length - at) return {};
    std::vector<std::uint8_t> section(std::max(kSectionImage, kSectionHeader + size), 0);
    std::memcpy(section.data(), answer, std::min(length, kSectionHeader));
    PutRequestU16(section.data() + kKindAt, static_cast<std::uint16_t>(kind));
    if (size) std::memcpy(section.data() + kSectionHeader, answer + at, size);
    section.resize(kSectionHeader + size);
    return section;
}

// ---- the host --------------------------------------------------------------------------------

PaneHost* COstGridTableSpe::HostView() const { return dynamic_cast<PaneHost*>(hostLink.page); }

bool COstGridTableSpe::IsRankingHost() const
{
    PaneHost* host = HostView();
    return host && (host->IsSortReportView() || host->IsBlockSortReportView());
}

std::string COstGridTableSpe::HostTitle() const
{
    if (!m_pPanel) return {};
    PaneHost* host = HostView();
    std::string title = m_pPanel->title;
    if (!host) return title;
    const formula::FormulaParamInfo* code = host->GetCurrentCode();
    const int period = code ? int((std::uint32_t(code->second) >> 24) & 0xFF) : 0;
    const std::string fast = rankgrid::FastRankingTitle(m_pPanel->kind, period ? period : rankgrid::kDefaultPeriod);
    if (!fast.empty()) title = fast;
    if (host->IsBlockSortReportView() && code) {
        const CodeInfo block(code->market, std::string_view(code->code, CodeInfo::kCodeLength));
        if (const StockUserInfo* entry = FindStockByCodeInfo(&block, false))
            title = "[ " + entry->GetName() + " ] " + title;
    }
    return title;
}

plat::Window* COstGridTableSpe::GetParentChildFrame()
{
    if (IsRankingHost()) return CKtGridTable::GetParentChildFrame();
    if (plat::Window* frame = CKtGridTable::GetParentChildFrame()) return frame;
    return GetWorkspaceViewKinds().ViewKindChildFrame(kCmdMultiStock);
}

bool COstGridTableSpe::ForwardToParentPage(plat::Window* wnd)
{
    return IsRankingHost() ? CKtGridTable::ForwardToParentPage(wnd) : false;
}

void COstGridTableSpe::RequestFromHost()
{
    if (GridHost* host = GetGridHost()) host->ResetPageGrid(PageAccessOf(hostLink.page));
    if (PaneHost* host = HostView()) host->RequestPageData();
}

// ---- keys and the visible range -------------------------------------------------------------

bool COstGridTableSpe::preTranslateMessage(plat::Msg& msg)
{
    if (msg.message == plat::WM_KEYDOWN && (msg.wParam == plat::VK_F1 || msg.wParam == plat::VK_F6) &&
        (plat::getKeyState(plat::VK_CONTROL) & 0x8000))
        return true;
    return false;
}

void COstGridTableSpe::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    if (KeyCommandFor(KeyContextOfGrid(*this), key) == KeyCommand::OpenChart) {
        send(plat::WM_LBUTTONDBLCLK, gridcmd::kF5Key, 0);
        return;
    }
    CKtGridTable::OnKeyDown(key, repeat, flags);
}

GridCellRange COstGridTableSpe::GetVisibleNonFixedCellRange(plat::Rect* rect)
{
    return geometry.VisibleCellRange(rect, kVisibleRowTolerance);
}

// ---- drawing ---------------------------------------------------------------------------------

bool COstGridTableSpe::DrawCell(plat::Dc* dc, int row, int col, plat::Rect rect, float scaleMax, float scaleMin,
                                bool erase, int mode, qzTableColume* column, std::int32_t* format,
                                const plat::Font* font, const plat::Font* linkFont, const GridFrameColours* frame)
{
    // The value column is a plain text cell except in the amount panel: its record read from the
    // grid, as a cell drawn without the caller's record and format is.
    if (col == 2 && !(m_pPanel && m_pPanel->kind == 256)) {
        column = nullptr;
        format = nullptr;
    }
    return CKtGridTable::DrawCell(dc, row, col, rect, scaleMax, scaleMin, erase, mode, column, format, font,
                                  linkFont, frame);
}

bool COstGridTableSpe::DrawCellHook(plat::Dc& dc, int left, int top, int right, int bottom, int row)
{
    if (!m_pPanel) return false;
    const plat::Color back = gridpaint::NamedColour(rankgrid::kBackColour, 0x000000);
    const plat::Color frameColour = InverseColour(back);
    dc.setTextColor(gridpaint::NamedColour(rankgrid::kTitleTextColour, 0xFFFFFF));
    dc.setBkMode(plat::TRANSPARENT);
    dc.fillSolidRect(plat::Rect{0, top, right, bottom}, back);
    plat::Rect rowRect{left, top, right, bottom};
    if (!IsRankingHost()) {
        m_rcKindButton = m_rcPeriodButton = m_rcMarketButton = plat::Rect{};
        std::string title = m_pPanel->title;
        dc.drawText(title, rowRect, kTitleCentre);
        return false;
    }
    PaneHost* host = HostView();
    // Scrolling a ranking report asks for the page that starts at the new top row.
    const CCellID topLeft = geometry.GetTopleftNonFixedCell();
    if (topLeft.row - 1 != m_nFirstRow && topLeft.row >= 0) {
        m_nFirstRow = topLeft.row - 1;
        host->RequestPageData();
    }
    const std::string title = HostTitle();
    plat::Rect measure = rowRect;
    dc.drawText(title, measure, kTitleMeasureLeft);
    plat::Rect text = rowRect;
    dc.drawText(title, text, kTitleLeft);
    const int kindLeft = left + measure.width();
    const int kindTop = top + std::max(0, (bottom - top - rankgrid::kKindButtonSize) / 2);
    m_rcKindButton = plat::Rect{kindLeft, kindTop, kindLeft + rankgrid::kKindButtonSize, kindTop + rankgrid::kKindButtonSize};
    DrawSkinBitmap(dc, m_rcKindButton.left, m_rcKindButton.top, rankgrid::kKindButtonSize,
                   rankgrid::kKindButtonSize, rankgrid::kKindImage, rankgrid::kKindImageFace);
    int edge = right;
    auto button = [&](const char* caption, plat::Rect& out) {
        plat::Rect m{left, top, edge, bottom};
        dc.drawText(caption, m, kTitleMeasureRight);
        plat::Rect t{left, top, edge, bottom};
        dc.drawText(caption, t, kTitleRight);
        const int width = m.width();
        out = plat::Rect{edge - width - 1, top, edge + 1, bottom};
        dc.draw3dRect(out, frameColour, frameColour);
        edge -= width;
    };
    m_rcPeriodButton = plat::Rect{};
    if (m_pPanel->kind == rankgrid::kFastRiseKind || m_pPanel->kind == rankgrid::kFastFallKind)
        button(rankgrid::kPeriodButton, m_rcPeriodButton);
    if (host->IsBlockSortReportView())
        m_rcMarketButton = plat::Rect{};
    else
        button(rankgrid::kMarketButton, m_rcMarketButton);
    return false;
}

// ---- title-bar clicks and the focus between grids --------------------------------------------

void COstGridTableSpe::OnKindButton()
{
    plat::Menu menu;
    const auto table = GetRankPanelTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        menu.appendMenu(plat::MF_STRING, std::uint32_t(i + 1), table[i].title);
    const plat::Point at = clientToScreen(plat::Point{m_rcKindButton.left, m_rcKindButton.bottom});
    const std::uint32_t chosen = TrackPopupMenuEx(this, &menu, at.x, at.y, plat::TPM_RETURNCMD);
    if (chosen < 1 || chosen > table.size()) return;
    const int kind = table[chosen - 1].kind;
    SetPanel(CreateRankPanelInfo(kind));
    if (PaneHost* host = HostView())
        if (formula::FormulaParamInfo* code = host->GetCurrentCode())
            code->second = std::int32_t(std::uint32_t(kind) | (std::uint32_t(code->second) & 0xFF0000u));
    RequestFromHost();
}

void COstGridTableSpe::OnMarketButton()
{
    plat::Menu menu;
    for (const rankgrid::MarketMenuEntry& entry : rankgrid::kMarketMenus) {
        plat::Menu sub;
        BuildMarketMenu(&sub, std::uint16_t(entry.category), 1);
        menu.appendPopup(entry.title, sub);
    }
    const plat::Point at = clientToScreen(plat::Point{m_rcMarketButton.left, m_rcMarketButton.bottom});
    const std::uint32_t chosen = TrackPopupMenuEx(this, &menu, at.x, at.y, plat::TPM_RETURNCMD);
    if (!chosen) return;
    const int market = GetMarketOfCommandId(int(chosen));
    if (market <= 0 || !IsRankingHost()) return;
    if (formula::FormulaParamInfo* code = HostView()->GetCurrentCode()) code->market = std::uint16_t(market);
    RequestFromHost();
}

void COstGridTableSpe::OnPeriodButton()
{
    plat::Menu menu;
    for (int m : rankgrid::kPeriods) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%i分钟", m);
        menu.appendMenu(plat::MF_STRING, std::uint32_t(m), buf);
    }
    const plat::Point at = clientToScreen(plat::Point{m_rcPeriodButton.left, m_rcPeriodButton.bottom});
    const std::uint32_t chosen = TrackPopupMenuEx(this, &menu, at.x, at.y, plat::TPM_RETURNCMD);
    if (!chosen || !IsRankingHost()) return;
    if (formula::FormulaParamInfo* code = HostView()->GetCurrentCode())
        code->second = std::int32_t((chosen << 24) | (std::uint32_t(code->second) & 0xFFFFu));
    RequestFromHost();
}

void COstGridTableSpe::OnLButtonDown(std::uint32_t flags, int x, int y)
{
    const plat::Point p{x, y};
    if (!m_rcKindButton.isEmpty() && m_rcKindButton.contains(p)) return OnKindButton();
    if (!m_rcMarketButton.isEmpty() && m_rcMarketButton.contains(p)) return OnMarketButton();
    if (!m_rcPeriodButton.isEmpty() && m_rcPeriodButton.contains(p)) return OnPeriodButton();
    CKtGridTable::OnLButtonDown(flags, x, y);
    if (!exists()) return;
    if (!WorkspaceHasFrame()) return;
    plat::Window* previous = GetWorkspaceActivation().FocusView();
    GetWorkspaceActivation().Focus(this);
    TakeFocusFrom(previous, 0);
}

bool COstGridTableSpe::TakeFocusFrom(plat::Window* previous, int key)
{
    if (!WorkspaceHasFrame()) return false;
    if (!previous || previous == this || !exists() || !previous->exists()) return false;
    auto* grid = dynamic_cast<CKtGridCtrl*>(previous);
    if (!grid) return false;
    const CCellID from = grid->GetFocusCell();
    if (!grid->IsValid(from)) return false;
    const int total = grid->GetRowCount();
    const int fixed = grid->GetFixedRowCount();
    if (total > fixed) {
        if (key == int(kRankKeyDown) && from.row != total - fixed) return false;
        if (key == int(kRankKeyUp) && from.row != fixed) return false;
    }
    grid->SetFocusCell(-1, -1);
    grid->RedrawRow(from.row);
    if (key != 0) {
        const int own = GetRowCount();
        const int ownFixed = GetFixedRowCount();
        int row = from.row;
        if (key == int(kRankKeyUp)) row = own - ownFixed;
        else if (key == int(kRankKeyDown)) row = ownFixed;
        else if (own > ownFixed && row >= own) row = own - ownFixed;
        if (IsValidCell(row, from.col)) {
            SetFocusCell(row, from.col);
            RedrawRow(row);
        } else {
            SetFocusCell(-1, -1);
        }
    }
    invalidate();
    setFocus();
    grid->invalidate();
    return true;
}

void COstGridTableSpe::ShowContextMenu(int, int, const CCellID&)
{
    std::optional<plat::Menu> loaded = plat::resources::menu(rankgrid::kContextMenu);
    plat::Menu* popup = loaded ? loaded->getSubMenu(0) : nullptr;
    if (!popup) return;
    plat::Window* owner = WorkspaceOwner();
    const plat::Point at = plat::getCursorPos();
    const std::uint32_t chosen = TrackPopupMenuEx(owner ? owner : this, popup, at.x, at.y, plat::TPM_RETURNCMD);
    if (chosen) WorkspaceRunCommand(chosen);
}
