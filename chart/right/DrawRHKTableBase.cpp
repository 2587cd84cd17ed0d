#include "chart/right/DrawRHKTableBase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chart/objects/KtRequest.h"
#include "chart/right/QuoteRecords.h"
#include "chart/right/RightTableText.h"
#include "common/DrawHelpers.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/HKBrokers.h"
#include "common/instruments/HKStaticData.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "controls/KtDataTip.h"
#include "host/Messages.h"
#include "host/StockProvider.h"
#include "host/WorkspaceFrames.h"
#include "platform/base/Text.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

namespace {

constexpr plat::Color kBrokerTitleBack = 0x00FFCECE;
constexpr std::uint16_t kBrokerRequestType = 0x0A05;
constexpr std::uint32_t kTipStyle = 0x1010000;
constexpr int kDragBroker = 0x100F;
constexpr int kDragInstrument = 0x1000;

int g_brokerRows = 7;

std::string Trim(const std::string& text)
{
    const std::size_t a = text.find_first_not_of(' ');
    if (a == std::string::npos)
        return {};
    return text.substr(a, text.find_last_not_of(' ') - a + 1);
}

std::string Marked(int group, const std::string& text) { return std::string(GetRowMarkChar(group)) + " " + text; }

plat::Pen DottedPen()
{
    const ColorProperty* across = righttext::Colour("横线");
    return plat::Pen(plat::PS_DOT, across ? std::max(1, across->nPenWidth) : 1, righttext::ColourOf(across));
}

plat::Pen LinePen()
{
    const ColorProperty* across = righttext::Colour("横线");
    return plat::Pen(across && across->nPenStyle >= 0 ? across->nPenStyle : plat::PS_SOLID,
                     across ? std::max(1, across->nPenWidth) : 1, righttext::ColourOf(across));
}

}  // namespace

// --- the paged table ---

CDrawRHKTableBase::CDrawRHKTableBase(const plat::Rect& rect) : CDrawRTable(rect) {}

void CDrawRHKTableBase::ClearItems()
{
    m_items.clear();
    m_nPageCount = 0;
}

void CDrawRHKTableBase::SetItemCount(int n)
{
    const int per = std::max(1, m_nPerPage);
    int pages = n / per + (n % per ? 1 : 0) + m_nPageCount;
    pages = std::max(1, pages);
    m_nPageCount = pages;
    m_items.resize(std::size_t(pages) * std::size_t(per));
}

void CDrawRHKTableBase::SetItemText(int c, int r, const std::string& text)
{
    if (m_nColumns <= 0 || c < 0 || r < 0)
        return;
    const long index = long(r) * m_nColumns + (c % m_nColumns) + long(c / m_nColumns) * m_nPerPage;
    if (index < long(m_items.size()))
        m_items[std::size_t(index)] = text;
}

void CDrawRHKTableBase::EmptyCells(int rows)
{
    m_nDataRows = rows;
    ResizeCells();
    if (int(m_cells.size()) < rows * m_nColumns)
        m_cells.resize(std::size_t(rows * m_nColumns));
}

void CDrawRHKTableBase::ShowPage(int page)
{
    if (page < 0)
        page = m_nPage >= m_nPageCount ? 0 : m_nPage;
    m_nPage = page;
    for (int i = 0; i < m_nPerPage; ++i) {
        const std::size_t item = std::size_t(page) * std::size_t(m_nPerPage) + std::size_t(i);
        const int cell = m_nColumns + i;
        if (cell < int(m_cells.size()))
            m_cells[std::size_t(cell)] = item < m_items.size() ? m_items[item] : std::string();
    }
    m_rectSaved = m_rect;
    if (m_pView)
        m_pView->InvalidateObject(this);
}

void CDrawRHKTableBase::NextPage()
{
    if (m_nPage + 1 < m_nPageCount)
        ShowPage(m_nPage + 1);
}

void CDrawRHKTableBase::PrevPage()
{
    if (m_nPage > 0)
        ShowPage(m_nPage - 1);
}

int CDrawRHKTableBase::PageClick(int x, int y, PaneHost* view)
{
    const int hit = HitTestCell(x, y, view, nullptr, nullptr);
    if (hit < 0)
        return -1;
    const int number = hit + 1;
    if (number == 1) {
        PrevPage();
        return 0;
    }
    if (number == m_nColumns) {
        NextPage();
        return 0;
    }
    return number;
}

void CDrawRHKTableBase::Draw(plat::Dc* dc, const plat::Rect* clip)
{
    if (!dc)
        return;
    CDrawRTable::Draw(dc, clip);
    const plat::Rect area = clip ? *clip : m_rect;
    plat::Rect row;
    if (m_nDataRows < 1 || !GetCellRect(0, 0, &row) || row.intersected(area).isEmpty() || area.bottom < row.bottom)
        return;
    righttext::FontScope font(*dc, righttext::NamedFont("固定文本"));
    const int oldMode = dc->setBkMode(plat::TRANSPARENT);
    row.left = m_rect.left;
    row.right = m_rect.right + 4;
    row.top -= 1;
    dc->fillSolidRect(row, righttext::ColourOf(m_pTitleBack ? m_pTitleBack : righttext::Colour("港股相关证券标题背景")));
    righttext::DrawLine(*dc, LinePen(), row.left, row.bottom - 1, row.right, row.bottom - 1);
    const int q = (row.width() - 1) / 4;
    const unsigned line = plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE;
    auto arrowColour = [](bool can) { return righttext::ColourOf(righttext::Colour(can ? "可翻页箭头色" : "不可翻页箭头色")); };
    plat::Rect left{m_rect.left, row.top, m_rect.left + q, row.bottom};
    dc->setTextColor(arrowColour(m_nPage >= 1));
    dc->drawText("<<<", left, line);
    plat::Rect right{m_rect.right - q, row.top, m_rect.right, row.bottom};
    dc->setTextColor(arrowColour(m_nPage < m_nPageCount - 1));
    dc->drawText(">>>", right, line);
    plat::Rect title{m_rect.left, row.top + 1 < 0 ? 1 : row.top + 2, m_rect.right, row.bottom};
    dc->setTextColor(righttext::ColourOf(m_pTitleText ? m_pTitleText : righttext::Colour("港股相关证券标题前景")));
    dc->drawText(m_strTitle, title, line);
    dc->setBkMode(oldMode);
}

// --- the broker queue ---

int CDrawRHKTableBorker::SharedRowCount() { return g_brokerRows; }

CDrawRHKTableBorker::CDrawRHKTableBorker(const plat::Rect& rect, int side) : CDrawRHKTableBase(rect)
{
    AddStyle(0x10001000);
    m_nSide = std::int16_t(side);
    m_fixedTitleBack.crColor = kBrokerTitleBack;
    m_pTitleBack = &m_fixedTitleBack;
    SetHelpID(kHelpText);
    CPublicData* data = GetPublicData();
    g_brokerRows = data && data->TestStyleFlag(0x84) ? 10 : 7;
}

void CDrawRHKTableBorker::BuildCells(PaneHost* view, int mode)
{
    m_nMode = std::int16_t(mode);
    const int columns = mode == 0 ? 4 : 2;
    CGridLineArray columnList;
    for (int i = 0; i < columns; ++i)
        columnList.Add(GridLineInfo(0, "123456", 0x0A00, plat::DT_LEFT, nullptr, nullptr, 1));
    CGridLineArray rows;
    rows.Add(GridLineInfo(0, "", 0, plat::DT_RIGHT, nullptr, nullptr));
    const int rowCount = g_brokerRows + 1;
    CPublicData* data = GetPublicData();
    FontProperty* font = data ? data->FindFontEntry("港股龙虎榜字体") : nullptr;
    FillCells(0xFFFF, columns, rowCount, 1, font, plat::PS_INSIDEFRAME, 1, 1, righttext::Colour("横线"), righttext::Colour("竖线"),
              columnList, rows, view);
    m_nRowsPerBlock = rowCount;
    m_nPerPage = columns * g_brokerRows;
    EmptyCells(rowCount);
}

void CDrawRHKTableBorker::UpdateData(const StockUserInfo* records, int count, PaneHost* view)
{
    CDrawRTable::UpdateData(records, count, view);
    EmptyCells(g_brokerRows + 1);
    ClearItems();
}

std::uint8_t* CDrawRHKTableBorker::GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                                  int reserved, std::vector<std::uint8_t*>*, std::vector<std::uint16_t>*)
{
    std::uint8_t* packet = CDrawRTable::GetRequestData(stock, serial, outLength, type, reserved, nullptr, nullptr);
    if (packet)
        righttext::PutU16(packet, kBrokerRequestType);
    return packet;
}

void CDrawRHKTableBorker::OnReceiveData(const CommEventRecord* record, PaneHost*)
{
    int length = 0;
    const std::uint8_t* p = AnswerPacketOf(record, &length);
    StockUserInfo* stock = GetStock();
    // The queue comes as a push, whose head names no instrument: its item does.
    if (!p || !stock || length < kRequestHeaderSize || !IsCurrentReply(p, length))
        return;
    if (righttext::ReadU16(p) == kBrokerRequestType)
        ApplyBrokerAnswer(p, length);
}

void CDrawRHKTableBorker::ApplyBrokerAnswer(const std::uint8_t* p, int length)
{
    StockUserInfo* stock = GetStock();
    if (!stock || length < kRequestHeaderSize || righttext::ReadI32(p + 16) < 1)
        return;
    // The offset counts from the first item.
    const int offset = FindReplyOffset2(p, length, stock);
    const int at = kRequestCodesAt + offset;
    if (offset < 0 || at + kItemHead > length)
        return;
    m_queue.clear();
    const std::int32_t n = righttext::ReadI32(p + at + 16);
    // Whole items only; a longer queue than the table holds leaves it empty.
    if (n >= 1 && n <= kMostEntries && at + kItemHead + n * kEntrySize <= length)
        m_queue.assign(p + at, p + at + kItemHead + n * kEntrySize);
    RebuildTexts();
}

void CDrawRHKTableBorker::CopyQueueFrom(const CDrawRHKTableBorker& other)
{
    if (other.m_queue.empty())
        return;
    if (&other == this) {
        RebuildTexts();
        return;
    }
    m_queue.clear();
    StockUserInfo* stock = GetStock();
    const std::int32_t n = righttext::ReadI32(other.m_queue.data() + 16);
    if (stock && CodeInfo::fromBytes(other.m_queue.data()) == stock->key && n >= 1) {
        const int kept = std::min(n, kMostEntries);
        m_queue.assign(other.m_queue.begin(), other.m_queue.begin() + kItemHead + kept * kEntrySize);
        righttext::PutU32(m_queue.data() + 16, std::uint32_t(kept));
        RebuildTexts();
    }
}

void CDrawRHKTableBorker::RebuildTexts()
{
    const int rows = g_brokerRows;
    EmptyCells(rows + 1);
    const int n = m_queue.empty() ? 0 : std::min(righttext::ReadI32(m_queue.data() + 16), kMostEntries);
    if (n < 1)
        return;
    ClearItems();
    // Room for every entry of the side and a group text for each of them at most.
    SetItemCount(2 * n);
    int group = 0, last = 0, e = 0;
    for (int i = 0; i < n; ++i) {
        const std::uint8_t* entry = m_queue.data() + kItemHead + i * kEntrySize;
        if (std::int16_t(righttext::ReadU16(entry + 4)) != m_nSide)
            continue;
        const int level = std::int16_t(righttext::ReadU16(entry + 6));
        if (level != last) {
            ++group;
            last = level;
            char text[32];
            std::snprintf(text, sizeof text, "%s %s%ds", GetRowMarkChar(group), m_nSide == 1 ? " -" : " +",
                          std::abs(level));
            SetItemText(e / rows, e % rows, text);
            ++e;
        }
        if (entry[0] == 0 && entry[1] == 0 && entry[2] == 0 && entry[3] == 0)
            continue;
        const std::string number = Trim(std::string(reinterpret_cast<const char*>(entry), 4));
        const HKBrokerInfo* broker = m_nMode != 0 ? FindHKBroker(number) : nullptr;
        std::string shown = number;
        if (broker)
            shown = CutToChars(m_nMode == 2 ? broker->englishName : broker->chineseName, 36);
        SetItemText(e / rows, e % rows, Marked(group, shown));
        ++e;
    }
    ShowPage(-1);
}

bool CDrawRHKTableBorker::IsGroupText(const std::string& text)
{
    if (text.size() <= 3)
        return true;
    return text.back() == 's' && (text.find('+') != std::string::npos || text.find('-') != std::string::npos);
}

const HKBrokerInfo* CDrawRHKTableBorker::BrokerOfCell(int cell, std::string* rest) const
{
    std::string text;
    GetCellTextByIndex(cell - 1, text);
    if (text.empty() || IsGroupText(text) || text.size() <= 2)
        return nullptr;
    text.erase(0, 2);
    if (rest)
        *rest = text;
    return FindHKBroker(text);
}

bool CDrawRHKTableBorker::OnLButtonDown(std::uint32_t, int x, int y, PaneHost* view)
{
    const int cell = PageClick(x, y, view);
    if (cell == 0)
        return true;
    if (cell < 0)
        return false;
    std::string text;
    GetCellTextByIndex(cell - 1, text);
    if (text.empty() || IsGroupText(text) || text.size() <= 2)
        return false;
    const HKBrokerInfo* broker = BrokerOfCell(cell, nullptr);
    std::string tip = "经纪名：" + std::string(broker ? broker->chineseName : "无") + "\r\nName:" +
                      std::string(broker ? broker->englishName : "无") + "\r\n代码：";
    if (broker)
        for (const std::string& seat : broker->seats)
            tip += seat + " ";
    ShowDataTipInfo(x, y, "经纪信息", tip, 0, kTipStyle);
    // The tip stays while the button is down.
    if (plat::Window* window = view ? view->GetViewWnd() : nullptr) {
        window->setCapture();
        m_bTipShown = true;
    }
    return false;
}

bool CDrawRHKTableBorker::OnLButtonUp(std::uint32_t, int, int, PaneHost*)
{
    if (!m_bTipShown)
        return false;
    m_bTipShown = false;
    HideDataTip();
    plat::Window::releaseCapture();
    return true;
}

bool CDrawRHKTableBorker::OnLButtonDblClk(std::uint32_t, int x, int y, PaneHost* view)
{
    const int hit = HitTestCell(x, y, view, nullptr, nullptr);
    if (hit < 0)
        return false;
    const int cell = hit + 1;
    if (m_nMode != 0 && cell == 2)
        return true;
    std::string text;
    GetCellTextByIndex(hit, text);
    if (text.empty() || IsGroupText(text))
        return false;
    std::string rest;
    const HKBrokerInfo* broker = BrokerOfCell(cell, &rest);
    if (!broker)
        return false;
    // Names do not open the broker list: its first seat number does.
    std::string number = m_nMode != 0 && !broker->seats.empty() ? broker->seats.front() : rest;
    // The seat list opens over the table and takes the mouse, so the button's release that
    // would end the first click's tip never comes here.
    HideDataTip();
    if (m_bTipShown) {
        m_bTipShown = false;
        plat::Window::releaseCapture();
    }
    char seat[5] = {};
    std::memcpy(seat, number.data(), std::min<std::size_t>(number.size(), 4));
    // The seat number goes as the drop's text, not a record.
    if (!WorkspaceHasFrame())
        return false;
    WorkspaceSendToFrame(plat::registerMessage(kMsgCompileDragData), plat::WParam(kDragBroker),
                         reinterpret_cast<plat::LParam>(seat));
    return true;
}

void CDrawRHKTableBorker::Draw(plat::Dc* dc, const plat::Rect* clip)
{
    if (!dc)
        return;
    m_strTitle = m_nSide == 1 ? "买入经纪" : "卖出经纪";
    CDrawRHKTableBase::Draw(dc, clip);
    const plat::Rect area = clip ? *clip : m_rect;
    plat::Rect title;
    if (m_nColumns < 2 || !GetCellRect(0, 0, &title))
        return;
    const int width = (m_rect.width() - 1) / m_nColumns;
    const plat::Pen dotted = DottedPen();
    for (int c = 1; c < m_nColumns; ++c) {
        const int x = m_rect.left + c * width;
        righttext::DrawLine(*dc, dotted, x, title.bottom, x, area.bottom);
    }
}

// --- the related securities ---

CDrawRHKTableLine::CDrawRHKTableLine(const plat::Rect& rect) : CDrawRHKTableBase(rect)
{
    m_dwStyle = 0x10001000;
    SetHelpID(kHelpText);
    m_strTitle = "相关证券";
    m_pTitleText = righttext::Colour("港股相关证券标题前景");
    m_pTitleBack = righttext::Colour("港股相关证券标题背景");
}

void CDrawRHKTableLine::BuildCells(PaneHost* view, int itemRows)
{
    CGridLineArray columns;
    for (int i = 0; i < 4; ++i)
        columns.Add(GridLineInfo(0, "123456", 0x0B00, plat::DT_LEFT, nullptr, nullptr, 1));
    CGridLineArray rows;
    rows.Add(GridLineInfo(0, "", 0, plat::DT_RIGHT, nullptr, nullptr));
    const int rowCount = itemRows + 3;
    CPublicData* data = GetPublicData();
    FontProperty* font = data ? data->FindFontEntry("固定文本") : nullptr;
    FillCells(0xFFFF, 4, rowCount, 1, font, plat::PS_INSIDEFRAME, 1, 1, righttext::Colour("横线"), righttext::Colour("竖线"), columns, rows,
              view);
    m_nRowsPerBlock = rowCount;
    m_nPerPage = itemRows * 4;
    EmptyCells(rowCount - 2);
}

void CDrawRHKTableLine::UpdateData(const StockUserInfo* records, int count, PaneHost* view)
{
    CDrawRTable::UpdateData(records, count, view);
    if (!records)
        return;
    int length = 0;
    const std::uint8_t* record = GetHKStaticRecord(&records->key, &length);
    FillRelated(record, record ? length : 0);
}

void CDrawRHKTableLine::FillRelated(const std::uint8_t* record, int length)
{
    const int rows = m_nRowsPerBlock;
    EmptyCells(rows - 2);
    ClearItems();
    m_strUnderlying.clear();
    if (record && length >= kNameAt + kNameChars) {
        std::string name(reinterpret_cast<const char*>(record + kNameAt), kNameChars);
        name.resize(std::strlen(name.c_str()));
        m_strUnderlying = plat::fromGbk(name);
    }
    if (!record || length < kCodesAt) {
        SetItemCount(rows - 2);
        ShowPage(0);
        return;
    }
    int counts[3];
    for (int i = 0; i < 3; ++i)
        counts[i] = std::max(0, int(std::int16_t(righttext::ReadU16(record + kCountsAt + 2 * i))));
    // Only the codes that the record holds are read.
    const int fit = (length - kCodesAt) / CodeInfo::kImageSize;
    for (int i = 0, left = fit; i < 3; ++i) {
        counts[i] = std::min(counts[i], left);
        left -= counts[i];
    }
    SetItemCount(counts[0] + counts[1] + counts[2] + 3);
    const int itemRows = GetItemRows() > 0 ? GetItemRows() : 3;
    int k = 0, code = 0;
    static const char* const kHeads[3] = {"股票", "认购证", "认沽证"};
    for (int group = 0; group < 3; ++group) {
        if (counts[group] <= 0)
            continue;
        SetItemText(k / itemRows, k % itemRows, Marked(group, kHeads[group]));
        ++k;
        for (int i = 0; i < counts[group]; ++i, ++code, ++k) {
            const CodeInfo related = CodeInfo::fromBytes(record + kCodesAt + code * CodeInfo::kImageSize);
            SetItemText(k / itemRows, k % itemRows, Marked(group, related.codeText()));
        }
    }
    ShowPage(0);
}

bool CDrawRHKTableLine::OnLButtonDown(std::uint32_t, int x, int y, PaneHost* view)
{
    const int cell = PageClick(x, y, view);
    if (cell == 0)
        return true;
    if (cell < 0)
        return false;
    std::string text;
    GetCellTextByIndex(cell - 1, text);
    if (text.size() <= 3 || text.find("股票") != std::string::npos || text.find("认沽证") != std::string::npos ||
        text.find("认购证") != std::string::npos)
        return false;
    StockUserInfo* stock = FindStockByCodeTextAny(Trim(text.substr(2)), 0);
    if (!stock)
        return false;
    formula::DragDataInfo record;
    record.Clear();
    std::uint8_t code[CodeInfo::kImageSize];
    stock->key.toBytes(code);
    record.SetCode(code);
    WorkspaceDropOnFrame(kDragInstrument, record);
    return false;
}

void CDrawRHKTableLine::Draw(plat::Dc* dc, const plat::Rect* clip)
{
    if (!dc)
        return;
    CDrawRHKTableBase::Draw(dc, clip);
    const plat::Rect area = clip ? *clip : m_rect;
    plat::Rect title, nameRow;
    if (!GetCellRect(0, 0, &title) || title.intersected(area).isEmpty() ||
        !GetCellRect(0, m_nRowsPerBlock - 2, &nameRow))
        return;
    righttext::DrawLine(*dc, LinePen(), m_rect.left, nameRow.top, m_rect.right, nameRow.top);
    const int width = (m_rect.width() - 1) / 4;
    const plat::Pen dotted = DottedPen();
    for (int c = 1; c < 4; ++c)
        righttext::DrawLine(*dc, dotted, m_rect.left + c * width, title.bottom, m_rect.left + c * width, nameRow.top);
    const int oldMode = dc->setBkMode(plat::TRANSPARENT);
    dc->setTextColor(righttext::ColourOf(righttext::Colour("固定文本")));
    plat::Rect name{m_rect.left, nameRow.top + 2, m_rect.right, m_rect.bottom};
    dc->drawText(m_strUnderlying, name, plat::DT_LEFT | plat::DT_WORDBREAK);
    dc->setBkMode(oldMode);
}
