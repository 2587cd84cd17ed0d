// The bar data source: one series per bar field of an instrument, the units the stored integers
// are divided by, and the loads of an index's bars aligned to the instrument's own.
#pragma once

#include "formula/data/CompileDataRequests.h"
#include "formula/data/DataSourceUseData.h"
#include "formula/data/HistoryFinance.h"
#include "formula/engine/DoubleValue.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace formula {

// Request block of a data source: the 20-byte request header, then the instrument's market word
// (byte 20) and six code characters (byte 22).
using DataSourceCodeBlock = std::array<uint8_t, 28>;
inline constexpr int kBlockMarketOffset = 20;
inline constexpr int kBlockCodeOffset = 22;
inline constexpr uint32_t kDataSourceReferenceFlags = 0x120000;
inline constexpr uint16_t kDataSourceCodeRequest = 0x0412;

// Field codes.
inline constexpr int kFieldAll = 0;
inline constexpr int kFieldOpen = 1;
inline constexpr int kFieldHigh = 2;
inline constexpr int kFieldLow = 3;
inline constexpr int kFieldClose = 4;
inline constexpr int kFieldVolume = 5;
inline constexpr int kFieldAmount = 6;
inline constexpr int kFieldDate = 7;
inline constexpr int kFieldNetValue = 8;
inline constexpr int kFieldCount = 8;

// The DYNAINFO number of a quote-table column id ("昨收" 10059 -> 3 ...), 0 for a column the
// real-time table doesn't serve.
int DynaNumberOfColumn(int columnId);

// Market words.
inline constexpr uint16_t kMarketShanghai = 0x1100;
inline constexpr uint16_t kMarketShenzhen = 0x1200;
bool IsIndexMarket(uint16_t market);

class CKtDataSource {
public:
    // Copies the request block when given, else starts with a clear one.
    explicit CKtDataSource(const DataSourceCodeBlock* block = nullptr, uint32_t createFlags = 0);
    CKtDataSource(const CKtDataSource&) = delete;
    CKtDataSource& operator=(const CKtDataSource&) = delete;
    virtual ~CKtDataSource();

    virtual void FreeFieldValues();

    // Fills the field arrays from count bar records (recordSize bytes apart). Units of 0 and
    // negative 16-bit values keep the current ones; field 0 loads all eight. Returns 1.
    int LoadBars(const void* records, int count, int32_t volumeUnit, int32_t amountUnit, int16_t loadWord,
                 int32_t priceUnit, int16_t decimals, int field, int incremental,
                 int recordSize = kBarRecordSize);
    // The values of a field (bar count long), or null.
    DoubleValue* GetFieldValues(int field) const;
    // The same values as 8-byte doubles (see CDataSourceUseData::Plain), or null.
    const double* GetFieldPlain(int field) const;
    // With deferred loads on, a whole load of all fields converts each field only when its
    // values are first asked for (a screening's formula reads one or two of the eight). The
    // caller keeps the records of such a load until the next load or the source's end; a later
    // load (incremental or of one field) converts the fields still waiting from its own records.
    void SetDeferredLoads(bool on) { m_deferLoads = on; }
    // The caller's records of the last load are about to go: fields still waiting are dropped
    // (they read as none until the next load).
    void ReleaseRecords();
    int GetBarCount() const { return m_nBarCount; }
    // Names the field values the source holds: another number after every load, release or free,
    // and never the number of another source.
    uint64_t LoadNumber() const { return m_loadNumber; }

    void SetPeriod(const DataSourceCodeBlock* block, int periodCode);
    void SetReferenceSource(CKtDataSource* source);
    CKtDataSource* GetReferenceSource() const { return m_pReference; }
    // 1 loaded; -1 no reference bars or no host; -3 no bars answered; 0 the host knows no such code.
    int LoadAlignedBars(const std::string& codeText);
    void LoadFinanceRecord(const uint8_t* codeInfo);
    void LoadExRights(const uint8_t* codeInfo);
    // "Compile Data" to the main window; 0 without one.
    static void* SendHostRequest(uintptr_t code, void* argument);

    // Real-time value number N of the instrument (or of the six code characters given), in
    // the instrument's price unit unless one above 0 is given; the missing-data value without.
    double GetDynaValue(int number, int priceUnit = 0, const char* code = nullptr);
    // A finance column by its quote-table id, or a finance item by its FINANCE number; the
    // record is asked for when none is loaded. The missing-data value without one.
    double GetFinanceColumn(int id);
    double GetFinanceItem(int number);
    // The circulating capital in hands (0 for an index), or the missing-data value.
    double GetCapital();
    // A finance value by its id (the finance columns); the missing-data value without data.
    double GetFinanceValue(int id) { return GetFinanceColumn(id); }
    // The float capital as the finance record keeps it (B shares or tradable shares by market,
    // 0 for an index); the missing-data value without data.
    double GetFloatCapital();
    // The history finance records of the code (the own one when empty), read again only when
    // the buffer holds another; false when they cannot be read.
    bool LoadFinanceHistory(const std::string& code);
    // The block's records between the dates averaged per report date, in place of the buffer.
    bool LoadBlockFinanceHistory(const std::string& block, int32_t startDate, int32_t endDate);
    const HistoryFinanceBuffer& FinanceHistory() const { return m_history; }

    const DataSourceCodeBlock& CodeBlock() const { return m_block; }
    DataSourceCodeBlock& CodeBlock() { return m_block; }
    std::string CodeText() const;
    uint16_t MarketWord() const;
    // The flags the source was made with (0x120000 for the main program's and the parser's).
    uint32_t CreateFlags() const { return m_createFlags; }
    int32_t GetFlags() const { return int32_t(m_createFlags); }
    int32_t GetPeriodUnit() const { return m_nPeriodUnit; }
    int32_t GetPeriodMultiple() const { return m_nPeriodMultiple; }
    double GetVolumeUnit() const { return m_volumeUnit.value; }
    double GetAmountUnit() const { return m_amountUnit.value; }
    double GetPriceUnit() const { return m_priceUnit.value; }
    double GetNetValueUnit() const { return m_netValueUnit.value; }
    int16_t GetDecimals() const { return m_nDecimals; }
    int16_t GetLoadWord() const { return m_nLoadWord; }
    const std::array<uint8_t, kFinanceRecordSize>& FinanceRecord() const { return m_finance; }
    const std::vector<const void*>& ExRights() const { return m_exRights; }
    const void* BarRecords() const { return m_pBars; }

private:
    // The finance record's float at the byte offset, loading the record first when none is.
    double FinanceFloatAt(int offset);
    CDataSourceUseData* PrepareFieldValues(int field, int newCount, int previousCount, bool incremental);
    // Bars first..count of the field from the last load's records into its values; alone: as a
    // load of that field on its own converts it.
    void ConvertField(int field, DoubleValue* values, int first, int count, bool alone) const;

    DataSourceCodeBlock m_block{};
    uint32_t m_createFlags = 0;
    DoubleValue m_volumeUnit{1.0};
    DoubleValue m_amountUnit{1.0};
    int16_t m_nLoadWord = 0;
    DoubleValue m_priceUnit{1.0};
    int16_t m_nDecimals = 0;
    int32_t m_nPeriodUnit = 0;
    int32_t m_nPeriodMultiple = 0;
    DoubleValue m_netValueUnit{1000.0};
    // Field code -> values; slot 0 unused.
    std::array<std::unique_ptr<CDataSourceUseData>, kFieldCount + 1> m_fields;
    int32_t m_nBarCount = 0;
    const void* m_pBars = nullptr; // the caller's records of the last load
    int32_t m_nBarRecordSize = kBarRecordSize;
    bool m_deferLoads = false;
    // Fields of the last load not converted yet (bit per field code), and the bar count before
    // that load, which their values are sized against.
    mutable uint32_t m_pendingFields = 0;
    int32_t m_pendingPrevious = 0;
    CKtDataSource* m_pReference = nullptr;
    uint64_t m_loadNumber = 0;
    std::vector<const void*> m_exRights;
    std::array<uint8_t, kFinanceRecordSize> m_finance{};
    HistoryFinanceBuffer m_history;
};

} // namespace formula
