// The moving cost distribution: settings, layer colours, computation and drawing.
#include "chart/painter/MoveCost.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/AppServices.h"
#include "chart/KLineData.h"
#include "chart/MoveCostState.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/painter/GraphicsSupport.h"
#include "formula/data/KtDataSource.h"
#include "platform/base/NumberText.h"
#include "platform/paint/DcSelect.h"

using namespace gfx_support;

namespace {

// The finance item of the window rule, in units of 10000 shares.
constexpr int kMoveCostFinanceItem = 11151;
constexpr double kMoveCostFinanceScale = 10000.0;
// The missing float capital.
constexpr double kMoveCostMissing = -2147483648.0;
// Every third row of the total layer is drawn.
constexpr int kMoveCostSparseRows = 3;
// The whole-plot distribution starts this far below the plot top.
constexpr int kMoveCostTopGap = 9;
// Texts: 16 widths of "A" wide, 5 pixels in from the right; legend text 2 pixels in.
constexpr int kMoveCostTextChars = 16;
constexpr int kMoveCostTextRightGap = 5;
constexpr int kMoveCostLegendIndent = 2;

void MoveCostPut32(std::uint8_t* p, std::int32_t v)
{
    const auto u = std::uint32_t(v);
    p[0] = std::uint8_t(u);
    p[1] = std::uint8_t(u >> 8);
    p[2] = std::uint8_t(u >> 16);
    p[3] = std::uint8_t(u >> 24);
}

std::int32_t MoveCostGet32(const std::uint8_t* p)
{
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24);
}

// The fields in image order.
template <typename Settings, typename Visit>
void MoveCostFields(Settings& s, Visit visit)
{
    visit(s.nMode);
    for (auto& v : s.nReserved)
        visit(v);
    for (auto& v : s.aGroups)
        visit(v);
    for (auto& v : s.aDaysBefore)
        visit(v);
    for (auto& v : s.aDaysWithin)
        visit(v);
    visit(s.nDaysBefore);
    visit(s.nDaysWithin);
}

// Every component modulo 256.
plat::Color MoveCostRgb(int r, int g, int b)
{
    return plat::rgb(std::uint8_t(r & 0xFF), std::uint8_t(g & 0xFF), std::uint8_t(b & 0xFF));
}

// The layer of a bar of age a by the ascending day limits; L unchanged when no rule applies.
void MoveCostLayerByLimits(const std::array<std::int32_t, kMoveCostLimits>& days, int n, int a, bool inWindow,
                           int* L)
{
    for (int k = 0; k < n; ++k) {
        if (k < n - 1 && days[std::size_t(k)] <= a && a <= days[std::size_t(k + 1)]) {
            *L = k + 1;
            return;
        }
        if (a < days[0]) {
            *L = 0;
            return;
        }
        if (inWindow && a > days[std::size_t(n - 1)]) {
            *L = n;
            return;
        }
    }
}

float MoveCostLayerSum(const double* layer, int rows)
{
    float sum = 0.0f;
    for (int r = 0; r < rows; ++r)
        sum += float(layer[r]);
    return sum;
}

} // namespace

std::array<std::uint8_t, MoveCostSettings::kImageSize> MoveCostSettings::ToBytes() const
{
    std::array<std::uint8_t, kImageSize> out{};
    std::size_t at = 0;
    MoveCostFields(*this, [&](const std::int32_t& v) {
        MoveCostPut32(out.data() + at, v);
        at += 4;
    });
    return out;
}

bool MoveCostSettings::FromBytes(const std::uint8_t* bytes, std::size_t length)
{
    if (!bytes || length != kImageSize)
        return false;
    std::size_t at = 0;
    MoveCostFields(*this, [&](std::int32_t& v) {
        v = MoveCostGet32(bytes + at);
        at += 4;
    });
    return true;
}

static_assert(sizeof(std::int32_t) * (1 + 4 + 3 * kMoveCostLimits + 2) == MoveCostSettings::kImageSize);

MoveCostSettings* GetMoveCostSettings()
{
    static MoveCostSettings settings;
    return &settings;
}

bool LoadMoveCostSettings()
{
    const AppServices* app = GetAppServices();
    if (!app)
        return false;
    const std::vector<std::uint8_t> bytes = app->GetProfileBinary(kMoveCostSection, kMoveCostEntry);
    return GetMoveCostSettings()->FromBytes(bytes.data(), bytes.size());
}

bool SaveMoveCostSettings()
{
    AppServices* app = GetAppServices();
    if (!app)
        return false;
    const auto bytes = GetMoveCostSettings()->ToBytes();
    return app->WriteProfileBinary(kMoveCostSection, kMoveCostEntry, bytes.data(), bytes.size());
}

MoveCostColors* GetMoveCostColors()
{
    static MoveCostColors colors;
    return &colors;
}

plat::Color MoveCostLayerColor(bool before, plat::Color base, int place)
{
    const int R = plat::redOf(base), B = plat::blueOf(base);
    if (before) return place == 0 ? MoveCostRgb(R, 255, 0) : MoveCostRgb(R, 28 * (place - 1), B);
    return place == 10 ? MoveCostRgb(R, 255, 0) : MoveCostRgb(R, 28 * place, 255 - 28 * place);
}

void ApplyMoveCostColors()
{
    MoveCostColors* colors = GetMoveCostColors();
    for (int i = 0; i < kMoveCostLayers; ++i)
        if (!colors->layers[std::size_t(i)]) {
            colors->layers[std::size_t(i)] = std::make_unique<CGraphics::MoveCostParam>();
            colors->layers[std::size_t(i)]->nIndex = std::int8_t(i);
        }
    CPublicData* pd = GetPublicData();
    const char* name = nullptr;
    if (pd->HasOptions(kOptMoveCostBefore, 0))
        name = "火焰山";
    else if (pd->HasOptions(kOptMoveCostWithin, 0))
        name = "活跃度";
    else if (pd->HasOptions(kOptMoveCostPlain, 0))
        name = "成本分布";
    const ColorProperty* base = name ? NamedColor(name) : nullptr;
    if (!base)
        return;
    colors->entry = *base;
    const int R = plat::redOf(base->crColor), G = plat::greenOf(base->crColor), B = plat::blueOf(base->crColor);
    for (int i = 0; i < kMoveCostLayers; ++i) {
        plat::Color& c = colors->layers[std::size_t(i)]->clrLayer;
        if (name == std::string("火焰山") || name == std::string("活跃度"))
            c = MoveCostLayerColor(name == std::string("火焰山"), base->crColor, i);
        else
            c = i == 10 ? EntryColor(NamedColor("背景")) : MoveCostRgb(R + 20 * i, G + 20 * i, B + 20 * i);
    }
}

void ApplyStoredMoveCostSettings()
{
    LoadMoveCostSettings();
    ApplyMoveCostColors();
}

MoveCostResult* GetMoveCostResult()
{
    static MoveCostResult result;
    return &result;
}

void MoveCostLayers::Reset(int rows)
{
    rows = std::max(rows, 0);
    if (rows > m_capacity) {
        m_capacity = rows;
        m_values.assign(std::size_t(kMoveCostLayers) * std::size_t(m_capacity), 0.0);
    } else {
        for (int l = 0; l < kMoveCostLayers; ++l)
            std::fill(Layer(l), Layer(l) + rows, 0.0);
    }
    m_rows = rows;
}

MoveCostLayers& GetMoveCostLayers()
{
    static MoveCostLayers layers;
    return layers;
}

int CGraphics::CalcMoveCost(AnalisysObjData* data, MoveCostState* state, int, int, int bar)
{
    if (!state)
        return 0;
    state->bComputed = 0;
    const auto* kline = dynamic_cast<CDrawTechKLine*>(m_pOwner);
    if (!data || data->GetCount() == 0 || !m_pOwner)
        return 0;
    const int count = data->GetCount();
    const int v = bar;
    // The cursor bar must exist: its date, close and the window are read from it.
    if (v < 0 || v >= count)
        return 0;
    const std::vector<StockDay>& bars = data->Bars();
    const MoveCostSettings& settings = *GetMoveCostSettings();
    CPublicData* pd = GetPublicData();
    const bool before = pd->HasOptions(kOptMoveCostBefore, 0);
    const bool plain = pd->HasOptions(kOptMoveCostPlain, 0);
    const bool within = pd->HasOptions(kOptMoveCostWithin, 0);
    const int nBefore = std::clamp(settings.nDaysBefore, 0, kMoveCostLimits);
    const int nWithin = std::clamp(settings.nDaysWithin, 0, kMoveCostLimits);

    const double finance = kline ? kline->GetDataSource()->GetFinanceValue(kMoveCostFinanceItem) : kMoveCostMissing;
    const double F = finance == kMoveCostMissing ? -1.0 : finance * kMoveCostFinanceScale;
    int N;
    if (F >= 0) {
        int w = v;
        double sum = 0.0;
        while (w > 0 && w < count) {
            sum += bars[std::size_t(w)].volume;
            if (sum >= F)
                break;
            --w;
        }
        N = v - w;
    } else {
        N = state->nFallbackBars;
        if (N < 1)
            return 0;
    }
    const int s = std::max(v - N, 0);
    state->dMaxRow = 1.0;
    const int H = std::max(m_plot.height, 0);
    MoveCostLayers& layers = GetMoveCostLayers();
    layers.Reset(H);
    const double top = m_dMax;
    const double span = m_dMax - m_dMin > 1.0 ? m_dMax - m_dMin : 1.0;
    const auto rowOf = [&](double price) { return int(H * (top - price) / span); };

    int L = -1;
    for (int w = v; w >= s; --w) {
        if (w < 0 || w >= count)
            break;
        const StockDay& b = bars[std::size_t(w)];
        int rowHigh = rowOf(b.high), rowLow = rowOf(b.low);
        const std::int64_t V = b.volume;
        const std::int64_t uniform = V / std::int64_t(std::max(rowLow - rowHigh + 1, 1));
        if (rowHigh > H || rowLow < 0)
            continue;
        rowHigh = std::max(rowHigh, 0);
        rowLow = std::min(rowLow, H);
        const int a = v - w;
        if (before) {
            if (nBefore == 0)
                return 0;
            MoveCostLayerByLimits(settings.aDaysBefore, nBefore, a, w >= s, &L);
        }
        if (plain)
            L = 4 - a / (N / 5 + 1);
        if (within) {
            if (nWithin == 0)
                return 0;
            MoveCostLayerByLimits(settings.aDaysWithin, nWithin, a, w >= s, &L);
        }
        if (L < 0 || L > 10)
            break;
        double* layer = layers.Layer(L);
        if (settings.nMode == kMoveCostTriangular) {
            const int m = (rowHigh + rowLow) / 2;
            const std::int64_t d = rowLow - rowHigh;
            if (d == 0)
                continue;
            // 4V x (r - rowHigh) stays far inside 64 bits for any volume and plot height.
            for (int r = rowHigh; r < m; ++r)
                layer[r] += double(4 * V * (r - rowHigh) / d / d);
            for (int r = m; r < rowLow; ++r)
                layer[r] += double(4 * V * (rowLow - r) / d / d);
        } else if (settings.nMode == kMoveCostUniform) {
            for (int r = rowHigh; r < rowLow; ++r)
                layer[r] += double(uniform);
        }
    }

    for (int r = 0; r < H; ++r) {
        if (before) {
            for (int k = nBefore; k >= 1; --k)
                layers.Layer(k - 1)[r] += layers.Layer(k)[r];
            state->dMaxRow = std::max(state->dMaxRow, layers.Layer(0)[r]);
        } else if (plain) {
            for (int k = 4; k >= 1; --k)
                layers.Layer(k - 1)[r] += layers.Layer(k)[r];
            state->dMaxRow = std::max(state->dMaxRow, layers.Layer(0)[r]);
        }
        if (within) {
            for (int k = 0; k < nWithin; ++k)
                layers.Layer(k + 1)[r] += layers.Layer(k)[r];
            state->dMaxRow = std::max(state->dMaxRow, layers.Layer(nWithin)[r]);
        }
    }

    MoveCostResult& result = *GetMoveCostResult();
    result = MoveCostResult{};
    result.nDate = std::int32_t(bars[std::size_t(v)].date);
    const int closeRow = std::max(rowOf(bars[std::size_t(v)].close), 0);
    result.fCloseRow = float(closeRow);
    const double* total = before ? layers.Layer(0) : within ? layers.Layer(nWithin) : nullptr;
    if (total) {
        double A = 0.0, B = 0.0;
        for (int r = 0; r < std::min(closeRow, H); ++r)
            A += total[r];
        for (int r = closeRow; r < H; ++r)
            B += total[r];
        result.fProfit = A + B != 0.0 ? float(B / (A + B)) : 0.0f;
    }
    if (before) {
        const float S = MoveCostLayerSum(layers.Layer(0), H);
        for (int k = 1; k <= nBefore; ++k) {
            const float P = MoveCostLayerSum(layers.Layer(k), H);
            if (P == 0.0f) {
                state->bComputed = 1;
                return 1;
            }
            result.aPctBefore[std::size_t(k - 1)] = P / S * 100.0f;
        }
    }
    if (within) {
        const float S = MoveCostLayerSum(layers.Layer(nWithin), H);
        for (int k = 0; k < nWithin; ++k) {
            const float P = MoveCostLayerSum(layers.Layer(k), H);
            if (P == S) {
                state->bComputed = 1;
                return 1;
            }
            result.aPctWithin[std::size_t(k)] = P / S * 100.0f;
        }
    }
    state->bComputed = 1;
    return 1;
}

int CGraphics::DrawMoveCost(MoveCostState* state, MoveCostColors* colors, const plat::Rect* textRect, int, int,
                            CKtMinuteFigure* figure)
{
    if (!state || !state->bComputed || !figure || !colors || !m_pDC)
        return 0;
    for (const auto& layer : colors->layers)
        if (!layer)
            return 0;
    plat::Dc& dc = *m_pDC;
    CPublicData* pd = GetPublicData();
    const bool before = pd->HasOptions(kOptMoveCostBefore, 0);
    const bool plain = pd->HasOptions(kOptMoveCostPlain, 0);
    const bool within = pd->HasOptions(kOptMoveCostWithin, 0);
    const MoveCostSettings& settings = *GetMoveCostSettings();
    const MoveCostResult& result = *GetMoveCostResult();
    const int nBefore = std::clamp(settings.nDaysBefore, 0, kMoveCostLimits);
    const int nWithin = std::clamp(settings.nDaysWithin, 0, kMoveCostLimits);
    MoveCostLayers& layers = GetMoveCostLayers();
    const int H = std::min(std::max(m_plot.height, 0), layers.Rows());

    const bool rightThird = pd->HasOptions(kOptMoveCostRightThird, 0);
    const double W = rightThird ? double(m_plot.width / 3) : -double(m_plot.width);
    const int x0 = rightThird ? m_plot.right : m_plot.left;
    const int y0 = rightThird ? m_plot.top : m_plot.top + kMoveCostTopGap;
    const double maxRow = state->dMaxRow > 0.0 ? state->dMaxRow : 1.0;
    const auto X = [&](double d) { return int(x0 - W * d / maxRow); };

    const int penStyle = colors->entry.nPenStyle < 0 ? plat::PS_SOLID : colors->entry.nPenStyle;
    std::array<plat::Pen, kMoveCostLayers> pens;
    for (int k = 0; k < 10; ++k)
        pens[std::size_t(k)] = plat::Pen(penStyle, colors->entry.nPenWidth, colors->layers[std::size_t(k)]->clrLayer);
    pens[10] = plat::Pen(penStyle, 1, colors->layers[10]->clrLayer);
    const plat::Color inverse = InverseBackColor();
    const plat::Pen outline(plat::PS_SOLID, 1, inverse);
    plat::PenSelect penScope(dc, outline);
    // Pens are switched only when the next segment needs another one.
    const plat::Pen* current = nullptr;
    const auto segment = [&](const plat::Pen& pen, double d, int r) {
        const int x = X(d);
        if (x == x0)
            return;  // nothing to draw: a row without distribution
        if (current != &pen) {
            dc.selectPen(pen);
            current = &pen;
        }
        dc.moveTo(x, y0 + r);
        dc.lineTo(x0, y0 + r);
    };
    if (before || plain) {
        for (int r = 0; r < H; ++r)
            for (int a = 0; a < kMoveCostLayers; ++a) {
                const double d = layers.Layer(a)[r];
                if (a == 0) {
                    if (r % kMoveCostSparseRows == 0)
                        segment(result.fCloseRow > float(r) ? pens[10] : outline, d, r);
                } else {
                    segment(pens[std::size_t(a - 1)], d, r);
                }
            }
    }
    if (within) {
        for (int r = 0; r < H; ++r)
            for (int a = kMoveCostLayers - 1; a >= 0; --a) {
                const double d = layers.Layer(a)[r];
                if (a == 10) {
                    if (r % kMoveCostSparseRows == 0)
                        segment(pens[10], d, r);
                } else {
                    segment(pens[std::size_t(a)], d, r);
                }
            }
    }
    if (plain) {
        dc.selectPen(outline);
        return 1;
    }
    if (before || within) {
        dc.selectPen(outline);
        current = &outline;
        std::vector<plat::Point>& points = m_moveCostOutline;
        points.reserve(std::size_t(H));
        for (int a = 9; a >= 0; --a) {
            points.clear();
            const double* layer = layers.Layer(before ? a + 1 : a);
            for (int r = 0; r < H; ++r) {
                if (layer[r] == 0.0) {
                    // A row without distribution ends the outline here.
                    if (points.size() > 1)
                        dc.polyline(points.data(), int(points.size()));
                    points.clear();
                    continue;
                }
                points.push_back({X(layer[r]), y0 + r});
            }
            if (points.size() > 1)
                dc.polyline(points.data(), int(points.size()));
        }
    }

    if (result.nDate == 0 || !textRect)
        return 1;
    FontProperty* fontEntry = pd->FindFontEntry("成本分布云文本");
    plat::FontSelect font(dc, fontEntry ? fontEntry->GetFont() : nullptr);
    const plat::Size a = dc.getTextExtent("A");
    const int D = a.cy + 2;
    const int right = textRect->right - kMoveCostTextRightGap;
    int left = right - kMoveCostTextChars * a.cx;
    if (left < 1)
        left = 0;
    const int bottom = textRect->bottom;
    plat::TextColorSelect black(dc, 0);
    const auto legendRow = [&](int k, plat::Color fill, const std::string& text) {
        const plat::Rect row{left, bottom - D * (k + 4) - 3 - D, right, bottom - D * (k + 4) - 3};
        dc.fillSolidRect(row, fill);
        dc.frameRect(row, plat::Brush(inverse));
        dc.textOut(row.left + kMoveCostLegendIndent, row.top, text);
        ReportText(row.left + kMoveCostLegendIndent, row.top, text, 0);
    };
    char buffer[96];
    bool beforeEndedAtZero = false;
    if (before) {
        int k = 0;
        for (; k < nBefore && result.aPctBefore[std::size_t(k)] != 0.0f; ++k) {
            plat::formatC(buffer, sizeof buffer, "%d天前%.2f%%", settings.aDaysBefore[std::size_t(k)],
                          double(result.aPctBefore[std::size_t(k)]));
            legendRow(k, colors->layers[std::size_t(k + 1)]->clrLayer, buffer);
        }
        beforeEndedAtZero = k < nBefore;
    }
    if (within && !(before && beforeEndedAtZero)) {
        for (int k = 0; k < nWithin && result.aPctWithin[std::size_t(k)] != 0.0f; ++k) {
            plat::formatC(buffer, sizeof buffer, "%d天内%.2f%%", settings.aDaysWithin[std::size_t(k)],
                          double(result.aPctWithin[std::size_t(k)]));
            legendRow(k, colors->layers[std::size_t(k)]->clrLayer, buffer);
        }
    }
    dc.setTextColor(inverse);
    const int summaryTop = (before || within) ? bottom - 4 * D : textRect->top;
    std::string lines[4];
    std::snprintf(buffer, sizeof buffer, "成本分布日期：%d", result.nDate);
    lines[0] = buffer;
    plat::formatC(buffer, sizeof buffer, "获利盘：%.2f%%", double(result.fProfit) * 100.0);
    lines[1] = buffer;
    plat::formatC(buffer, sizeof buffer, "套牢盘：%.2f%%", (1.0 - double(result.fProfit)) * 100.0);
    lines[2] = buffer;
    const auto* kline = dynamic_cast<CDrawTechKLine*>(figure);
    const double M = kline ? kline->GetDataSource()->GetFloatCapital() : kMoveCostMissing;
    if (M == kMoveCostMissing)
        lines[3] = "流通盘：-";
    else {
        if (M > 10000)
            plat::formatC(buffer, sizeof buffer, "流通盘：%.2f亿", M / 1000000.0);
        else
            plat::formatC(buffer, sizeof buffer, "流通盘：%.2f万", M / 100.0);
        lines[3] = buffer;
    }
    for (int i = 0; i < 4; ++i) {
        plat::Rect line{textRect->left, summaryTop + i * D, right, summaryTop + (i + 1) * D};
        dc.drawText(lines[i], line, plat::DT_SINGLELINE);
        ReportText(line.left, line.top, lines[i], inverse);
    }
    return 1;
}
