// Creating an indicator object by name and the main-chart object's value range.
#include "chart/figures/TechAnalysisObj.h"

#include <algorithm>
#include <cctype>

#include "chart/figures/DrawTechKLine.h"

namespace {

struct MainStyleName {
    const char* name;
    int command;
};

constexpr MainStyleName kMainStyles[] = {
    {"KLINE", kStyleCommandKLine},       {"BAR", kStyleCommandBar},       {"CLOSE", kStyleCommandClose},
    {"TWR", kStyleCommandTower},         {"CNDEQV", kStyleCommandCompressed}, {"NEWPRICE", kStyleCommandNewPrice},
    {"XO", kStyleCommandXO},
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

int& CTechAnalysisObj::SharedStyleCommand()
{
    static int command = kStyleCommandKLine;
    return command;
}

std::unique_ptr<CTechAnalysisObj> CTechAnalysisObj::Create(const std::string& name, bool onlyMainStyles)
{
    for (const MainStyleName& style : kMainStyles)
        if (SameNoCase(name, style.name)) {
            SharedStyleCommand() = style.command;
            return std::make_unique<CTechAnalysisKLine>();
        }
    if (onlyMainStyles)
        return nullptr;
    return std::make_unique<CTechAnalysisObj>();
}

void CTechAnalysisObj::CalcVisibleRange(CDrawTechKLine*, int, int, int) {}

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
