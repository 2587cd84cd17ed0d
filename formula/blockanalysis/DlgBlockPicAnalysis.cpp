#include "formula/blockanalysis/DlgBlockPicAnalysis.h"

#include "common/instruments/StockUserInfo.h"
#include "formula/data/DragDataInfo.h"
#include "formula/manager/LibraryState.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ListBox.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Pen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace formula {

namespace {

constexpr int kPlotLeft = 35;
constexpr int kPlotTop = 20;
constexpr int kPlotRight = 5;
constexpr int kPlotBottom = 20;
constexpr plat::Color kPicWhite = plat::rgb(255, 255, 255);
constexpr plat::Color kPicBlack = plat::rgb(0, 0, 0);

plat::DialogTemplate PicTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgBlockPicId;
    t.caption = "...分析";
    t.rect = {0, 0, 360, 220};
    t.add(plat::DlgItemKind::ListBox, kIdPicList, {}, {7, 7, 100, 170},
          plat::LBS_NOTIFY | plat::WS_VSCROLL | plat::WS_BORDER);
    t.ltext({}, kIdPicFrame, {112, 7, 241, 206}, plat::WS_DISABLED);
    t.groupBox("注", plat::IDC_STATIC, {7, 180, 100, 33});
    t.ltext("  双击列表框某项可查看对应项在图中位置！", plat::IDC_STATIC, {11, 190, 92, 20});
    return t;
}

// The values of an instrument that hold every project (as the statistics take them), else null.
const BlockCalcRet* ProjectValues(const BlockTypeInfo& tab, int index, int formula)
{
    if (formula < 0)
        return nullptr;
    const size_t projects = tab.formulaNames ? tab.formulaNames->size() : 0;
    return ValuesOf(tab, index, std::max(projects, size_t(formula) + 1));
}

// "%.1f" without trailing zeros and point.
std::string ShortNumber(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", v);
    std::string s = text;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

int DivisionsTo99(double value)
{
    long long v = std::llabs((long long)value);
    int n = 0;
    while (v > 99) {
        v /= 10;
        ++n;
    }
    return n;
}

} // namespace

int PicValueRange::ClassOf(double value) const
{
    const double w = Width();
    if (!(w > 0) || !std::isfinite(value))
        return -1;
    int j = int(std::floor((value - minimum) / w));
    // The class test itself decides at the edges.
    if (j >= 0 && j < kPicClasses && minimum + j * w > value)
        --j;
    if (j + 1 >= 0 && j + 1 < kPicClasses && value >= minimum + (j + 1) * w)
        ++j;
    if (j < 0 || j >= kPicClasses || value < minimum + j * w || value >= minimum + (j + 1) * w)
        return -1;
    return j;
}

PicValueRange PicRangeOf(const BlockTypeInfo& tab, int formulaIndex)
{
    PicValueRange range;
    bool any = false;
    for (size_t i = 0; i < tab.stocks.size(); ++i) {
        const BlockCalcRet* values = ProjectValues(tab, int(i), formulaIndex);
        if (!values)
            continue;
        const double v = (*values)[size_t(formulaIndex)];
        if (!std::isfinite(v))
            continue;
        if (!any || v < range.minimum)
            range.minimum = v;
        if (!any || v > range.maximum)
            range.maximum = v;
        any = true;
    }
    const double grow = std::fabs(range.maximum) / 100;
    range.maximum += grow != 0 ? grow : 1;
    return range;
}

int32_t PicScaleOf(const std::array<int32_t, kPicClasses>& classes)
{
    const int32_t m = *std::max_element(classes.begin(), classes.end());
    return m + m / 10 + 1;
}

int64_t PicDivisorOf(double minimum, double maximum)
{
    const int n = std::max(DivisionsTo99(maximum), DivisionsTo99(minimum));
    int64_t divisor = 1;
    for (int i = 0; i < n && divisor < INT64_MAX / 10; ++i)
        divisor *= 10;
    return divisor;
}

std::string PicUnitLabel(int64_t divisor)
{
    const struct {
        int64_t unit;
        const char* format;
    } units[] = {{100000000, "X%lld亿"}, {1000000, "X%lld百万"}, {10000, "X%lld万"}, {1000, "X%lld千"}, {100, "X%lld百"}};
    char text[64];
    for (const auto& u : units)
        if (divisor >= u.unit) {
            std::snprintf(text, sizeof text, u.format, (long long)(divisor / u.unit));
            return text;
        }
    std::snprintf(text, sizeof text, "X%lld", (long long)divisor);
    return text;
}

CDlgBlockPicAnalysis::CDlgBlockPicAnalysis(plat::Window* parent, BlockTypeInfo* tab, const TabStockSortData* index,
                                           int block, int column)
    : COstBaseDialog(PicTemplate(), parent), m_pTab(tab), m_pIndex(index), m_nBlock(block), m_nFormula(column - 2)
{
}

bool CDlgBlockPicAnalysis::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    const BlockInfo* block = m_pTab && m_nBlock >= 0 && size_t(m_nBlock) < m_pTab->blocks.size()
                                 ? m_pTab->blocks[size_t(m_nBlock)].get()
                                 : nullptr;
    if (block) {
        m_strCaption = block->name;
        setText(m_strCaption);
    }
    if (plat::Window* frame = item(kIdPicFrame)) {
        m_rcChart = screenToClient(frame->windowRect());
        frame->show(plat::SW_HIDE); // only its place is used
    }
    m_vStep = double(m_rcChart.height() - 40) / 100;
    m_hStep = double(m_rcChart.width() - 35) / 100;
    if (!m_pTab)
        return true;
    m_range = PicRangeOf(*m_pTab, m_nFormula);
    for (size_t i = 0; i < m_pTab->stocks.size(); ++i)
        if (const BlockCalcRet* values = ProjectValues(*m_pTab, int(i), m_nFormula)) {
            const int j = m_range.ClassOf((*values)[size_t(m_nFormula)]);
            if (j >= 0)
                ++m_groupClasses[size_t(j)];
        }
    auto* list = itemAs<plat::ListBox>(kIdPicList);
    if (block && m_pIndex)
        for (const StockUserInfo* stock : block->stocks) {
            if (!stock)
                continue;
            const int at = m_pIndex->Find(stock->key);
            if (at < 0)
                continue;
            const BlockCalcRet* values = ProjectValues(*m_pTab, at, m_nFormula);
            const double v = values ? (*values)[size_t(m_nFormula)] : 0.0;
            char text[128];
            std::snprintf(text, sizeof text, " (%.3f)", v);
            if (list)
                list->addString(stock->GetName() + text);
            const int j = m_range.ClassOf(v);
            if (j >= 0)
                ++m_blockClasses[size_t(j)];
        }
    m_nBlockScale = PicScaleOf(m_blockClasses);
    m_nGroupScale = PicScaleOf(m_groupClasses);
    return true;
}

void CDlgBlockPicAnalysis::OnListDoubleClick()
{
    auto* list = itemAs<plat::ListBox>(kIdPicList);
    if (!list || !m_pTab)
        return;
    const int selected = list->getCurSel();
    if (selected < 0)
        return;
    std::string text = list->getText(selected);
    text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
    const size_t cut = text.rfind(" (");
    const std::string name = cut == std::string::npos ? text : text.substr(0, cut);
    for (size_t i = 0; i < m_pTab->stocks.size(); ++i) {
        const StockUserInfo* stock = m_pTab->stocks[i];
        if (!stock || stock->GetName() != name)
            continue;
        DragDataInfo drag;
        uint8_t code[CodeInfo::kImageSize];
        stock->key.toBytes(code);
        drag.SetCode(code);
        const plat::MsgId message = plat::registerMessage(kMsgCompileDragData);
        plat::sendMessage(Library().mainWindow, message, plat::WParam(message), reinterpret_cast<plat::LParam>(&drag));
        if (const BlockCalcRet* values = ProjectValues(*m_pTab, int(i), m_nFormula)) {
            const int j = m_range.ClassOf((*values)[size_t(m_nFormula)]);
            if (j >= 0 && j < kPicClasses) {
                m_nSelected = j;
                invalidate(false);
            }
        }
        return;
    }
}

bool CDlgBlockPicAnalysis::onCommand(uint32_t id, uint32_t code, plat::WindowId from)
{
    if (id == uint32_t(kIdPicList) && code == plat::LBN_DBLCLK) {
        OnListDoubleClick();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

void CDlgBlockPicAnalysis::onCancel() { destroy(); }

void CDlgBlockPicAnalysis::onPaint(plat::Dc& dc)
{
    if (m_background == plat::kNoColor)
        m_background = dc.getPixel(1, 1);
    PaintChart(dc);
}

void CDlgBlockPicAnalysis::PaintChart(plat::Dc& dc)
{
    const int L = m_rcChart.left, T = m_rcChart.top, R = m_rcChart.right, B = m_rcChart.bottom;
    const int PL = L + kPlotLeft, PT = T + kPlotTop, PR = R - kPlotRight, PB = B - kPlotBottom;
    if (m_background != plat::kNoColor)
        dc.setBkColor(m_background);
    // Frame.
    const plat::Pen white(plat::PS_SOLID, 1, kPicWhite);
    const plat::Brush whiteBrush(kPicWhite);
    dc.selectPen(white);
    dc.selectBrush(whiteBrush);
    dc.rectangle(PL, PT, PR, PB);
    dc.drawFocusRect(plat::Rect{PL, PT, PR, PB});
    // Vertical grid and the count labels.
    const plat::Pen dotted(plat::PS_DOT, 1, kPicBlack);
    dc.selectPen(dotted);
    const int q = int(m_hStep * 100 * 0.25);
    for (int m = 1; m <= 3; ++m) {
        dc.moveTo(PL + m * q, PB);
        dc.lineTo(PL + m * q, PT);
    }
    dc.setTextAlign(plat::TA_LEFT | plat::TA_TOP);
    for (int m = 0; m <= 4; m += 2) {
        const double block = m_nBlockScale * m * 0.25;
        const double group = m_nGroupScale * m * 0.25;
        char text[64];
        std::string blockText, groupText;
        if (m == 2) {
            blockText = ShortNumber(block);
            groupText = ShortNumber(group);
        } else {
            std::snprintf(text, sizeof text, "%.0f", block);
            blockText = text;
            std::snprintf(text, sizeof text, "%.0f", group);
            groupText = text;
        }
        dc.setTextColor(kPicBlockColor);
        dc.textOut(PL + m * q, PT - 20, blockText);
        dc.setTextColor(kPicGroupColor);
        dc.textOut(PL + m * q, PB + 2, groupText);
    }
    // Horizontal grid and the value labels.
    dc.setTextColor(kPicBlack);
    const int s = int(m_vStep * 100 / 10);
    for (int k = 1; k <= 9; ++k) {
        dc.moveTo(PL, PT + k * s);
        dc.lineTo(PR, PT + k * s);
    }
    const int64_t divisor = PicDivisorOf(m_range.minimum, m_range.maximum);
    dc.setTextAlign(plat::TA_RIGHT | plat::TA_BASELINE);
    for (int k = 0; k <= 10; ++k) {
        char text[64];
        std::snprintf(text, sizeof text, "%.1f",
                      (m_range.minimum + k * (m_range.maximum - m_range.minimum) / 10) / double(divisor));
        dc.textOut(PL - 2, PB - k * s, text);
    }
    dc.textOut(PL - 2, B, PicUnitLabel(divisor));
    // The histograms: the group's first, the block's over it.
    const struct {
        const std::array<int32_t, kPicClasses>* classes;
        int32_t scale;
        plat::Color color;
        int width;
    } bars[] = {{&m_groupClasses, m_nGroupScale, kPicGroupColor, 2}, {&m_blockClasses, m_nBlockScale, kPicBlockColor, 1}};
    for (const auto& bar : bars) {
        const plat::Pen pen(plat::PS_SOLID, bar.width, bar.color);
        dc.selectPen(pen);
        for (int j = 0; j < kPicClasses; ++j) {
            const int32_t c = (*bar.classes)[size_t(j)];
            if (c <= 0 || bar.scale <= 0)
                continue;
            const int y = int(PB - j * m_vStep);
            dc.moveTo(PL, y);
            dc.lineTo(int(double(c) * 100 / bar.scale * m_hStep + PL), y);
        }
    }
    PaintMarkers(dc);
}

void CDlgBlockPicAnalysis::PaintMarkers(plat::Dc& dc)
{
    const int L = m_rcChart.left, T = m_rcChart.top, R = m_rcChart.right, B = m_rcChart.bottom;
    const int j = m_nSelected;
    if (j < 0 || j >= kPicClasses)
        return;
    const plat::Brush red(kPicBlockColor);
    const plat::Pen white(plat::PS_SOLID, 1, kPicWhite);
    dc.selectBrush(red);
    dc.selectPen(white);
    dc.rectangle(R - 5, T + 18, R, B - 20);
    const int y = B - (int(j * m_vStep) + 20);
    dc.fillSolidRect(plat::Rect{R - 5, y - 4, R, y}, kPicWhite);
    const auto at = [this](int32_t count, int32_t scale) {
        return scale > 0 ? int(double(count) * 100 / scale * m_hStep) : 0;
    };
    dc.selectBrush(red);
    dc.rectangle(L + 35, T + 15, R, T + 20);
    const int xb = L + at(m_blockClasses[size_t(j)], m_nBlockScale) + 35;
    dc.fillSolidRect(plat::Rect{xb, T + 15, xb + 4, T + 20}, kPicWhite);
    dc.selectBrush(red);
    dc.rectangle(L + 35, B - 20, R, B - 15);
    const int xg = L + at(m_groupClasses[size_t(j)], m_nGroupScale) + 35;
    dc.fillSolidRect(plat::Rect{xg, B - 20, xg + 4, B - 15}, kPicWhite);
}

} // namespace formula
