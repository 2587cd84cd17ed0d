// The bar data set of an instrument on a K-line page.
#include "chart/KLineData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "chart/CutTechAnalysis.h"
#include "chart/KLineDates.h"
#include "chart/figures/DrawTechKLine.h"
#include "common/RecordSort.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/TradingMinutes.h"
#include "platform/controls/MessageBox.h"


bool IsEmptyBar(const StockDay& bar)
{
    return bar.date == 0 || bar.open == 0 || bar.high == 0 || bar.low == 0 || bar.close == 0;
}

StockDay InvalidBarDate()
{
    StockDay bar;
    bar.date = kFillerBarDate;
    return bar;
}

std::uint32_t PackMinuteDate(int year, int month, int day, int hour, int minute)
{
    return PackMinuteDateParts(year, month, day, hour, minute);
}

std::uint32_t PackDayMinuteDate(int yyyymmdd, int minuteOfDay)
{
    return PackMinuteDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100, minuteOfDay / 60,
                          minuteOfDay % 60);
}

std::uint32_t TradingMinuteToDate(int yyyymmdd, int index, const std::int16_t (*segments)[2], int count)
{
    return TradingOffsetToDate(yyyymmdd, index, segments, count);
}

AnalisysObjData::AnalisysObjData(CCutTechAnalysis* page, std::uint16_t setNumber, const CodeInfo* code)
    : m_nState(1), m_nSetNumber(setNumber), m_pPage(page)
{
    SetCode(code);
}

AnalisysObjData::~AnalisysObjData() { FreeBars(); }

void AnalisysObjData::SetCode(const CodeInfo* code) { m_code = code ? *code : CodeInfo{}; }

void AnalisysObjData::Reset()
{
    // Capacity stays: the zeroed array is kept for the next bars.
    m_bars.clear();
    m_rawBars.clear();
    m_nState = 0;
    m_nRequested = 0;
    m_nLastTotalVolume = 0;
    m_fLastTotalAmount = 0.0f;
    m_nCountedDay = 0;
    m_nValue3 = 0;
    m_dataTime = 0;
    if (m_pFigure)
        m_pFigure->SetDataCount(0);
}

void AnalisysObjData::FreeBars()
{
    std::vector<StockDay>().swap(m_bars);
    std::vector<StockDay>().swap(m_rawBars);
}

std::vector<StockDay>* AnalisysObjData::Reserve(std::vector<StockDay>& array, int n)
{
    if (n < 0)
        n = 0;
    if (int(array.capacity()) >= n && array.capacity() > 0)
        return &array;
    try {
        std::vector<StockDay> fresh;
        fresh.reserve(std::size_t(n) + kBarReserveSpare);
        array.swap(fresh);
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const std::length_error&) {
        return nullptr;
    }
    return &array;
}

std::vector<StockDay>* AnalisysObjData::ReserveBars(int n) { return Reserve(m_bars, n); }

std::vector<StockDay>* AnalisysObjData::ReserveBackupBars(int n) { return Reserve(m_rawBars, n); }

namespace {

// Reserves and copies through a copy first, so that bars inside the array itself survive.
std::vector<StockDay>* CopyInto(std::vector<StockDay>* (AnalisysObjData::*reserve)(int), AnalisysObjData& block,
                                std::vector<StockDay>& array, const StockDay* bars, int n)
{
    if (n < 0)
        n = 0;
    std::vector<StockDay> source;
    try {
        if (bars && n > 0)
            source.assign(bars, bars + n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    const std::vector<StockDay> kept = array;
    std::vector<StockDay>* out = (block.*reserve)(n);
    if (!out) {
        array = kept;
        return nullptr;
    }
    out->assign(source.begin(), source.end());
    if (int(out->size()) < n)
        out->resize(std::size_t(n));
    return out;
}

} // namespace

std::vector<StockDay>* AnalisysObjData::SetBars(const StockDay* bars, int n)
{
    return CopyInto(&AnalisysObjData::ReserveBars, *this, m_bars, bars, n);
}

std::vector<StockDay>* AnalisysObjData::SetBackupBars(const StockDay* bars, int n)
{
    return CopyInto(&AnalisysObjData::ReserveBackupBars, *this, m_rawBars, bars, n);
}

void AnalisysObjData::SaveBackup()
{
    if (!m_bars.empty())
        SetBackupBars(m_bars.data(), GetCount());
}

void AnalisysObjData::RestoreBackup()
{
    if (!m_rawBars.empty())
        SetBars(m_rawBars.data(), GetRawCount());
}

int AnalisysObjData::PutBar(const StockDay& bar)
{
    const auto at = std::lower_bound(m_bars.begin(), m_bars.end(), bar.date,
                                     [](const StockDay& b, std::uint32_t date) { return b.date < date; });
    const int index = int(at - m_bars.begin());
    if (at != m_bars.end() && at->date == bar.date) {
        *at = bar;
        return index;
    }
    std::vector<StockDay> temporary;
    try {
        temporary.reserve(m_bars.size() + 1);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    temporary = m_bars;
    temporary.insert(temporary.begin() + index, bar);
    if (!SetBars(temporary.data(), int(temporary.size()))) return -1;
    return index;
}

void AnalisysObjData::PutLastBar(const StockDay& bar)
{
    if (!m_bars.empty() && m_bars.back().date == bar.date) {
        m_bars.back() = bar;
        return;
    }
    std::vector<StockDay> temporary;
    try {
        temporary.reserve(m_bars.size() + 1);
    } catch (const std::bad_alloc&) {
        return;
    }
    temporary = m_bars;
    temporary.push_back(bar);
    SetBars(temporary.data(), int(temporary.size()));
}

void AnalisysObjData::AlignTo(const AnalisysObjData* reference)
{
    if (!reference || reference->m_bars.empty() || m_bars.empty())
        return;
    try {
        std::vector<StockDay> temporary(reference->m_bars.size());
        RecordSortSpec spec;
        spec.pData = m_bars.data();
        spec.nRecordSize = std::int16_t(sizeof(StockDay));
        spec.nKeyOffset = 0;
        spec.nKeyType = kSortKeyUInt32;
        spec.nFirst = 0;
        spec.nLast = GetCount() - 1;
        for (std::size_t i = 0; i < reference->m_bars.size(); ++i) {
            const std::uint32_t date = reference->m_bars[i].date;
            const int found = BinarySearchRecords(&spec, &date, true);
            temporary[i] = found >= 0 ? m_bars[std::size_t(found)] : InvalidBarDate();
        }
        if (!SetBars(temporary.data(), int(temporary.size())))
            throw std::bad_alloc();
    } catch (const std::exception&) {
        plat::messageBox(plat::WindowId(0), "Error!...", {}, plat::MB_OK);
    }
}

void AnalisysObjData::CopyFrom(const AnalisysObjData* source)
{
    if (!source || !m_pPage)
        return;
    const std::vector<StockDay> bars = source->m_bars;
    FreeBars();
    SetBars(bars.data(), int(bars.size()));
    m_pPage->PageSwitch().RequestRedraw();
}

void AnalisysObjData::InvertPrices(int unit)
{
    const auto invert = [unit](std::int32_t& price) {
        if (price == 0 || unit == 0)
            return;
        price = std::int32_t(std::trunc(double(unit) * (1.0 / (double(price) / double(unit)))));
    };
    for (StockDay& bar : m_bars) {
        invert(bar.open);
        invert(bar.close);
        invert(bar.high);
        invert(bar.low);
    }
}

bool AnalisysObjData::IsUpBar(int index) const
{
    const StockDay* bar = GetBar(index);
    if (!bar)
        return false;
    if (bar->open == bar->close && index > 0)
        return bar->close >= m_bars[std::size_t(index - 1)].close;
    return bar->close >= bar->open;
}

int AnalisysObjData::GetChangeSign(int index) const
{
    const StockDay* bar = GetBar(index);
    if (!bar || bar->close == 0)
        return 0;
    std::int64_t reference = bar->close;
    if (index > 0 && m_bars[std::size_t(index - 1)].close != 0)
        reference = m_bars[std::size_t(index - 1)].close;
    const std::int64_t d = (std::int64_t(bar->close) - reference) * 100;
    return d > 0 ? 1 : (d < 0 ? -1 : 0);
}

std::string AnalisysObjData::GetStockName() const
{
    const StockUserInfo* stock = FindStockByCodeInfo(&m_code, false);
    return stock ? stock->GetName() : std::string();
}
