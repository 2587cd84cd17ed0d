// The big-order grid: the large trades of the page instrument's market whose size lies within
// an order class in hundreds of hands (begin inclusive, end exclusive), from the 0x0901 answer
// and the big-order pushes.
#pragma once

#include "quote/reports/GridReportAnalysisBase.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

inline constexpr const char* kMassLevelSection = "UserData";
inline constexpr const char* kMassLevelBeginKey = "MassClassBegin";
inline constexpr const char* kMassLevelEndKey = "MassClassEnd";
inline constexpr std::int16_t kMassLevelBeginDefault = 4;
inline constexpr std::int16_t kMassLevelEndDefault = 8;

// Request, answer and push of the big orders.
inline constexpr std::uint16_t kRequestMassData = 0x0901;
inline constexpr std::uint16_t kPushMassData = 0x0A01;
inline constexpr int kMassRequestSize = 164;
inline constexpr int kMassClassRecordSize = 138;
inline constexpr int kMassStateSize = 128;
inline constexpr int kMassAnswerStateAt = 16;
inline constexpr int kMassAnswerCountAt = 144;
inline constexpr int kMassAnswerRecordsAt = 148;
inline constexpr int kMassAnswerRecordSize = 24;
inline constexpr int kMassPushMarkAt = 4;
inline constexpr int kMassPushCountAt = 16;
inline constexpr int kMassPushRecordsAt = 18;
inline constexpr int kMassPushRecordSize = 20;
// The grid asks once more this long after it was made.
inline constexpr std::uint32_t kMassRefreshMs = 100000;

// The order class the grid sends with every request; the server's state bytes ride along.
struct MassOrderClass {
    static constexpr int kBeginAt = 0;
    static constexpr int kEndAt = 2;
    static constexpr int kStateAt = 4;
    static constexpr int kBuiltAt = 132;
    static constexpr int kMarketAt = 136;

    std::int16_t begin = kMassLevelBeginDefault;
    std::int16_t end = kMassLevelEndDefault;
    std::array<std::uint8_t, kMassStateSize> state{};
    std::int32_t built = 0;
    std::uint16_t market = 0xFFFF;

    // The 138 wire bytes, little-endian.
    void ToBytes(std::uint8_t* out) const;
};
static_assert(MassOrderClass::kMarketAt + 2 == kMassClassRecordSize);
static_assert(MassOrderClass::kStateAt + kMassStateSize == MassOrderClass::kBuiltAt);
static_assert(20 + kMassClassRecordSize + 6 == kMassRequestSize);

// The market word a request body names: sub-markets 0, 3 and 4 are asked as sub-market 1.
std::uint16_t MassRequestMarket(std::uint16_t market);

class CGridMassData : public CGridReportAnalysisBase {
public:
    CGridMassData();
    ~CGridMassData() override;

    std::int16_t GetLowerLevel() const { return m_orderClass.begin; }
    std::int16_t GetUpperLevel() const { return m_orderClass.end; }
    void SetLevels(std::int16_t lower, std::int16_t upper)
    {
        m_orderClass.begin = lower;
        m_orderClass.end = upper;
    }
    const MassOrderClass& GetOrderClass() const { return m_orderClass; }
    MassOrderClass& GetOrderClass() { return m_orderClass; }
    // The pair from the application profile (defaults 4 and 8).
    void LoadLevels();
    // Writes both keys to the application profile.
    bool SaveLevels() const;

    // ===== overrides =====
    std::uint32_t GetDisplayMode() override;
    void OnRButtonUp(std::uint32_t flags, int x, int y) override;
    // A row's instrument opened in the active page (flags 13: Enter).
    void OnLButtonDblClk(std::uint32_t flags, int x, int y) override;
    bool HasHorzScrollBar() override { return false; }
    bool IsTabNavigationEnabled() override { return true; }
    bool CanSelectCell(int, int) override { return false; }
    int OnCreate() override;
    void OnTimer(std::uint32_t id) override;
    // A forced request of the page instrument (the dialog's apply).
    void RequestRowData() override { RequestRowData(-1, -1, 1, 0); }
    // Only force is read: the page instrument's request built and sent.
    void RequestRowData(int a, int b, int force, int d);
    using CKtGridTable::BuildRequest;
    // The 164-byte request (owned by the caller), or null: no begin class, no instrument, or
    // the market of the last request again without force. A built request empties the list.
    std::unique_ptr<std::uint8_t[]> BuildRequest(const StockUserInfo* stock, std::uint8_t serial,
                                                 std::int16_t* length, bool force);
    void OnAnswerPacket(const CommEventRecord* event) override;
    // Its big-order pushes besides what every grid takes.
    bool TakesAnswer(const CommEventRecord* event) override;
    void OnQuoteTableAnswer(const std::uint8_t* answer, const std::uint8_t* records, int count,
                            const CommEventRecord* event) override;
    // The records of a big-order push (records at 18, count from 16); only whole ones are read.
    void OnPushUpdate(const std::uint8_t* answer, const std::uint8_t* records, int count,
                      const CommEventRecord* event) override;
    // The big orders are never part of a quote request.
    int CollectRequestStocks(std::vector<StockUserInfo*>*) { return 0; }
    void LoadColumns(const std::string& layoutName) override;
    void ShowContextMenu(int x, int y, const CCellID& cell) override;
    // The request with the child frame's page codes; false without a frame.
    bool SendGridRequests(std::uint8_t serial, std::vector<std::vector<std::uint8_t>>& packets,
                          std::vector<std::uint16_t>& lengths, std::uint32_t flags) override;

    // With -1 every copy goes; with n >= 0 the oldest go, with their rows, until n remain.
    void ClearStockCopies(int n);
    std::size_t GetStockCopyCount() const { return m_copies.size(); }
    static int GetDataRowCount(const CKtGridCtrl& grid);
    std::uint32_t GetRefreshTimerId() const { return m_nTimerId; }

protected:
    void onDestroy() override;

private:
    // A new row of the instrument (its own copy); null for a code the stock table lacks.
    OstOneRowData* AppendOrderRow(const CodeInfo& code, StockUserInfo** copy);
    std::string FormatTime(const StockUserInfo* stock, int minute);
    // Rows for every copy, the focus kept inside, sorted by time.
    void ShowRows();

    MassOrderClass m_orderClass;
    std::uint32_t m_nTimerId = 0;
    const std::uint32_t m_nTimerHandle;
    std::vector<std::unique_ptr<StockUserInfo>> m_copies;
};
