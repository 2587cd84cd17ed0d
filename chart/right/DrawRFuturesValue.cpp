#include "chart/right/DrawRFuturesValue.h"

#include <algorithm>
#include <cstdlib>

#include "chart/objects/KtRequest.h"
#include "chart/right/QuoteRecords.h"
#include "chart/right/RightTableText.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/MarketTypes.h"
#include "platform/base/ClassRegistry.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Input.h"
#include "host/PaneHost.h"

using righttext::Colour;
using righttext::LongText;
using righttext::ReadI32;
using righttext::ReadU16;

namespace {

plat::ClassRegistration<CKtBase, CDrawRFuturesValue> g_registration("CDrawRFuturesValue");

constexpr std::uint32_t kValueNoCross = 0x10000000;
constexpr std::int32_t kPageStyleTwoBlocks = 0x10;  // bit 4 of the page style id
constexpr int kReferenceAt = 28;
constexpr int kValuesAt = 52;

} // namespace

CDrawRFuturesValue::CDrawRFuturesValue(const plat::Rect& rect) : CDrawRTable(rect)
{
    AddStyle(kValueNoCross);
    RemoveStyle(kRTableStyleFeatures);
}

CDrawRFuturesValue::~CDrawRFuturesValue() = default;

void CDrawRFuturesValue::Serialize(plat::Archive& ar) { CDrawRTable::Serialize(ar); }

void CDrawRFuturesValue::BuildCells(PaneHost* view)
{
    static const char* const kTitles[kLines] = {"10天均价", "20天均价", "50天均价", "月最高", "月最低", "52周最高", "52周最低"};
    CPublicData* data = GetPublicData();
    const bool twoBlocks = data && data->TestStyleFlag(kPageStyleTwoBlocks);
    const ColorProperty* fixed = Colour("固定文本");
    const ColorProperty* across = Colour("横线");
    const ColorProperty* down = Colour("竖线");
    CGridLineArray columns;
    columns.Add(GridLineInfo(0, "", 0x0300, plat::DT_RIGHT, fixed, nullptr));
    CGridLineArray rows;
    for (const char* title : kTitles)
        rows.Add(GridLineInfo(0, twoBlocks ? std::string("  ") + title : std::string(title), 0x0A00, plat::DT_RIGHT,
                              fixed, nullptr));
    FontProperty* font = data ? data->FindFontEntry("固定文本") : nullptr;
    m_nDataRows = kLines;
    FillCells(0, 1, twoBlocks ? 4 : kLines, twoBlocks ? 2 : 1, font, plat::PS_INSIDEFRAME, 1, 1, across, down,
              columns, rows, view);
    m_nDataRows = kLines;
}

std::uint8_t* CDrawRFuturesValue::GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength,
                                                 int type, int reserved, std::vector<std::uint8_t*>* buffers,
                                                 std::vector<std::uint16_t>* lengths)
{
    // The base's quote request, of the statistics type.
    std::uint8_t* packet = CDrawRTable::GetRequestData(stock, serial, outLength, type, reserved, buffers, lengths);
    if (packet) {
        packet[kRequestTypeAt] = std::uint8_t(kStatisticsRequestType);
        packet[kRequestTypeAt + 1] = std::uint8_t(kStatisticsRequestType >> 8);
    }
    return packet;
}

bool CDrawRFuturesValue::ApplyStatistics(const std::uint8_t* p, int length, plat::Dc* dc)
{
    StockUserInfo* stock = GetStock();
    if (!p || !stock || length < kValuesAt + 4 * kLines)
        return false;
    const int P = GetPriceUnit(&stock->key);
    const int D = GetPriceDecimals(&stock->key);
    const std::int32_t reference = ReadI32(p + kReferenceAt);
    for (int i = 0; i < kLines; ++i)
        SetCellText(0, i, LongText(ReadI32(p + kValuesAt + 4 * i), reference, P, D), dc);
    return true;
}

void CDrawRFuturesValue::OnReceiveData(const CommEventRecord* record, PaneHost* view)
{
    int length = 0;
    const std::uint8_t* p = AnswerPacketOf(record, &length);
    StockUserInfo* stock = GetStock();
    if (!p || !stock || length < kRequestHeaderSize || !IsCurrentReply(p, length))
        return;
    switch (ReadU16(p)) {
    case kStatisticsRequestType:
        if (!IsReplyForStock(p, length, stock) || !ApplyStatistics(p, length, nullptr))
            return;
        break;
    case 0x0A01:
    case 0x0201:
    case 0x0301:
    case 0x0E06:
    case 0x0305:
        break;  // only redrawn
    default:
        return;
    }
    if (view) {
        m_rectSaved = m_rect;
        view->InvalidateObject(this);
    }
}

bool CDrawRFuturesValue::OnMouseWheel(std::uint32_t, short delta, int x, int y) { return WheelToKeys(delta, x, y); }

int CDrawRFuturesValue::OnToolKey(std::uint32_t key, std::uint32_t, std::uint32_t, PaneHost* view)
{
    if (m_cells.empty() || m_nDataRows <= 0 || m_nFirstRow < 0)
        return 0;
    if (view)
        view->InvalidateObject(this);
    const int per = std::max(1, m_nRowsPerBlock);
    int row = m_nFirstRow;
    switch (key) {
    case plat::VK_LEFT:
        if (m_nBlocks < 2 || row - per < 0)
            return 0;
        row -= per;
        break;
    case plat::VK_UP:
        if (row <= 0)
            return 0;
        --row;
        break;
    case plat::VK_RIGHT:
        if (m_nBlocks < 2)
            return 0;
        row += per;
        if (row > m_nDataRows)
            row %= per;
        break;
    case plat::VK_DOWN:
        if (row + 1 >= m_nDataRows)
            return 0;
        ++row;
        break;
    default:
        return 0;
    }
    plat::Rect cell;
    if (view && GetCellRect(m_nFirstColumn, row, &cell))
        view->OnPaneEvent(cell.left, cell.top, cell.right, cell.bottom);
    SetFirstVisible(view, m_nFirstColumn, row);
    if (view)
        view->InvalidateObject(this);
    return 1;
}
