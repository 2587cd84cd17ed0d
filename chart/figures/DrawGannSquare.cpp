#include "chart/figures/DrawGannSquare.h"

#include "chart/resources/ChartFigureResources.h"
#include "common/UpdateProgramThread.h"
#include "dialogs/DlgGannParams.h"
#include "platform/base/ClassRegistry.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Pen.h"
#include "host/PaneHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

plat::ClassRegistration<CKtBase, CDrawGannSquare> g_squareRegistration("CDrawGannSquare");

} // namespace

int CDrawGannSquare::s_bShowNumbers = 0;
int CDrawGannSquare::s_bPricesFit = 1;

CDrawGannSquare::CDrawGannSquare()
{
    SetTag(2);
    // A fixed id, whatever the id counter: the page finds the figure by it.
    m_nObjectId = kObjectId;
    SetHelpID("[江恩正方]");
}

CDrawGannSquare::~CDrawGannSquare() = default;

void CDrawGannSquare::SetGridSize(int size)
{
    m_nColumns = m_nRows = std::clamp(size, 1, kMaxCells);
    InvalidateLayout();
}

void CDrawGannSquare::SetSupport(bool support)
{
    m_bSupport = support ? 1 : 0;
    InvalidateLayout();
}

void CDrawGannSquare::SetNormalOrder(bool normal)
{
    m_bNormalOrder = normal ? 1 : 0;
    InvalidateLayout();
}

const CDrawGannSquare::CellParam* CDrawGannSquare::GetCell(int number) const
{
    if (number < 1 || number > int(m_cells.size()))
        return nullptr;
    return m_cells[std::size_t(number - 1)].get();
}

float CDrawGannSquare::PriceOf(int number) const
{
    const float distance = float(number - 1) * m_fCoefficient;
    return m_bSupport ? m_fStartPrice - distance : m_fStartPrice + distance;
}

std::string CDrawGannSquare::GetTitleText() const
{
    char format[160];
    std::snprintf(format, sizeof format, "江恩正方   起始价格:%%.%df   变换系数:%%.3f   格数:%%d   %%s   %%s   ",
                  int(m_nDecimals > 9 ? 9 : m_nDecimals));
    char text[320];
    std::snprintf(text, sizeof text, format, double(m_fStartPrice), double(m_fCoefficient), int(m_nColumns),
                  m_bSupport ? "支撑位" : "阻力位", m_bNormalOrder ? "普通排列" : "逆时针螺旋排列");
    return std::string(text) + (s_bShowNumbers || !s_bPricesFit ? "显示编号" : "显示价格");
}

int CDrawGannSquare::TrackPopupMenu(int, int, int)
{
    RegisterChartFigureResources();
    return int(IDR_GANN_SQUARE_MENU);
}

int CDrawGannSquare::EditParameters()
{
    if (!m_pView)
        return 0;
    GannSquareParams params;
    params.startPrice = m_fStartPrice;
    params.step = m_fCoefficient;
    params.cells = m_nColumns;
    params.arrangement = m_bNormalOrder;
    params.algorithm = m_bSupport;
    params.showNumbers = s_bShowNumbers;
    if (!m_pView->EditGannParams(kSquareDialog, &params))
        return 0;
    bool changed = false;
    if (float(params.startPrice) != m_fStartPrice) {
        m_fStartPrice = float(params.startPrice);
        changed = true;
    }
    if (float(params.step) != m_fCoefficient) {
        m_fCoefficient = float(params.step);
        changed = true;
    }
    const int size = std::clamp(params.cells, 1, kMaxCells);
    if (size != m_nColumns) {
        m_nColumns = m_nRows = size;
        changed = true;
    }
    if ((params.algorithm != 0) != (m_bSupport != 0)) {
        m_bSupport = params.algorithm ? 1 : 0;
        changed = true;
    }
    if ((params.arrangement != 0) != (m_bNormalOrder != 0)) {
        m_bNormalOrder = params.arrangement ? 1 : 0;
        changed = true;
    }
    if (params.showNumbers != s_bShowNumbers) {
        s_bShowNumbers = params.showNumbers;
        changed = true;
    }
    if (!changed)
        return 0;
    InvalidateLayout();
    RedrawSelf();
    return 1;
}

void CDrawGannSquare::WalkNumbers()
{
    for (auto& column : m_grid)
        for (std::int32_t& n : column)
            n = 0;
    const int cols = m_nColumns, rows = m_nRows;
    const int h = cols / 2, v = rows / 2;
    int x = m_bNormalOrder ? 0 : h;
    int y = m_bNormalOrder ? rows - 1 : v;
    const int last = cols * rows;
    for (int n = 1; n <= last; ++n) {
        m_grid[x][y] = n;
        if (m_bNormalOrder) {
            if (x == cols - 1 && y == 0)
                return;
            if (y > 0) {
                --y;
            } else {
                ++x;
                y = rows - 1;
            }
            continue;
        }
        if (x == cols - 1 && y == rows - 1)
            return;
        if (x == h && y == v) {
            ++x;
        } else {
            const int dx = std::abs(x - h), dy = std::abs(y - v);
            if (x >= h && y >= v)
                dx <= dy ? ++x : --y;
            else if (x >= h)
                dx <= dy ? --x : --y;
            else if (y >= v)
                dx <= dy ? ++x : ++y;
            else
                dx < dy ? --x : ++y;
        }
        // An even size runs out of the grid before it fills it.
        if (x < 0 || x >= cols || y < 0 || y >= rows)
            return;
    }
}

int CDrawGannSquare::RecalcLayout()
{
    if (CDrawGannBase::RecalcLayout() == 1)
        return 1;
    WalkNumbers();
    m_cells.clear();
    const plat::Rect l = ZoomedLayoutRect();
    const int w = l.width() / m_nColumns, h = l.height() / m_nRows;
    const float base = m_fStartPrice == 0.0f ? 1.0f : m_fStartPrice;
    std::vector<plat::Point> where(std::size_t(m_nColumns * m_nRows) + 1, plat::Point{-1, -1});
    for (int x = 0; x < m_nColumns; ++x)
        for (int y = 0; y < m_nRows; ++y)
            if (m_grid[x][y] > 0 && where[std::size_t(m_grid[x][y])].x < 0)
                where[std::size_t(m_grid[x][y])] = {x, y};
    for (int n = 1; n <= m_nColumns * m_nRows; ++n) {
        const plat::Point at = where[std::size_t(n)];
        if (at.x < 0)
            break;
        auto cell = std::make_unique<CellParam>();
        cell->number = n;
        cell->rect = {l.left + at.x * w + 2, l.top + at.y * h + 2, l.left + (at.x + 1) * w, l.top + (at.y + 1) * h};
        const float price = PriceOf(n);
        std::snprintf(cell->text, sizeof cell->text, "%.3f", double(price));
        cell->degrees = float(n - 1) * 0.36f;
        cell->percent = (price - m_fStartPrice) * 100.0f / base;
        m_cells.push_back(std::move(cell));
    }
    return 1;
}

bool CDrawGannSquare::HitCell(int x, int y, int* column, int* row) const
{
    plat::Rect l = ZoomedLayoutRect();
    l.offset(m_ptOffset.x, m_ptOffset.y);
    if (!l.contains({x, y}) || m_nColumns <= 0 || m_nRows <= 0)
        return false;
    const double w = double(l.width()) / m_nColumns, h = double(l.height()) / m_nRows;
    if (w == 0 || h == 0)
        return false;
    *column = std::clamp(int((x - l.left) / w), 0, m_nColumns - 1);
    *row = std::clamp(int((y - l.top) / h), 0, m_nRows - 1);
    return true;
}

bool CDrawGannSquare::SelectAt(std::uint32_t, int x, int y)
{
    int column = 0, row = 0;
    if (!HitCell(x, y, &column, &row))
        return false;
    const int n = m_grid[column][row];
    if (n < 0 || n > int(m_cells.size()))
        return false;
    m_nSelected = n;
    RedrawSelf();
    return true;
}

int CDrawGannSquare::GetTipText(DataTipInfo* tip, int x, int y)
{
    if (!tip)
        return 0;
    *tip = DataTipInfo{};
    int column = 0, row = 0;
    if (!HitCell(x, y, &column, &row))
        return 0;
    const CellParam* cell = GetCell(m_grid[column][row]);
    if (!cell)
        return 0;
    tip->title = "江恩工具";
    char text[160];
    std::snprintf(text, sizeof text, "编号：%d\r\n数据：%s\r\n度数：%.2f\r\n百分比：%.2f%%", int(cell->number), cell->text,
                  double(cell->degrees), double(cell->percent));
    tip->text = text;
    return 1;
}

void CDrawGannSquare::Draw(plat::Dc* dc, const plat::Rect* rect)
{
    CDrawGannBase::Draw(dc, rect);
    if (!dc)
        return;
    const int oldMode = dc->setBkMode(plat::TRANSPARENT);
    const plat::Color back = NamedColor("背景", plat::rgb(0, 0, 0));
    dc->fillSolidRect(m_rect, back);

    const plat::Rect l = ZoomedLayoutRect();
    const int cellWidth = m_nColumns > 0 ? l.width() / m_nColumns : 0;
    const plat::Font axis = NamedFont("横向坐标");
    const plat::Font oldFont = dc->selectFont(axis);
    const int cells = m_nColumns * m_nRows;
    char widest[32];
    if (s_bShowNumbers)
        std::snprintf(widest, sizeof widest, "%d", cells);
    else
        std::snprintf(widest, sizeof widest, "%.3f",
                      double(m_bSupport ? m_fStartPrice : m_fStartPrice + float(cells - 1) * m_fCoefficient));
    plat::LogFont lf = axis.logFont();
    if (dc->getTextExtent(widest).cx > cellWidth) {
        lf.height = 12;
        lf.width = 4;
    }
    m_pFont = std::make_unique<plat::Font>(lf);
    dc->selectFont(*m_pFont);
    s_bPricesFit = 1;
    if (!s_bShowNumbers)
        s_bPricesFit = cellWidth - 2 >= dc->getTextExtent(widest).cx ? 1 : 0;

    const plat::Color oldText = dc->setTextColor(NamedColor("固定文本", plat::rgb(192, 192, 192)));
    const plat::Pen oldPen = dc->selectPen(plat::Pen(plat::PS_SOLID, 1, NamedColor("竖线", plat::rgb(128, 0, 0))));
    const int hc = m_nColumns / 2, vc = m_nRows / 2;
    const bool numbers = s_bShowNumbers || !s_bPricesFit;
    for (int x = 0; x < m_nColumns; ++x)
        for (int y = 0; y < m_nRows; ++y) {
            const CellParam* cell = GetCell(m_grid[x][y]);
            if (!cell)
                continue;
            plat::Color fill = back;
            if (x == hc && y == vc)
                fill = m_crCentre;
            else if (cell->number == m_nSelected)
                fill = m_crSelected;
            else if (x == hc || y == vc)
                fill = m_crCentreLine;
            else if (std::abs(y - vc) == std::abs(x - hc))
                fill = m_crDiagonal;
            plat::Rect r = cell->rect;
            r.offset(m_ptOffset.x, m_ptOffset.y);
            if (r.right <= m_rectSaved.left || r.left >= m_rectSaved.right || r.bottom <= m_rectSaved.top ||
                r.top >= m_rectSaved.bottom)
                continue;
            dc->fillSolidRect(r, fill);
            const std::string text = numbers ? std::to_string(cell->number) : std::string(cell->text);
            plat::Rect box = r;
            dc->drawText(text, box, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOCLIP);
            dc->moveTo(r.left, r.top);
            dc->lineTo(r.right - 1, r.top);
            dc->lineTo(r.right - 1, r.bottom - 1);
            dc->lineTo(r.left, r.bottom - 1);
            dc->lineTo(r.left, r.top);
        }
    dc->selectPen(oldPen);
    dc->setTextColor(oldText);
    dc->selectFont(oldFont);
    DrawTitleBar(dc);
    dc->setBkMode(oldMode);
}
