// The indicator object of a K-line figure, as far as the painter and the overlay groups read it:
// its style word, title record, output lines and formula.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chart/DispMaxMinValue.h"
#include "chart/figures/IndicatorTitle.h"
#include "formula/engine/DoubleValue.h"
#include "formula/engine/LineProperty.h"

#include "chart/figures/OutDrawDisp.h"
#include "host/CommandIds.h"

namespace formula {
class CExpression;
}
namespace plat {
class Dc;
struct Point;
}
struct ColorProperty;
struct KLineStyleRecord;
class CCutTechAnalysis;
class CDrawTechKLine;
class CGraphics;

// The indicator's key in the global settings: its short name and the parameter text last
// applied (";"-separated integers).
struct IndicatorSettingsKey {
    std::string shortName;
    std::string paramText;
};

// The empty value range: maximum and minimum.
inline constexpr double kEmptyRangeMax = -2147483648.0;
inline constexpr double kEmptyRangeMin = 2147483647.0;

// Style word bits of an indicator object.
inline constexpr std::uint32_t kTechStyleHidden = 0x1;
inline constexpr std::uint32_t kTechStyleTradeMarker = 0x2;
inline constexpr std::uint32_t kTechStyleSignals = 0x4;
inline constexpr std::uint32_t kTechStyleRecolour = 0x8;
inline constexpr std::uint32_t kTechStyleBandBelowMark = 0x20000000;
inline constexpr std::uint32_t kTechStyleBandOtherMark = 0x40000000;
inline constexpr std::uint32_t kTechStyleBandAboveMark = 0x80000000;
inline constexpr std::uint32_t kTechStyleAnySelection = 0xE0000000;

// Flags of the formula key (the title record's flags word) an indicator object keeps.
inline constexpr std::uint16_t kKeyShortTitle = 1024;
inline constexpr std::uint16_t kKeyCompiled = 2048;
inline constexpr std::uint16_t kKeyReload = 4096;
inline constexpr std::uint16_t kKeyWrongPeriod = 8192;
inline constexpr std::uint16_t kKeyStyle40 = 0x4000;
inline constexpr std::uint16_t kKeyExternalOutput = 0x8000;
// Formula types drawn over the main chart: screening, trading system, colour K-line.
inline constexpr std::uint32_t kMainChartFormulaTypes = 2 | 4 | 8;

class CTechAnalysisObj {
public:
    CTechAnalysisObj() = default;
    virtual ~CTechAnalysisObj() = default;
    CTechAnalysisObj(const CTechAnalysisObj&) = delete;
    CTechAnalysisObj& operator=(const CTechAnalysisObj&) = delete;

    std::uint32_t TestStyle(std::uint32_t mask) const { return m_dwStyle & mask; }
    void AddStyle(std::uint32_t mask) { m_dwStyle |= mask; }
    void RemoveStyle(std::uint32_t mask) { m_dwStyle &= ~mask; }
    std::uint32_t GetStyle() const { return m_dwStyle; }

    IndicatorTitle& GetTitle() { return m_title; }
    // The formula shown; the object does not own it (the formula table does).
    formula::CExpression* GetExpression() const { return m_pExpression; }
    // Binds the expression and loads its lines (LoadFormula with its name and kind).
    int SetExpression(formula::CExpression* expression)
    {
        m_pExpression = expression;
        return LoadExpression(expression);
    }

    // The output lines, owned, in the formula's order.
    int GetLineCount() const { return int(m_lines.size()); }
    formula::CLineProperty* GetLine(int i) const
    {
        return i >= 0 && i < GetLineCount() ? m_lines[std::size_t(i)].get() : nullptr;
    }
    formula::CLineProperty* AddLine()
    {
        m_lines.push_back(std::make_unique<formula::CLineProperty>());
        return m_lines.back().get();
    }
    // The lines as the title drawing takes them.
    std::vector<formula::CLineProperty*> LinePointers() const
    {
        std::vector<formula::CLineProperty*> out;
        for (const auto& line : m_lines)
            out.push_back(line.get());
        return out;
    }

private:
    std::uint32_t m_dwStyle = 0;
    IndicatorTitle m_title;
    formula::CExpression* m_pExpression = nullptr;
    std::vector<std::unique_ptr<formula::CLineProperty>> m_lines;

    // The main-chart style objects and the colours of rising and falling values.
public:
    // True for a main-chart style object (the bar forms) rather than an indicator.
    bool IsMainChartStyle() const { return m_bMainChartStyle; }
    void SetMainChartStyle(bool on) { m_bMainChartStyle = on; }
    // The rise and fall colour entries; null when the object has none.
    ColorProperty* GetRiseColorEntry() const { return m_pRiseColor; }
    ColorProperty* GetFallColorEntry() const { return m_pFallColor; }
    void SetColorEntries(ColorProperty* rise, ColorProperty* fall)
    {
        m_pRiseColor = rise;
        m_pFallColor = fall;
    }

private:
    bool m_bMainChartStyle = false;
    ColorProperty* m_pRiseColor = nullptr;
    ColorProperty* m_pFallColor = nullptr;

    // Creation by name, the owner figure, the value range and the parameters.
public:
    // A main-chart style name (KLINE, BAR, CLOSE, TWR, CNDEQV, NEWPRICE, XO, in any case) makes
    // a main-chart object and sets the shared style command; any other name a formula object,
    // or null when only main-chart styles are wanted.
    static std::unique_ptr<CTechAnalysisObj> Create(const std::string& name, bool onlyMainStyles);
    // The shared style command of the main-chart objects (the form of the shared style record).
    static int& SharedStyleCommand();
    // The one main-chart style record every main-chart object draws with.
    static KLineStyleRecord& SharedStyleRecord();
    void SetOwner(CDrawTechKLine* owner) { m_pOwner = owner; }
    CDrawTechKLine* GetOwner() const { return m_pOwner; }
    int GetPreferredRows() const { return m_nPreferredRows; }
    const formula::DoubleValue& GetMin() const { return m_minValue; }
    const formula::DoubleValue& GetMax() const { return m_maxValue; }
    void SetRange(double minimum, double maximum)
    {
        m_minValue = formula::DoubleValue(minimum);
        m_maxValue = formula::DoubleValue(maximum);
    }
    void ResetRange() { SetRange(kEmptyRangeMin, kEmptyRangeMax); }
    // Whether a range was found: a reset range (no bar, no valid value) has its minimum above
    // its maximum.
    bool HasRange() const { return m_minValue.value <= m_maxValue.value; }
    // The value range over the bars [first, last) of the figure; reset starts it afresh.
    virtual void CalcVisibleRange(CDrawTechKLine* figure, int first, int last, int reset);
    // The largest parameter; 0 without parameters.
    virtual int GetMaxParam() const;
    // Computes the lines over the bars [first, last) of the figure (mode 1: push); the formula
    // object's evaluation answers 0 here, -1 when the figure is to be redrawn.
    virtual int Compute(CDrawTechKLine* figure, int first, int last, int mode);
    virtual bool IsPriceScale() const { return false; }
    virtual int GetStyleCommand() const { return -1; }
    std::vector<int>& Params() { return m_params; }
    int GetValueLength() const { return m_nValueLength; }
    // Sizes every line's values to n bars (0 for n below 1).
    virtual void SetValueLength(int n);
    // After a range computation over [first, last) of the figure.
    virtual void OnRangeDone(CDrawTechKLine* figure, int first, int last) {}
    int GetLinesInRange() const { return m_nLinesInRange; }

protected:
    int m_nPreferredRows = 3;
    // Packed values: aligned here so the doubles inside them read aligned.
    alignas(8) formula::DoubleValue m_maxValue{kEmptyRangeMax};
    alignas(8) formula::DoubleValue m_minValue{kEmptyRangeMin};
    std::vector<int> m_params;
    int m_nValueLength = 0;
    CDrawTechKLine* m_pOwner = nullptr;

    // Parameters from the settings, the range shared with linked price figures and the
    // external-output sink.
public:
    // The settings' parameter list of the key and the text, at most as many values as the
    // object has parameters; the text is kept in the key.
    virtual void SetParams(const std::string& text);
    IndicatorSettingsKey& GetSettingsKey() { return m_settingsKey; }
    // With more than one figure linked to the owner's painter: the smallest minimum (largest
    // maximum) of the linked figures whose objects share the price scale, each divided by its
    // price unit; otherwise the object's own value.
    formula::DoubleValue GetSharedMin() const;
    formula::DoubleValue GetSharedMax() const;
    // The shared bound moved outward by percent of the shared span.
    formula::DoubleValue GetSharedMin(const CDrawTechKLine* figure, double percent) const;
    formula::DoubleValue GetSharedMax(const CDrawTechKLine* figure, double percent) const;
    COutDrawDisp* GetOutSink() const { return m_pOutSink.get(); }
    COutDrawDisp* EnsureOutSink()
    {
        if (!m_pOutSink)
            m_pOutSink = std::make_unique<COutDrawDisp>();
        return m_pOutSink.get();
    }

protected:
    IndicatorSettingsKey m_settingsKey;
    std::unique_ptr<COutDrawDisp> m_pOutSink;

    // The formula key, the style-command and mark slots, titles and export texts.
public:
    IndicatorTitle& GetFormulaKey() { return m_title; }
    const IndicatorTitle& GetFormulaKey() const { return m_title; }
    virtual const CDispMaxMinValue* GetLowMark() const { return nullptr; }
    virtual const CDispMaxMinValue* GetHighMark() const { return nullptr; }
    virtual void SetMainStyle(int) {}
    virtual int GetMainStyle() const { return 0; }
    virtual void SetStyleCommand(int) {}
    // Whether the command (-1: any) is the object's style command.
    virtual int IsStyleCommand(int) const { return 0; }
    virtual int IsBuiltIn() const { return 0; }
    // The parameters in a dialog; 1 when they changed.
    virtual int EditParams();
    // A figure command: 28719 copies all data, others go to the main frame with the key.
    virtual int OnCommand(int command);
    void SetTitleMode(std::uint32_t mode) { m_nTitleMode = mode; }
    std::uint32_t GetTitleMode() const { return m_nTitleMode; }
    bool IsLinesVisible() const { return m_bLinesVisible != 0; }
    void SetLinesVisible(bool on) { m_bLinesVisible = on ? 1 : 0; }
    bool HasSpecialStyle() const { return m_bSpecialStyle != 0; }
    // 2048 for a selected object without its own price scale, else 0.
    int GetTitleFlags() const { return !IsPriceScale() && m_nTitleMode ? 2048 : 0; }
    // Each line's export name ("formula" or "formula.line") followed by the separator.
    std::string GetLineNames(const std::string& separator) const;
    // Each line's value at the bar ("%-.3f", empty outside the range) followed by the separator.
    std::string GetValuesAt(int index, const std::string& separator) const;
    // The line's value at a bar; no value outside its series.
    static double LineValueAt(const formula::CLineProperty* line, int index);
    // The name the engine gives a statement without one (DEFAULTDRAWLINE, DEFAULTDRAWLINE(1), ...):
    // titles and line lists leave such a line out, exports name it by the formula.
    static bool IsDefaultLineName(const std::string& name);
    // The selected bars of the figure (its selection record) with the lines' values as a text
    // on the clipboard; 1 when copied, 0 when there was nothing to copy or the clipboard
    // could not be set.
    virtual int CopyRangeToClipboard(CDrawTechKLine* figure);
    // Every bar with the lines' values (the main-chart object: the bars' seven columns).
    virtual int CopyAllToClipboard();
    // The texts the copies put on the clipboard (empty when there is nothing to copy); the
    // range form also answers the first and last bar copied.
    std::string BuildRangeText(CDrawTechKLine* figure, int* firstBar, int* lastBar) const;
    std::string BuildAllText() const;

protected:
    std::uint32_t m_nTitleMode = 0;
    int m_nLinesInRange = 0;

    // Loading a formula by name and type and computing its lines.
public:
    // Builds one line per variable of the formula (names, colours, styles, widths, reference
    // values); 1 when built, 0 for an empty name, another type or a formula other than the bound
    // one. A formula the table does not know is marked for a reload (flag 4096) and answers 1.
    int LoadFormula(const std::string& name, int type);
    // LoadFormula with the expression's name and kind (0 without one); the expression is used
    // when the table does not hold it.
    int LoadExpression(formula::CExpression* expression);
    std::uint16_t GetDrawFlags() const { return m_nDrawFlags; }
    // Whether the lines hold values of the current bars.
    bool IsValid() const { return m_bValid; }
    void SetValid(bool on) { m_bValid = on; }
    // Draws the drawn lines over [first, first + count) of the figure with their colours, styles
    // and widths; nothing for a formula drawn over the main chart or one that does not suit
    // the period. Answers the number of lines drawn.
    virtual int Draw(plat::Dc* dc, std::uint32_t flags, CDrawTechKLine* figure, int first, int count);
    // The first drawn line under the point (its index, the line into *hit), -1 when none.
    virtual int HitTest(CDrawTechKLine* figure, plat::Point point, std::uint32_t flags,
                        formula::CLineProperty** hit);
    // The title with the lines' values at the cursor through the painter; the x where it ends.
    virtual int DrawTitle(plat::Dc* dc, CDrawTechKLine* figure, int cursor, int unit, int decimals, bool shortForm,
                          int xOffset);
    // The painter's value range for the figure's bounds: in the object's own units (unit 1, no
    // base) for an indicator.
    virtual void SetPainterRange(CDrawTechKLine* figure, CGraphics* painter, double minimum, double maximum);
    // A colour K-line formula shown on a K-line page joins the main figure's colouring list; 1
    // when it did.
    int RegisterColourFormula(const CCutTechAnalysis* page);
    // The expression's parameter values "%.3f" without trailing zeros, joined by ",".
    static std::string GetParamText(const formula::CExpression* expression);
    // Clears and sets flag 8192 by the expression's period mask for the page's period; 1 when
    // the formula does not suit it.
    int IsPeriodExcluded(const CCutTechAnalysis* page);

protected:
    std::uint16_t m_nDrawFlags = 0;
    bool m_bBound = false;
    bool m_bValid = false;
    std::uint8_t m_bLinesVisible = 1;
    std::uint8_t m_bSpecialStyle = 0;
};

// The main-chart style object: the range of the bars' highs and lows with 5 % margins.
class CTechAnalysisKLine : public CTechAnalysisObj {
public:
    CTechAnalysisKLine() { SetMainChartStyle(true); }
    // The main-chart object has no parameters.
    void SetParams(const std::string&) override {}
    // Only the visible range follows the bars.
    int Compute(CDrawTechKLine* figure, int first, int last, int mode) override;
    void CalcVisibleRange(CDrawTechKLine* figure, int first, int last, int reset) override;
    bool IsPriceScale() const override { return true; }
    int GetStyleCommand() const override { return SharedStyleCommand(); }
    const CDispMaxMinValue* GetLowMark() const override { return &m_lowMark; }
    const CDispMaxMinValue* GetHighMark() const override { return &m_highMark; }
    double GetVolumeSum() const { return m_dVolumeSum; }
    void SetMainStyle(int style) override { m_nMainStyle = style; }
    int GetMainStyle() const override { return m_nMainStyle; }
    void SetStyleCommand(int command) override { SharedStyleCommand() = command; }
    int IsStyleCommand(int command) const override
    {
        return command == -1 || command == SharedStyleCommand() ? 1 : 0;
    }
    int EditParams() override { return 1; }
    // The figure's bars in the shared style record's form.
    int Draw(plat::Dc* dc, std::uint32_t flags, CDrawTechKLine* figure, int first, int count) override;
    // In normal zoom the bars first, then the lines.
    int HitTest(CDrawTechKLine* figure, plat::Point point, std::uint32_t flags, formula::CLineProperty** hit) override;
    // The price scale: the figure's base open, price unit and decimals.
    void SetPainterRange(CDrawTechKLine* figure, CGraphics* painter, double minimum, double maximum) override;

private:
    CDispMaxMinValue m_lowMark;
    CDispMaxMinValue m_highMark;
    double m_dVolumeSum = 0.0;
    int m_nMainStyle = 0;
};

// The built-in support and resistance lines: six levels and the close over the N bars before
// each bar, in whole numbers.
class CTechAnalysisMIKE : public CTechAnalysisObj {
public:
    static constexpr int kLines = 7;
    static constexpr int kDefaultN = 25;
    CTechAnalysisMIKE();
    int Compute(CDrawTechKLine* figure, int first, int last, int mode) override;
    int EditParams() override { return 0; }
    void SetValueLength(int n) override;
    // The slot MIKE adds.
    virtual int MikeSlot() const { return 0; }
    void ResizeArrays(int count);
    // Value k (0..6: WR, MR, SR, WS, MS, SS, close) of bar i; 0 outside.
    std::int32_t GetArrayValue(int k, int i) const;

private:
    std::vector<std::vector<std::int32_t>> m_arrays;
};

// The exchange code of a market index ("1A0001" as "000001", "2A01" as "399001") into out;
// 1 when translated, else 0 (out is the copy).
struct CodeInfo;
int ToExchangeIndexCode(const CodeInfo* code, CodeInfo* out);
inline std::uint16_t CodeInfoTestType(std::uint16_t word, std::uint16_t mask) { return word & mask; }
