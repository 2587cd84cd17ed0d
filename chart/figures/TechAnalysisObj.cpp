// Creating an indicator object by name and the main-chart object's value range.
#include "chart/figures/TechAnalysisObj.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <random>

#include "chart/figures/DrawTechKLine.h"
#include "chart/painter/Graphics.h"
#include "chart/KLineStyleRecord.h"
#include "chart/painter/KtLinear.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/StockDay.h"
#include "host/StockProvider.h"
#include "host/CommandIds.h"
#include "host/PaneHost.h"
#include "common/ValueFormat.h"
#include "chart/KLineData.h"
#include "platform/controls/MessageBox.h"
#include "platform/paint/Clipboard.h"
#include "common/settings/PublicData.h"
#include "common/settings/FormulaLinks.h"
#include "common/instruments/MarketTypes.h"
#include "chart/CutTechAnalysis.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaDrawParam.h"
#include "formula/engine/MapVariabile.h"

namespace {

struct MainStyleName {
    const char* name;
    int command;
};

constexpr MainStyleName kMainStyles[] = {
    {"KLINE", kCmdKLine},       {"BAR", kStyleCommandBar},       {"CLOSE", kFormClose},
    {"TWR", kFormTower},         {"CNDEQV", kCmdLastForm}, {"NEWPRICE", kCmdToggleLines},
    {"XO", kCmdXO},
};

bool SameNoCase(const std::string& a, const char* b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

// Margin of the main chart's range on each side, of its span.
constexpr double kMainRangeMargin = 0.05;

} // namespace

KLineStyleRecord& CTechAnalysisObj::SharedStyleRecord()
{
    static KLineStyleRecord record;
    return record;
}

int& CTechAnalysisObj::SharedStyleCommand() { return SharedStyleRecord().nFormId; }

std::unique_ptr<CTechAnalysisObj> CTechAnalysisObj::Create(const std::string& name, bool onlyMainStyles)
{
    for (const MainStyleName& style : kMainStyles)
        if (SameNoCase(name, style.name)) {
            SharedStyleCommand() = style.command;
            auto kline = std::make_unique<CTechAnalysisKLine>();
            kline->SetMainChartStyle(true);
            return kline;
        }
    if (onlyMainStyles)
        return nullptr;
    return std::make_unique<CTechAnalysisObj>();
}

void CTechAnalysisObj::SetValueLength(int n)
{
    n = std::max(n, 0);
    for (const auto& line : m_lines)
        if (line->count != n)
            line->AllocSeries(n);
    m_nValueLength = n;
}

// Line flags the range computation reads.
inline constexpr std::uint32_t kLineDrawn = 0x200000;
inline constexpr std::uint32_t kLineOutOfRange = 0x40000000;

void CTechAnalysisObj::CalcVisibleRange(CDrawTechKLine* figure, int first, int last, int reset)
{
    m_nLinesInRange = 0;
    if (m_nValueLength == 0) {
        ResetRange();
        return;
    }
    if (first < 0 || first >= last || last > m_nValueLength)
        return;
    if (reset)
        ResetRange();
    double high = m_maxValue.value, low = m_minValue.value;
    const CGraphics* painter = figure ? figure->GetLinear() : nullptr;
    if (painter && !painter->GetReferenceValues().empty()) {
        high = kEmptyRangeMax;
        low = kEmptyRangeMin;
        for (double v : painter->GetReferenceValues()) {
            high = std::max(high, v);
            low = std::min(low, v);
        }
    }
    for (const auto& line : m_lines) {
        if (!(line->lineFlags & kLineDrawn) || (line->lineFlags & kLineOutOfRange))
            continue;
        ++m_nLinesInRange;
        double lineMax = kEmptyRangeMax, lineMin = kEmptyRangeMin;
        for (int i = first; i < last; ++i) {
            const double v = LineValueAt(line.get(), i);
            // Neither no-value marker nor a value that is no number widens the range.
            if (!IsChartValue(v))
                continue;
            lineMax = std::max(lineMax, v);
            lineMin = std::min(lineMin, v);
        }
        if (lineMin == lineMax && lineMin != kEmptyRangeMin && last == 1 && lineMax == 0.0) {
            lineMin = -1.0;
            lineMax = 1.0;
        }
        if (lineMax != kEmptyRangeMax)
            high = std::max(high, lineMax);
        if (lineMin != kEmptyRangeMin)
            low = std::min(low, lineMin);
    }
    SetRange(low, high);
    if (figure)
        OnRangeDone(figure, figure->GetStartIndex(), figure->GetEndIndex());
}

int CTechAnalysisObj::GetMaxParam() const
{
    return m_params.empty() ? 0 : *std::max_element(m_params.begin(), m_params.end());
}

void CTechAnalysisKLine::CalcVisibleRange(CDrawTechKLine* figure, int first, int last, int reset)
{
    if (!figure || !figure->GetBars() || figure->GetDataCount() <= 0) {
        ResetRange();
        return;
    }
    if (first < 0 || first >= last)
        return;
    double low = 0.0;
    double high = figure->GetHighLow(first, last, &low);
    // The maximum widens first; the minimum then by the widened span.
    if (high != 0.0)
        high += (high - low) * kMainRangeMargin;
    if (low != 0.0)
        low -= (high - low) * kMainRangeMargin;
    SetRange(low, high);
    // The lowest and highest bars and the local marks: of the range asked with reset 2, else of
    // the figure's window.
    if (reset == 2)
        figure->FindHighLowMarks(first, last, &m_lowMark, &m_highMark, &m_dVolumeSum);
    else
        figure->FindHighLowMarks(figure->GetStartIndex(), figure->GetEndIndex(), &m_lowMark, &m_highMark,
                                 &m_dVolumeSum);
}

void CTechAnalysisObj::SetParams(const std::string& text)
{
    CPublicData* data = GetPublicData();
    std::vector<int> values;
    if (!data || !data->GetIndicatorParams(m_settingsKey.shortName, text, &values))
        return;
    const std::size_t n = std::min(values.size(), m_params.size());
    std::copy_n(values.begin(), n, m_params.begin());
    m_settingsKey.paramText = text;
}

namespace {

// The linked figures of the owner's painter whose objects share the price scale; empty when the
// painter links at most one figure.
std::vector<const CDrawTechKLine*> PriceScaleFigures(const CDrawTechKLine* owner)
{
    std::vector<const CDrawTechKLine*> out;
    const CGraphics* painter = owner ? owner->GetLinear() : nullptr;
    const std::vector<CKtBase*>* linked = painter ? painter->GetLinkedFigures() : nullptr;
    if (!linked || linked->size() <= 1)
        return out;
    for (CKtBase* base : *linked) {
        auto* figure = dynamic_cast<CDrawTechKLine*>(base);
        CTechAnalysisObj* object = figure ? figure->GetTechAnalysisObj() : nullptr;
        if (object && object->IsPriceScale())
            out.push_back(figure);
    }
    return out;
}

double UnitOf(const CDrawTechKLine* figure)
{
    const int unit = figure->GetValueUnit();
    return unit == 0 ? 1.0 : double(unit);
}

} // namespace

formula::DoubleValue CTechAnalysisObj::GetSharedMin() const
{
    const auto figures = PriceScaleFigures(m_pOwner);
    if (figures.empty())
        return formula::DoubleValue(m_minValue.value);
    double low = kEmptyRangeMin;
    // A figure without a range yet has only the reset markers, which are no values.
    for (const CDrawTechKLine* figure : figures)
        if (const CTechAnalysisObj* object = const_cast<CDrawTechKLine*>(figure)->GetTechAnalysisObj(); object->HasRange())
            low = std::min(low, object->GetMin().value / UnitOf(figure));
    return formula::DoubleValue(low);
}

formula::DoubleValue CTechAnalysisObj::GetSharedMax() const
{
    const auto figures = PriceScaleFigures(m_pOwner);
    if (figures.empty())
        return formula::DoubleValue(m_maxValue.value);
    double high = kEmptyRangeMax;
    for (const CDrawTechKLine* figure : figures)
        if (const CTechAnalysisObj* object = const_cast<CDrawTechKLine*>(figure)->GetTechAnalysisObj(); object->HasRange())
            high = std::max(high, object->GetMax().value / UnitOf(figure));
    return formula::DoubleValue(high);
}

formula::DoubleValue CTechAnalysisObj::GetSharedMin(const CDrawTechKLine*, double percent) const
{
    const double low = GetSharedMin().value, high = GetSharedMax().value;
    if (low > high)
        return formula::DoubleValue(kEmptyRangeMin);  // nothing to stretch
    return formula::DoubleValue(low - (high - low) * std::abs(percent) / 100.0);
}

formula::DoubleValue CTechAnalysisObj::GetSharedMax(const CDrawTechKLine*, double percent) const
{
    const double low = GetSharedMin().value, high = GetSharedMax().value;
    if (low > high)
        return formula::DoubleValue(kEmptyRangeMax);
    return formula::DoubleValue(high + (high - low) * std::abs(percent) / 100.0);
}

int CTechAnalysisKLine::Compute(CDrawTechKLine* figure, int, int, int)
{
    if (figure)
        CalcVisibleRange(figure, figure->GetStartIndex(), figure->GetEndIndex(), 1);
    return 0;
}

// --- the formula key's commands and the export texts ---

namespace {

// The frame of the owner's view, else the current one; null without a frame.
CKtBaseMainFrame* FrameOf(const CDrawTechKLine* owner)
{
    PaneHost* view = owner ? owner->GetView() : nullptr;
    if (CKtBaseMainFrame* frame = view ? view->GetStockManager() : nullptr)
        return frame;
    return CurrentProvider();
}

// A kind of the formula key's type bits (1 without any).
std::uint8_t FormulaKind(std::uint32_t style)
{
    const std::uint32_t type = style & 0xF;
    return std::uint8_t(type ? type : 1);
}

} // namespace

int CTechAnalysisObj::EditParams()
{
    CKtBaseMainFrame* frame = FrameOf(m_pOwner);
    if (!frame)
        return 0;
    IndicatorReference reference{m_title.strName, FormulaKind(m_dwStyle)};
    return ProviderEditFormula(frame, &reference, kEditAdjustParams);
}

int CTechAnalysisObj::OnCommand(int command)
{
    CKtBaseMainFrame* frame = FrameOf(m_pOwner);
    if (!frame)
        return 0;
    if (command == kCommandCopyData)
        return CopyAllToClipboard();
    IndicatorReference reference{m_title.strName, FormulaKind(m_dwStyle)};
    return ProviderEditFormula(frame, &reference, command);
}

double CTechAnalysisObj::LineValueAt(const formula::CLineProperty* line, int index)
{
    if (!line || !line->series || index < 0 || index >= line->count)
        return formula::kNoValue;
    return line->series[index].value;
}

bool CTechAnalysisObj::IsDefaultLineName(const std::string& name) { return name.rfind("DEFAULTDRAWLINE", 0) == 0; }

namespace {

// The line as exports name it: the formula alone for a line without a name of its own.
bool NamedInExports(const formula::CLineProperty& line)
{
    return !line.name.empty() && !CTechAnalysisObj::IsDefaultLineName(line.name);
}

} // namespace

std::string CTechAnalysisObj::GetLineNames(const std::string& separator) const
{
    std::string out;
    for (const auto& line : m_lines) {
        out += m_title.strName;
        if (NamedInExports(*line))
            out += "." + line->name;
        out += separator;
    }
    return out;
}

std::string CTechAnalysisObj::GetValuesAt(int index, const std::string& separator) const
{
    std::string out;
    if (index < 0 || index >= m_nValueLength)
        return out;
    for (const auto& line : m_lines) {
        const double v = LineValueAt(line.get(), index);
        if (v < m_maxValue.value && v > m_minValue.value) {
            char text[64];
            std::snprintf(text, sizeof text, "%-.3f", v);
            out += text;
        }
        out += separator;
    }
    return out;
}

// --- MIKE ---

CTechAnalysisMIKE::CTechAnalysisMIKE()
{
    m_nPreferredRows = 5;
    m_params = {kDefaultN};
    GetFormulaKey().strName = "MIKE";
    m_arrays.resize(kLines);
}

void CTechAnalysisMIKE::ResizeArrays(int count)
{
    for (auto& array : m_arrays)
        array.assign(std::size_t(std::max(count, 0)), 0);
}

void CTechAnalysisMIKE::SetValueLength(int n)
{
    CTechAnalysisObj::SetValueLength(std::max(n, 0));
    ResizeArrays(n);
}

std::int32_t CTechAnalysisMIKE::GetArrayValue(int k, int i) const
{
    if (k < 0 || k >= kLines || i < 0 || i >= int(m_arrays[std::size_t(k)].size()))
        return 0;
    return m_arrays[std::size_t(k)][std::size_t(i)];
}

int CTechAnalysisMIKE::Compute(CDrawTechKLine* figure, int first, int last, int)
{
    const StockDay* bars = figure ? figure->GetBars() : nullptr;
    if (!bars || first < 0 || first >= last || last > m_nValueLength || last > figure->GetDataCount())
        return first;
    for (int p : m_params)
        if (p <= 0)
            return first;
    if (int(m_arrays[0].size()) < m_nValueLength)
        ResizeArrays(m_nValueLength);
    const std::int64_t n = m_params[0];
    for (int i = first; i < last; ++i) {
        std::int64_t v[kLines] = {};
        if (i >= n) {
            std::int64_t h = bars[i - n].high, l = bars[i - n].low, sum = 0;
            for (int j = int(i - n); j < i; ++j) {
                h = std::max<std::int64_t>(h, bars[j].high);
                l = std::min<std::int64_t>(l, bars[j].low);
                sum += (std::int64_t(bars[j].high) + bars[j].low + bars[j].close) / 3;
            }
            v[0] = (2 * sum - n * l) / n;
            v[1] = (n * h - n * l + sum) / n;
            v[2] = (2 * n * h - n * l) / n;
            v[3] = (2 * sum - n * h) / n;
            v[4] = (sum - n * h + n * l) / n;
            v[5] = (2 * n * l - n * h) / n;
            v[6] = bars[i].close;
        }
        for (int k = 0; k < kLines; ++k)
            m_arrays[std::size_t(k)][std::size_t(i)] = std::int32_t(v[k]);
    }
    return 0;
}

// --- code helpers ---

int ToExchangeIndexCode(const CodeInfo* code, CodeInfo* out)
{
    if (!code || !out)
        return 0;
    *out = *code;
    const std::uint16_t market = code->market;
    if ((market & 0xF000) != 0x1000 || (market & 0x0F00) == 0 || ((market & 0xF) != 0 && (market & 0xF) != 14))
        return 0;
    const std::string text(code->code, code->code + CodeInfo::kCodeLength);
    const char* translated = nullptr;
    if (text.compare(0, 6, std::string("1A0001")) == 0)
        translated = "000001";
    else if (text.compare(0, 4, "2A01") == 0 && (text.size() < 6 || text[4] == '\0' || text[4] == ' '))
        translated = "399001";
    if (!translated)
        return 0;
    std::copy(translated, translated + CodeInfo::kCodeLength, out->code);
    return 1;
}

// --- clipboard ---

namespace {

constexpr const char* kTimeHeader = " 时  间  \t";
constexpr const char* kBarHeader = "开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\t";

void AppendInt(std::string& out, long long v)
{
    out += std::to_string(v);
    out += '\t';
}

// A line value "%f\t", or "\t" outside the object's range.
void AppendLineValue(std::string& out, double v, double maximum, double minimum)
{
    if (v >= maximum || v <= minimum) {
        out += '\t';
        return;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%f\t", v);
    out += text;
}

bool PutOnClipboard(const std::string& text, const std::string& box)
{
    if (!plat::setClipboardText(text))
        return false;
    plat::messageBox(static_cast<plat::Window*>(nullptr), box);
    return true;
}

} // namespace

std::string CTechAnalysisObj::BuildRangeText(CDrawTechKLine* figure, int* firstBar, int* lastBar) const
{
    if (!figure || !figure->GetBars())
        return {};
    const int end = figure->GetEndIndex();
    int n = int(figure->GetSelectionCount());
    int last = int(figure->GetSelectionEnd() + 2.0);
    if (n < 1)
        return {};
    int start = last - n;
    if (start >= end)
        return {};
    start = std::max(start, 0);
    if (last >= end)
        last = end - 1;
    if (n > last - start + 1)
        n = std::min(last - start + 1, end);
    // Rows only inside the bars and values only inside the value arrays.
    n = std::min(n, figure->GetDataCount() - start);
    if (n < 1)
        return {};
    int unit = 1000, decimals = 2;
    if (const AnalisysObjData* block = figure->GetKLineData()) {
        const CodeInfo code = block->GetCode();
        unit = GetPriceUnit(&code);
        decimals = GetPriceDecimals(&code);
        if (unit <= 0)
            unit = 1000;
    }
    std::string out = kTimeHeader;
    out += kBarHeader;
    for (const auto& line : m_lines)
        out += (NamedInExports(*line) ? line->name : m_title.strName) + "\t";
    out += "\r\n";
    const StockDay* bars = figure->GetBars();
    for (int i = start; i < start + n; ++i) {
        const StockDay& b = bars[i];
        AppendInt(out, std::int32_t(b.date));
        for (std::int32_t price : {b.open, b.high, b.low, b.close}) {
            std::string text;
            FormatLongValue(price, 0, unit, std::int16_t(decimals), text, 0);
            out += text + "\t";
        }
        AppendInt(out, std::int32_t(b.volume));
        AppendInt(out, std::int32_t(b.amount));
        for (const auto& line : m_lines) {
            if (i < m_nValueLength)
                AppendLineValue(out, LineValueAt(line.get(), i), m_maxValue.value, m_minValue.value);
            else
                out += '\t';
        }
        out += "\r\n";
    }
    if (firstBar)
        *firstBar = start;
    if (lastBar)
        *lastBar = start + n - 1;
    return out;
}

int CTechAnalysisObj::CopyRangeToClipboard(CDrawTechKLine* figure)
{
    int first = 0, last = 0;
    const std::string text = BuildRangeText(figure, &first, &last);
    if (text.empty())
        return 0;
    const StockDay* bars = figure->GetBars();
    char box[128];
    std::snprintf(box, sizeof box, "已复制%u至%u数据到剪贴板上!", bars[first].date, bars[last].date);
    return PutOnClipboard(text, box) ? 1 : 0;
}

std::string CTechAnalysisObj::BuildAllText() const
{
    std::string out = kTimeHeader;
    for (const auto& line : m_lines)
        out += (NamedInExports(*line) ? line->name : m_title.strName) + "\t";
    const StockDay* bars = m_pOwner ? m_pOwner->GetBars() : nullptr;
    const int barCount = m_pOwner ? m_pOwner->GetDataCount() : 0;
    if (!m_lines.empty()) {
        out += "\r\n";
        for (int i = 0; i < m_nValueLength; ++i) {
            AppendInt(out, bars && i < barCount ? std::int32_t(bars[i].date) : 0);
            for (const auto& line : m_lines)
                AppendLineValue(out, LineValueAt(line.get(), i), m_maxValue.value, m_minValue.value);
            out += "\r\n";
        }
        return out;
    }
    out += kBarHeader;
    out += "\r\n";
    for (int i = 0; bars && i < barCount; ++i) {
        const StockDay& b = bars[i];
        for (long long v : {(long long)std::int32_t(b.date), (long long)b.open, (long long)b.high, (long long)b.low,
                            (long long)b.close, (long long)std::int32_t(b.volume), (long long)b.amount})
            AppendInt(out, v);
        out += "\r\n";
    }
    return out;
}

int CTechAnalysisObj::CopyAllToClipboard()
{
    return PutOnClipboard(BuildAllText(), "数据已复制到剪贴板上！") ? 1 : 0;
}

// --- loading a formula and computing its lines ---

namespace {

constexpr std::uint32_t kLineZeroWidth = 0x10000;
constexpr std::uint32_t kAttributeUndrawn = 0x100000;
constexpr std::uint32_t kExpressionExternal = 0x80000000;
constexpr std::uint32_t kExpressionSpecial = 0x10000000;
constexpr std::uint32_t kExpressionStyle40 = 0x40000000;
constexpr std::uint32_t kExpressionHidesBars = 128;  // a colour K-line formula that hides the bars
constexpr int kMaxLineStyle = 5;

// One generator for the colours past the shared table, with a fixed seed so a chart looks the
// same every run.
std::minstd_rand& ColourGenerator()
{
    static std::minstd_rand generator(0x4F52u);
    return generator;
}

std::uint32_t RandomColour()
{
    std::minstd_rand& g = ColourGenerator();
    const std::uint32_t r = g() & 0xFF, gr = g() & 0xFF, b = g() & 0xFF;
    return r | (gr << 8) | (b << 16);
}

// The next shared colour into the line (remembering its entry), or style 0 and a random colour
// past the table.
void TakeSharedColour(formula::CLineProperty* line, int* next)
{
    CPublicData* data = GetPublicData();
    ColorProperty* entry = data ? data->GetIndicatorLineColor(*next) : nullptr;
    if (entry && *next < data->GetIndicatorLineCount()) {
        line->colour = std::uint32_t(entry->crColor);
        line->drawByte = 1;
        line->drawShort = std::int16_t(*next);
        ++*next;
        return;
    }
    line->style = 0;
    line->colour = RandomColour();
    line->drawByte = 0;
}

// An attribute's value as the 32-bit word it stands for (colours past 2^31 included).
std::int32_t AttributeInt(double v)
{
    if (!(std::fabs(v) < 4294967296.0))
        return 0;
    return std::int32_t(std::uint32_t(std::int64_t(v)));
}

// Attribute kinds: the line's flags, colour, style, width, output kind and the width that may be 0.
constexpr int kAttrFlags = 0;
constexpr int kAttrColour = 1;
constexpr int kAttrStyle = 2;
constexpr int kAttrWidth = 3;
constexpr int kAttrOutputKind = 4;
constexpr int kAttrZeroableWidth = 0x80000;
constexpr int kAttrFirstIgnored = 32;
// Output kinds of a line: drawn by the figure itself, a notice on a push, on a computation.
constexpr int kOutputDrawnByFigure = 1;
constexpr int kOutputPushNotice = 8;
constexpr int kOutputComputeNotice = 16;

// Applies one attribute of the kind to the line; false when the kind ends the list.
bool ApplyLineAttribute(formula::CLineProperty* line, int kind, double v, std::int32_t w, int* nextColour,
                        bool* coloured, std::uint16_t* drawFlags)
{
    switch (kind) {
    case kAttrFlags:
        if (w != -1) {
            std::uint32_t flags = std::uint32_t(w);
            if (flags & kAttributeUndrawn) {
                flags &= ~kLineDrawn;
                line->lineFlags &= ~kLineDrawn;
            }
            line->lineFlags |= flags;
        }
        return true;
    case kAttrColour:
        if (w == -1) {
            TakeSharedColour(line, nextColour);
        } else {
            line->colour = std::uint32_t(w);
            line->drawByte = 0;
        }
        *coloured = true;
        return true;
    case kAttrStyle:
        if (w != -1)
            line->style = std::int16_t(w > kMaxLineStyle || w < 0 ? 0 : w);
        return true;
    case kAttrWidth:
        if (w != -1)
            line->drawWord1 = w;
        return true;
    case kAttrOutputKind:
        // Also for -1: the kind is the value cut to 16 bits.
        line->outputKind = std::int16_t(std::int32_t(std::trunc(v)));
        *drawFlags = std::uint16_t(*drawFlags | std::uint16_t(line->outputKind));
        return true;
    case kAttrZeroableWidth:
        if (w != -1) {
            line->drawWord1 = w;
            if (w == 0)
                line->lineFlags |= kLineZeroWidth;
        }
        return true;
    default:
        return kind >= kAttrFirstIgnored;
    }
}

bool SameNameNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

std::string CTechAnalysisObj::GetParamText(const formula::CExpression* expression)
{
    if (!expression)
        return {};
    std::string values;
    expression->GetParamValuesText(values);
    return values;
}

int CTechAnalysisObj::LoadExpression(formula::CExpression* expression)
{
    if (!expression)
        return 0;
    m_pExpression = expression;
    return LoadFormula(expression->GetName(), expression->GetKind());
}

int CTechAnalysisObj::LoadFormula(const std::string& name, int type)
{
    m_bSpecialStyle = 0;
    if (name.empty() || (type != 1 && type != 2 && type != 4 && type != 8))
        return 0;
    if (m_bBound && !(SameNameNoCase(name, m_title.strName) && (m_title.wFlags & type)))
        return 0;
    m_title.wFlags &= std::uint16_t(~kKeyReload);
    formula::CExpression* expression = FindFormulaExpression(name, std::uint8_t(type));
    if (!expression && m_pExpression && SameNameNoCase(m_pExpression->GetName(), name))
        expression = m_pExpression;
    m_pExpression = expression;
    m_dwStyle = (m_dwStyle & ~0xFu) | std::uint32_t(type);
    m_title.wFlags |= std::uint16_t(type);
    m_nDrawFlags = 0;
    m_pOutSink.reset();
    if (expression && expression->GetKind() == 1) {
        m_title.strAlias = expression->GetName();
        m_title.wFlags |= kKeyCompiled;
        if (expression->HasStyle(kExpressionExternal))
            m_title.wFlags |= kKeyExternalOutput;
        else
            m_title.wFlags &= std::uint16_t(~kKeyExternalOutput);
    }
    CGraphics* painter = m_pOwner ? m_pOwner->GetLinear() : nullptr;
    if (painter)
        painter->ClearReferenceValues();
    formula::CMapVariabile* variables = expression ? expression->GetVariables() : nullptr;
    const int count = variables && variables->HasOrderList() ? variables->GetOrderCount() : 0;
    if (count == 0) {
        // Looked up again before the next computation.
        m_title.wFlags |= kKeyReload;
    } else {
        int outputs = 0;
        variables->CountOutputLines(outputs);
        if (outputs == 0) {
            m_lines.clear();
            m_title.strName = name;
            return 0;
        }
        m_lines.resize(std::min(m_lines.size(), std::size_t(count)));
        const std::string values = GetParamText(expression);
        m_title.strTitle = values.empty() ? std::string() : "(" + values + ")";
        const bool colourFormula = expression->GetKind() == 8 || expression->HasStyle(8);
        int nextColour = 0;
        for (int i = 0; i < count; ++i) {
            formula::CValue* variable = variables->GetAt(i);
            if (std::size_t(i) >= m_lines.size())
                AddLine();
            formula::CLineProperty* line = m_lines[std::size_t(i)].get();
            if (!variable || !variable->HasFlags(formula::kValueOutputLine)) {
                line->lineFlags &= ~kLineDrawn;
                continue;
            }
            line->lineFlags |= kLineDrawn;
            line->name = variable->GetName();
            auto* value = variable->HasFlags(formula::kValueFormula) ? static_cast<formula::CExpValue*>(variable)
                                                                       : nullptr;
            formula::CMapVariabile* attributes = value ? value->GetAttributes() : nullptr;
            const int attributeCount = attributes ? attributes->GetOrderCount() : 0;
            formula::CKtDataSource* source = m_pOwner ? m_pOwner->GetDataSource() : nullptr;
            if (SameNameNoCase(variable->GetName(), "REFLINE")) {
                line->lineFlags &= ~kLineDrawn;
                if (!colourFormula && painter && value) {
                    formula::CLineProperty probe;
                    probe.dataSource = source;
                    value->CalcSeries(&probe, 0, 0, nullptr, nullptr);
                    const double v = probe.series && probe.count > 0 ? probe.series[0].value : formula::EngineScalar();
                    if (v != formula::kNoValue)
                        painter->AddReferenceValue(v);
                    for (int j = 0; j < attributeCount; ++j)
                        painter->AddReferenceValue(formula::EvaluateLineAttribute(attributes->GetAt(j), source, nullptr));
                }
                continue;
            }
            bool coloured = false;
            // Each attribute by the kind it reports, else by its place.
            for (int j = 0; j < attributeCount; ++j) {
                int kind = -1;
                const double v = formula::EvaluateLineAttribute(attributes->GetAt(j), source, &kind);
                if (kind == -1)
                    kind = j;
                const std::int32_t w = AttributeInt(v);
                if (!ApplyLineAttribute(line, kind, v, w, &nextColour, &coloured, &m_nDrawFlags))
                    break;
            }
            if (!coloured && (line->lineFlags & kLineDrawn))
                TakeSharedColour(line, &nextColour);
        }
    }
    m_title.strName = name;
    m_bBound = true;
    m_bSpecialStyle = expression && expression->HasStyle(kExpressionSpecial) ? 1 : 0;
    if (m_nValueLength > 0)
        SetValueLength(m_nValueLength);
    const AnalisysObjData* block = m_pOwner ? m_pOwner->GetKLineData() : nullptr;
    RegisterColourFormula(block ? block->GetPage() : nullptr);
    return 1;
}

int CTechAnalysisObj::IsPeriodExcluded(const CCutTechAnalysis* page)
{
    m_title.wFlags &= std::uint16_t(~kKeyWrongPeriod);
    if (!page || !m_pExpression)
        return 0;
    if (m_pExpression->HasStyle(kExpressionStyle40))
        m_title.wFlags |= kKeyStyle40;
    else
        m_title.wFlags &= std::uint16_t(~kKeyStyle40);
    const std::int16_t mask = std::int16_t(m_pExpression->GetDisabledPeriods());
    const int period = page->Period().code;
    if (mask <= 0 || period < 1 || period > 9)
        return 0;
    if (!(mask & (1 << period)))
        return 0;
    m_title.wFlags |= kKeyWrongPeriod;
    return 1;
}

int CTechAnalysisObj::Compute(CDrawTechKLine* figure, int first, int last, int mode)
{
    if (mode == 1 && !(m_nDrawFlags & (1 | 8 | 16)))
        return 0;
    const bool noBars = !figure || !figure->GetBars();
    if (m_bSpecialStyle && noBars && first == 0 && last == 0) {
        m_nLinesInRange = 0;
    } else if (first >= last || first < 0 || last > m_nValueLength) {
        return first;
    }
    if (m_title.wFlags & kKeyReload)
        LoadFormula(m_title.strName, int(m_dwStyle & 0xF) ? int(m_dwStyle & 0xF) : 1);
    formula::CMapVariabile* variables = m_pExpression ? m_pExpression->GetVariables() : nullptr;
    if (!variables)
        return 0;
    if (!variables->HasOrderList() || variables->GetOrderCount() == 0) {
        m_lines.clear();
        return 0;
    }
    formula::CKtDataSource* source = figure ? figure->GetDataSource() : nullptr;
    PaneHost* view = figure ? figure->GetView() : nullptr;
    int result = 0;
    for (int i = 0; i < variables->GetOrderCount() && i < int(m_lines.size()); ++i) {
        formula::CValue* variable = variables->GetAt(i);
        formula::CLineProperty* line = m_lines[std::size_t(i)].get();
        if (!variable)
            continue;
        const int kind = line->outputKind;
        if (kind & kOutputDrawnByFigure) {
            result = -1;  // the figure redraws as a whole
        } else {
            // A push notifies the lines of kind 8, a computation those of kind 16; they are not
            // evaluated here, and in a push no other line is.
            const int notice = mode == 1 ? kOutputPushNotice : kOutputComputeNotice;
            if (kind & notice) {
                if (m_title.wFlags & kKeyExternalOutput)
                    EnsureOutSink()->Notify(true);
                else if (view)
                    view->OnDataNotify(notice, i, first, last, mode);
                continue;
            }
            if (mode == 1)
                continue;
        }
        line->dataSource = source;
        // The engine writes only the bars that have a value: those that had one under another
        // period or source are emptied first, or they would keep it.
        for (int bar = first; line->series && bar < std::min(last, line->count); ++bar)
            line->series[bar] = formula::DoubleValue();
        variable->CalcSeries(line, first, last, nullptr, nullptr);
    }
    return result;
}

int CTechAnalysisObj::Draw(plat::Dc*, std::uint32_t, CDrawTechKLine* figure, int first, int count)
{
    if (!figure || TestStyle(kMainChartFormulaTypes))
        return 0;
    if (m_title.wFlags & kKeyExternalOutput) {
        const bool valid = m_maxValue.value >= m_minValue.value;
        EnsureOutSink()->Notify(valid);
        return 0;
    }
    if (!IsLinesVisible() || (m_title.wFlags & kKeyWrongPeriod))
        return 0;
    // Slots past the last value (a right blank) have nothing to draw.
    count = std::min(count, m_nValueLength - first);
    if (first < 0 || count <= 0 || m_maxValue.value < m_minValue.value)
        return 0;
    CPublicData* data = GetPublicData();
    int drawn = 0;
    for (const auto& line : m_lines) {
        if (!(line->lineFlags & kLineDrawn))
            continue;
        // A colour from the shared table follows the table.
        if (line->drawByte && data)
            if (const ColorProperty* entry = data->GetIndicatorLineColor(line->drawShort))
                line->colour = std::uint32_t(entry->crColor);
        ColorProperty pen;
        pen.crColor = plat::Color(line->colour);
        pen.nPenStyle = line->style >= 0 ? line->style : 0;
        pen.nPenWidth = line->drawWord1 > 0 ? line->drawWord1 : 1;
        figure->DrawIndicatorCurves(line.get(), &pen, count);
        ++drawn;
    }
    return drawn;
}

int CTechAnalysisObj::DrawTitle(plat::Dc*, CDrawTechKLine* figure, int cursor, int unit, int decimals, bool shortForm,
                                int xOffset)
{
    CKtLinear* painter = figure ? figure->GetLinear() : nullptr;
    if (!painter)
        return 0;
    if (shortForm)
        m_title.wFlags |= kKeyShortTitle;
    else
        m_title.wFlags &= std::uint16_t(~kKeyShortTitle);
    const std::vector<formula::CLineProperty*> lines = LinePointers();
    const bool overMainChart = TestStyle(kMainChartFormulaTypes) != 0;
    return painter->DrawIndicator(figure, &m_title, overMainChart ? nullptr : &lines, cursor, unit, short(decimals), 0,
                                  GetTitleFlags(), int(m_dwStyle & 0xF), xOffset);
}

void CTechAnalysisObj::SetPainterRange(CDrawTechKLine* figure, CGraphics* painter, double minimum, double maximum)
{
    if (!figure || !painter)
        return;
    painter->SetValueRange(minimum, maximum, figure->GetValueStep(), 0, 1, figure->GetDecimals(), 0);
}

int CTechAnalysisObj::RegisterColourFormula(const CCutTechAnalysis* page)
{
    if (!page || !m_pExpression || !m_pOwner)
        return 0;
    if (m_pExpression->GetKind() != 8 && !m_pExpression->HasStyle(8))
        return 0;
    CDrawTechKLine* main = FindMainKLineFigure(m_pOwner->GetLinear());
    if (!main)
        return 0;
    std::vector<formula::CExpression*>& list = main->ColourFormulas();
    if (std::find(list.begin(), list.end(), m_pExpression) == list.end())
        list.push_back(m_pExpression);
    if (CTechAnalysisObj* mainObject = main->GetTechAnalysisObj())
        mainObject->SetLinesVisible(!m_pExpression->HasStyle(kExpressionHidesBars));
    return 1;
}

int CTechAnalysisKLine::Draw(plat::Dc* dc, std::uint32_t, CDrawTechKLine* figure, int first, int count)
{
    if (!figure)
        return 0;
    figure->DrawKLineBars(dc, first, count, &SharedStyleRecord());
    return 1;
}

int CTechAnalysisKLine::HitTest(CDrawTechKLine* figure, plat::Point point, std::uint32_t flags,
                                formula::CLineProperty** hit)
{
    if (!figure)
        return -1;
    if (!figure->IsWholeHistory()) {
        const int bar = figure->HitTestBars(point, flags);
        if (bar != -1)
            return bar;
    }
    return CTechAnalysisObj::HitTest(figure, point, flags, hit);
}

void CTechAnalysisKLine::SetPainterRange(CDrawTechKLine* figure, CGraphics* painter, double minimum, double maximum)
{
    if (!figure || !painter)
        return;
    painter->SetValueRange(minimum, maximum, figure->GetValueStep(), double(figure->GetBaseOpenPrice()),
                           figure->GetValueUnit(), figure->GetDecimals(), 0);
}

int CTechAnalysisObj::HitTest(CDrawTechKLine* figure, plat::Point point, std::uint32_t flags,
                              formula::CLineProperty** hit)
{
    if (!figure || m_maxValue.value <= m_minValue.value)
        return -1;
    const std::uint32_t typeFlag = TestStyle(kMainChartFormulaTypes) ? 0x40000u : 0u;
    for (const auto& line : m_lines) {
        if (!(line->lineFlags & kLineDrawn))
            continue;
        const int result = figure->HitTestIndicatorCurves(line.get(), point, flags | line->lineFlags | typeFlag);
        if (result != -1) {
            if (hit && (flags & 0x4000))
                *hit = line.get();
            return result;
        }
    }
    return -1;
}
