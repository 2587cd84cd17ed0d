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

namespace formula {
class CExpression;
}
struct ColorProperty;
class CDrawTechKLine;

// The shared style commands of the main-chart style names.
inline constexpr int kStyleCommandKLine = 28724;
inline constexpr int kStyleCommandClose = 28725;
inline constexpr int kStyleCommandBar = 28726;
inline constexpr int kStyleCommandTower = 28727;
inline constexpr int kStyleCommandCompressed = 28728;
inline constexpr int kStyleCommandNewPrice = 28730;
inline constexpr int kStyleCommandXO = 28731;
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
    void SetExpression(formula::CExpression* expression) { m_pExpression = expression; }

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
    // The shared style command of the main-chart objects.
    static int& SharedStyleCommand();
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
    // The value range over the bars [first, last) of the figure; reset starts it afresh.
    virtual void CalcVisibleRange(CDrawTechKLine* figure, int first, int last, int reset);
    // The largest parameter; 0 without parameters.
    virtual int GetMaxParam() const;
    virtual bool IsPriceScale() const { return false; }
    virtual int GetStyleCommand() const { return -1; }
    std::vector<int>& Params() { return m_params; }
    int GetValueLength() const { return m_nValueLength; }
    void SetValueLength(int n) { m_nValueLength = n; }

protected:
    int m_nPreferredRows = 3;
    formula::DoubleValue m_maxValue{kEmptyRangeMax};
    formula::DoubleValue m_minValue{kEmptyRangeMin};
    std::vector<int> m_params;
    int m_nValueLength = 0;
    CDrawTechKLine* m_pOwner = nullptr;
};

// The main-chart style object: the range of the bars' highs and lows with 5 % margins.
class CTechAnalysisKLine : public CTechAnalysisObj {
public:
    CTechAnalysisKLine() { SetMainChartStyle(true); }
    void CalcVisibleRange(CDrawTechKLine* figure, int first, int last, int reset) override;
    bool IsPriceScale() const override { return true; }
    int GetStyleCommand() const override { return SharedStyleCommand(); }
    const CDispMaxMinValue& GetLowMark() const { return m_lowMark; }
    const CDispMaxMinValue& GetHighMark() const { return m_highMark; }
    double GetVolumeSum() const { return m_dVolumeSum; }

private:
    CDispMaxMinValue m_lowMark;
    CDispMaxMinValue m_highMark;
    double m_dVolumeSum = 0.0;
};
