#include "chart/right/DrawRStockTitle.h"

#include "chart/right/RightViewLinks.h"

#include "chart/intraday/CutStockTrend.h"
#include "chart/objects/KtRequest.h"
#include "chart/right/CutRBottom.h"
#include "chart/right/CutRMainManager.h"
#include "chart/right/QuoteRecords.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "host/StockProvider.h"
#include "host/CommandIds.h"
#include "platform/base/ClassRegistry.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

namespace {

plat::ClassRegistration<CKtBase, CDrawRStockTitle> g_registration("CDrawRStockTitle");

const ColorProperty* Colour(const char* name)
{
    CPublicData* data = GetPublicData();
    return data ? data->FindColorEntry(name) : nullptr;
}

plat::Font* NamedFont(const char* name)
{
    CPublicData* data = GetPublicData();
    FontProperty* entry = data ? data->FindFontEntry(name) : nullptr;
    return entry ? entry->GetFont() : nullptr;
}

// Linked views could draw each other's titles for ever: one such drawing at a time.
bool g_drawingLinkedPane = false;

} // namespace

CDrawRStockTitle::CDrawRStockTitle(const plat::Rect& rect) : CDrawRTable(rect)
{
    AddStyle(kRTableRowTitles | kRTableExplicitRows);
}

CDrawRStockTitle::~CDrawRStockTitle() = default;

void CDrawRStockTitle::Serialize(plat::Archive& ar) { CDrawRTable::Serialize(ar); }

int CDrawRStockTitle::BuildCells(PaneHost* view)
{
    const ColorProperty* nameColour = Colour("名称文本");
    CGridLineArray columns;
    columns.Add(GridLineInfo(0, "股票名称", 0x0900, plat::DT_RIGHT, nameColour, nullptr));
    CGridLineArray rows;
    rows.Add(GridLineInfo(0, "股票代码", 0x8A00, plat::DT_LEFT, nameColour, Colour("代码文本")));
    m_nDataRows = 1;
    CPublicData* data = GetPublicData();
    FontProperty* font = data ? data->FindFontEntry("名称标题文本") : nullptr;
    FillCells(0, 1, 1, 1, font, plat::PS_INSIDEFRAME, 1, 1, Colour("横线"), Colour("竖线"), columns, rows, view);
    m_nDataRows = 1;
    m_nRowTitleWidth = 0;
    return 1;
}

void CDrawRStockTitle::UpdateData(const StockUserInfo* records, int count, PaneHost* view)
{
    CDrawRTable::UpdateData(records, count, view);
    StockUserInfo* stock = records ? GetStock() : nullptr;
    if (GridLineInfo* row = m_rows.IsEmpty() ? nullptr : m_rows.GetAt(0))
        row->SetTitle(stock ? stock->key.codeText() : std::string());
    if (m_cells.empty())
        m_cells.resize(1);
    m_cells[0] = stock ? CutToChars(stock->GetName(), kNameChars) : std::string();
    m_rectSaved = m_rect;
    if (view)
        view->InvalidateObject(this);
}

void CDrawRStockTitle::Draw(plat::Dc* dc, const plat::Rect* clip)
{
    StockUserInfo* stock = GetStock();
    if (!dc || m_rows.IsEmpty() || !stock)
        return;
    const GridLineInfo* row = m_rows.GetAt(0);
    plat::Rect box = clip ? *clip : m_rect;
    plat::Rect strip{box.left + 4, m_rect.top, box.right - 4, m_rect.bottom};
    CPublicData* data = GetPublicData();
    std::string codeText;
    if (data)
        data->GetCodeText(codeText, &stock->key);
    else
        codeText = stock->key.codeText();
    const plat::Font old = dc->font();
    if (plat::Font* font = NamedFont("标题代码字体"))
        dc->selectFont(*font);
    const int oldMode = dc->setBkMode(plat::TRANSPARENT);
    const plat::Color oldColour = dc->setTextColor(row->valueColour ? row->valueColour->crColor : 0xFFFFFF);
    if (const ColorProperty* back = Colour("背景"))
        dc->fillSolidRect(strip, back->crColor);
    const unsigned format = unsigned(row->format) | plat::DT_VCENTER | plat::DT_SINGLELINE;
    plat::Rect codeRect = strip;
    codeRect.right = std::min(strip.right, strip.left + dc->getTextExtent(codeText).cx + 1);
    dc->drawText(codeText, codeRect, format);
    if (m_pFont && m_pFont->GetFont())
        dc->selectFont(*m_pFont->GetFont());
    plat::Rect nameRect{codeRect.right + 4, strip.top, strip.right, strip.bottom};
    if (!m_cells.empty())
        dc->drawText(m_cells[0], nameRect, format);
    dc->setTextColor(oldColour);
    dc->setBkMode(oldMode);
    dc->selectFont(old);

    PaneHost* view = GetView();
    if (!view || !view->IsViewActive() || g_drawingLinkedPane)
        return;
    PaneHost* linked = view->GetLinkedView();
    if (!linked || linked == view)
        return;
    auto* manager = dynamic_cast<CCutRMainManager*>(linked->GetMainFigure());
    CKtDrawObj* pane = manager ? manager->GetStockPane() : nullptr;
    if (!pane)
        return;
    g_drawingLinkedPane = true;
    plat::Window* window = view->GetViewWnd();
    plat::Rect client = window ? window->clientRect() : m_rect;
    pane->Draw(dc, &client);
    g_drawingLinkedPane = false;
}

int CDrawRStockTitle::ButtonAt(int x, int y) const
{
    if (!m_rect.contains(plat::Point{x, y}))
        return 0;
    static const int kParameters[] = {27, 59, 58, 57};
    const int fromRight = m_rect.right - 1 - x;
    const int strip = fromRight / kButtonWidth;
    return strip >= 0 && strip < 4 ? kParameters[strip] : 0;
}

bool CDrawRStockTitle::OnLButtonDown(std::uint32_t tab, int x, int y, PaneHost* view)
{
    if (HasStyle(kRTableHistory) || tab != kRightTabCostDistribution)
        return false;
    const int parameter = ButtonAt(x, y);
    if (parameter == 0)
        return false;
    PaneHost* own = view ? view : GetView();
    if (CKtBaseMainFrame* provider = own ? own->GetStockManager() : nullptr)
        ProviderEditFormula(provider, reinterpret_cast<void*>(std::intptr_t(parameter)), kCmdTodayIntraday);
    return true;
}

bool CDrawRStockTitle::OnMouseMove(std::uint32_t flags, int x, int y, PaneHost* view)
{
    return CDrawRTable::OnMouseMove(flags, x, y, view);
}

void CDrawRStockTitle::Repaint(PaneCanvas* view)
{
    if (!view)
        return;
    m_rectSaved = m_rect;
    view->InvalidateObject(this);
}

void CDrawRStockTitle::OnReceiveData(const CommEventRecord* record, PaneHost* view)
{
    int length = 0;
    const std::uint8_t* p = AnswerPacketOf(record, &length);
    StockUserInfo* stock = GetStock();
    if (!p || !stock || length < kRequestHeaderSize - 2 || !IsCurrentReply(p, length))
        return;
    const bool history = HasStyle(kRTableHistory) != 0;
    if (IsReplyType(p, length, 0)) {
        const std::uint8_t* item = nullptr;
        if (!history && IsVisible() && FindReplyItem(p, length, &item, stock, nullptr) >= 0)
            Repaint(view);
        return;
    }
    if (!IsReplyForStock(p, length, stock))
        return;
    const std::uint16_t type = std::uint16_t(p[0] | (p[1] << 8));
    if (type == 0x0304 || type == 0x0309) {
        if (!history || length < 20)
            return;
        const std::int32_t date = std::int32_t(std::uint32_t(p[16]) | (std::uint32_t(p[17]) << 8) |
                                               (std::uint32_t(p[18]) << 16) | (std::uint32_t(p[19]) << 24));
        if (!IsShownHistoryDay(view, date))
            return;
    } else if (history && (type == 0x0201 || type == 0x0301 || type == 0x0305)) {
        return;
    }
    Repaint(view);
}
