#include "chart/kline/TechDayDataFigure.h"

#include "chart/KLineData.h"
#include "chart/KLineDates.h"
#include "chart/kline/CutTechAnalysis.h"
#include "common/instruments/StockUserInfo.h"

namespace techdaydata_local {

// Periods whose shown bars are the stored ones (one and five minutes, days).
bool ShowsStoredBars(int period) { return period == 1 || period == 2 || period == 6; }

} // namespace techdaydata_local

CDayDataUpdate*& TechDayDataWindow()
{
    static CDayDataUpdate* window = nullptr;
    return window;
}

CTechDayDataFigure* CCutTechAnalysis::GetDayDataFigure()
{
    if (!m_pDayDataFigure)
        m_pDayDataFigure = std::make_unique<CTechDayDataFigure>(this);
    return m_pDayDataFigure.get();
}

int CTechDayDataFigure::GetPeriodKind() const { return m_pPage->Period().code; }

const std::vector<StockDay>* CTechDayDataFigure::GetBars() const
{
    AnalisysObjData* data = m_pPage->GetMainData();
    return data ? &data->Bars() : nullptr;
}

void CTechDayDataFigure::ReplaceBars(std::vector<StockDay> bars)
{
    AnalisysObjData* data = m_pPage->GetMainData();
    if (!data)
        return;
    data->SetBars(bars.data(), int(bars.size()));
    // Where the shown bars are the stored ones, a later rebuild starts from the edited series.
    if (techdaydata_local::ShowsStoredBars(m_pPage->Period().code))
        data->SetBackupBars(bars.data(), int(bars.size()));
    m_pPage->Rebuild().OnBarsChanged(data, nullptr, false, -1, true);
}

int CTechDayDataFigure::GetSelectedBar() const { return m_pPage->GetCursorIndex(); }

std::string CTechDayDataFigure::FormatBarDate(int bar) const
{
    std::string text;
    const AnalisysObjData* data = m_pPage->GetMainData();
    if (const StockDay* day = data ? data->GetBar(bar) : nullptr)
        FormatBarDateText(text, day->date);
    return text;
}

CodeInfo CTechDayDataFigure::GetRequestInstrument() const
{
    const CodeInfo& asked = m_pPage->Period().record.code;
    if (!asked.isEmpty())
        return asked;
    if (const AnalisysObjData* data = m_pPage->GetMainData(); data && !data->GetCode().isEmpty())
        return data->GetCode();
    if (const StockUserInfo* stock = m_pPage->GetStock())
        return stock->key;
    return {};
}

void CTechDayDataFigure::SetInstrument(const CodeInfo& code)
{
    m_pPage->Period().record.code = code;
    if (AnalisysObjData* data = m_pPage->GetMainData())
        data->SetCode(&code);
}

void CTechDayDataFigure::MarkBarsFromFile()
{
    // The bars came from a file: nothing more is read from the store or asked of the server.
    PeriodRecord& record = m_pPage->Period().record;
    record.barsReceived = 0x7FFF;
    record.startOffset = 0x0FFFFFFF;
}

void CTechDayDataFigure::AskData() { m_pPage->AskData(); }
