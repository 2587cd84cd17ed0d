// The bar data set of one instrument on a K-line page: its current and raw bars, its code and
// set number, and the bar operations (reserve and copy, the newest bar, aligning an overlay,
// reading the local store, reciprocal prices, bar direction).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/instruments/CodeInfo.h"
#include "common/instruments/StockDay.h"

class CCutTechAnalysis;
class CDrawTechKLine;

// The date of a filler bar (a date the overlay lacks); its other fields are 0.
inline constexpr std::uint32_t kFillerBarDate = 0x7FFFFFFF;
// Spare bars every growth of a bar array adds.
inline constexpr int kBarReserveSpare = 1800;
// The local-store command that reads bars, and its size.
inline constexpr std::uint16_t kLocalStoreReadBars = 0x0402;
inline constexpr int kLocalStoreCommandSize = 40;
inline constexpr int kBarRequestHeaderSize = 20;
// The command image: u16 0x0402 at 0, u16 3 at 16, the request header at 20.
using LocalStoreCommand = std::array<std::uint8_t, kLocalStoreCommandSize>;
// Ex-rights adjustment flags of the store's extraction.
inline constexpr int kExRightsForward = 0x20000;
inline constexpr int kExRightsBackward = 0x40000;

// A bar whose date, open, high, low or close is zero.
bool IsEmptyBar(const StockDay& bar);
// The filler bar: date 0x7FFFFFFF, all else zero.
StockDay InvalidBarDate();
// (year - 1990) x 10^8 + MMDDhhmm; the date field is unsigned since it passes 2^31 in 2012.
std::uint32_t PackMinuteDate(int year, int month, int day, int hour, int minute);
// The same of a YYYYMMDD day and a minute of the day.
std::uint32_t PackDayMinuteDate(int yyyymmdd, int minuteOfDay);
// The packed minute date of a trading-minute index on the day (TradingMinuteToClock of
// common/instruments/TradingMinutes.h walks the segments); 0 without segments.
std::uint32_t TradingMinuteToDate(int yyyymmdd, int index, const std::int16_t (*segments)[2], int count);

class AnalisysObjData {
public:
    AnalisysObjData() = default;
    AnalisysObjData(CCutTechAnalysis* page, std::uint16_t setNumber, const CodeInfo* code);
    ~AnalisysObjData();
    AnalisysObjData(const AnalisysObjData&) = delete;
    AnalisysObjData& operator=(const AnalisysObjData&) = delete;

    void SetCode(const CodeInfo* code);
    const CodeInfo& GetCode() const { return m_code; }
    void SetFigure(CDrawTechKLine* figure) { m_pFigure = figure; }
    CDrawTechKLine* GetFigure() const { return m_pFigure; }
    CCutTechAnalysis* GetPage() const { return m_pPage; }
    std::uint16_t GetSetNumber() const { return m_nSetNumber; }
    int GetState() const { return m_nState; }
    int IsRequested() const { return m_nRequested; }
    void SetRequested(int on) { m_nRequested = on; }

    // The current bars, oldest first: their count is the vector's size, their capacity the
    // growth rule's (ReserveBars).
    std::vector<StockDay>& Bars() { return m_bars; }
    const std::vector<StockDay>& Bars() const { return m_bars; }
    int GetCount() const { return int(m_bars.size()); }
    int GetCapacity() const { return int(m_bars.capacity()); }
    const StockDay* GetBar(int index) const
    {
        return index >= 0 && index < GetCount() ? &m_bars[std::size_t(index)] : nullptr;
    }
    std::vector<StockDay>& RawBars() { return m_rawBars; }
    int GetRawCount() const { return int(m_rawBars.size()); }
    int GetRawCapacity() const { return int(m_rawBars.capacity()); }
    // The raw bars when there are any, else the current ones.
    const std::vector<StockDay>& GetRawBars() const { return m_rawBars.empty() ? m_bars : m_rawBars; }

    // Back to the empty state; the figure's data count becomes 0.
    void Reset();
    void FreeBars();
    // The array when it holds n bars already; otherwise a new one for n + 1800, the old
    // contents gone. Null when the memory can't be had (the array stays as it was).
    std::vector<StockDay>* ReserveBars(int n);
    std::vector<StockDay>* ReserveBackupBars(int n);
    // Reserves n and copies n bars; null on a failed allocation (the bars stay as they were).
    std::vector<StockDay>* SetBars(const StockDay* bars, int n);
    std::vector<StockDay>* SetBackupBars(const StockDay* bars, int n);
    void SaveBackup();
    void RestoreBackup();
    // Replaces the last bar when the dates agree, else appends.
    void PutLastBar(const StockDay& bar);
    // Replaces the bar of the same date wherever it stands, else puts the bar in date order
    // (behind the last bar for a later date), so the series stays sorted. The index written;
    // -1 when the memory can't be had (the bars stay as they were).
    int PutBar(const StockDay& bar);
    // Re-indexes the bars on the reference's dates; missing dates become filler bars.
    void AlignTo(const AnalisysObjData* reference);
    // The page's bar loader takes the source's bars; without source or page nothing.
    void CopyFrom(const AnalisysObjData* source);
    // Reads the bars of the 20-byte request header for this block's code from the local
    // store; 1 when read, 0 (nothing changed) otherwise.
    int ReadFromLocalStore(const std::uint8_t* header, const AnalisysObjData* mainBlock);
    // The 40-byte store command ReadFromLocalStore sends for the header.
    LocalStoreCommand BuildLocalStoreCommand(const std::uint8_t* header) const;
    // Every price p becomes unit x (1 / (p / unit)), truncated; 0 stays 0.
    void InvertPrices(int unit);
    // Rising when close >= open, or for a doji after the first bar close >= the previous
    // close; false outside the data.
    bool IsUpBar(int index) const;
    // -1, 0 or 1: the close against the previous close (or its own on the first bar).
    int GetChangeSign(int index) const;
    bool HasDataTime() const { return m_dataTime != 0; }
    std::int64_t GetDataTime() const { return m_dataTime; }
    void SetDataTime(std::int64_t t) { m_dataTime = t; }
    std::int64_t GetRequestTime() const { return m_requestTime; }
    void SetRequestTime(std::int64_t t) { m_requestTime = t; }
    // The instrument's name; empty for an unknown code.
    std::string GetStockName() const;

    // Push accumulators and the page's own values.
    std::int32_t m_nLastTotalVolume = 0;
    float m_fLastTotalAmount = 0.0f;
    // The market's trading date the accumulators were counted on (0: not yet): a push of a
    // later one starts that day's count, whatever date the server gave the newest bar.
    std::int32_t m_nCountedDay = 0;
    std::array<std::uint8_t, 24> m_pageData{};
    std::int32_t m_nValue3 = 0;
    std::int32_t m_nValue4 = 0;
    std::vector<std::uint8_t> m_extra;

private:
    std::vector<StockDay>* Reserve(std::vector<StockDay>& array, int n);

    std::int32_t m_nState = 0;
    std::int32_t m_nRequested = 0;
    std::uint16_t m_nSetNumber = 0;
    CodeInfo m_code;
    std::int64_t m_dataTime = 0;
    std::int64_t m_requestTime = 0;
    CCutTechAnalysis* m_pPage = nullptr;
    CDrawTechKLine* m_pFigure = nullptr;
    std::vector<StockDay> m_bars;
    std::vector<StockDay> m_rawBars;
};
