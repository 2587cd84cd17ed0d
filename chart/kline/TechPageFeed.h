// The answers and pushes that fill a K-line page's bars: K-line answers checked against the
// owner, the serial and the period and read only inside the bytes received, quote and tick
// pushes merged into the newest bar, the held quote and minutes an answer of today takes, the
// quote list, the offsets and the info items of the bars, and the store of the bars received.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/instruments/StockDay.h"

class CCutTechAnalysis;
class AnalisysObjData;
class PaneHost;
struct CodeInfo;
struct CommEventRecord;
struct InfoIndexSubList;

// A pushed trade as the reply handling hands it to the bar merge.
struct TechQuoteRecord {
    std::int32_t open = 0, high = 0, low = 0, last = 0;
    std::int32_t totalVolume = 0;
    float totalAmount = 0.0f;
    std::int32_t lot = 0;
    std::int32_t openInterest = 0;
};
// Shares a bar's volume unit holds for the quote: a share's lot (100 when it gives none), a
// futures or foreign quote's own hand field (whole contracts and units when 0).
int TechQuoteHand(const CodeInfo& code, const TechQuoteRecord& quote);
// The time of a pushed trade: minute index, seconds and the trade's absolute time (0 none).
struct TechTickRecord {
    std::int32_t minuteIndex = 0;
    std::int32_t seconds = 0;
    std::int64_t absoluteTime = 0;
};

class TechPageFeed {
public:
    explicit TechPageFeed(CCutTechAnalysis& page) : page_(page) {}

    void OnKLineReply(const std::uint8_t* p, int length, const CommEventRecord* record, PaneHost* view);
    void OnQuotePush(const std::uint8_t* p, int length, PaneHost* view);
    void OnTickPush(const std::uint8_t* p, int length, PaneHost* view);
    void OnQuoteListReply(const std::uint8_t* p, int length);
    void ApplyInfoList(std::unique_ptr<InfoIndexSubList> list, PaneHost* view);
    // The bars of an answer, sorted and each date once, become the block's and the figures follow.
    void StoreBars(AnalisysObjData* block, const StockDay* bars, int count, PaneHost* view, int startHint,
                   int follow);
    void OnRealtimeQuote(AnalisysObjData* block, const TechQuoteRecord& quote, int minuteIndex, PaneHost* view,
                         const TechTickRecord& tick);
    int MergeQuoteIntoBar(StockDay* bar, const TechQuoteRecord& quote, int minuteIndex, const TechTickRecord& tick,
                          AnalisysObjData* block);
    int AlignMultiPeriodBar(std::int64_t* quoteTime, std::int64_t lastTime, int n, AnalisysObjData* block,
                            StockDay* bar, bool seconds);
    void UpdateLastBarTime(const CodeInfo* code, AnalisysObjData* data);
    void SaveToLocalStore(AnalisysObjData* block);
    // The instrument's real-time record as the program holds it (the quote answers and pushes
    // keep it); false without one.
    bool ReadHeldQuote(const CodeInfo& code, TechQuoteRecord* quote, TechTickRecord* tick) const;

private:
    // An answer's newest bar of the current day, week, month, quarter or year takes the
    // instrument's held quote when that counts at least as much.
    void TakeStoredQuote(std::vector<StockDay>* bars, AnalisysObjData* block);
    // Merges the held quote into the bar as a push would, keeping the totals the pushes count from;
    // what MergeQuoteIntoBar gives (non-zero: it opened a bar).
    int MergeHeldQuote(StockDay* bar, const TechQuoteRecord& quote, const TechTickRecord& tick, AnalisysObjData* block);
    // The day bar of today that the quote makes, as a day page merges it; false when it opens none.
    bool TodayBarOfQuote(const TechQuoteRecord& quote, const TechTickRecord& tick, int today, AnalisysObjData* block,
                         StockDay* out);
    // A minute period's answer of today made current: the bars of today after the answer's newest
    // complete one from the held minutes (the intraday cache), and the bar of the held quote's
    // minute with its last price and the rest of the day's volume, as the pushes build them.
    void TakeHeldMinutes(std::vector<StockDay>* bars, AnalisysObjData* block, const TechQuoteRecord& quote,
                         const TechTickRecord& tick, int today) const;
    // The day's totals the block's bars hold for today (its minute bars of today, or today's part
    // of its week, month, quarter or year bar) count as counted for its primed pushes, whichever
    // road (an answer, the held quote or minutes) brought them in: a push adds only its
    // difference past them, so a trade already in the bars is not counted again.
    void CountTodaysBars(AnalisysObjData* block) const;

    CCutTechAnalysis& page_;
};
