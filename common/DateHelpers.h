// Packed dates and times, period types, price steps and trade-nature names.
#pragma once

#include <cstdint>
#include <string>

// Market time is the exchanges' local time, China Standard Time (UTC+8, no daylight saving),
// whatever the machine's zone. A calendar time is seconds since 1970-01-01 00:00 UTC.
constexpr int kMarketUtcOffsetSeconds = 8 * 3600;

struct MarketDateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int weekday = 4;    // 0 Sunday ... 6 Saturday
};

// The calendar time of a market-time date and time; an out-of-range day, hour, minute or second
// carries into the next unit, as the C library's mktime does. month must be 1-12.
int64_t MarketTimeFromParts(int year, int month, int day, int hour, int minute, int second);
MarketDateTime MarketTimeToParts(int64_t time);
int64_t MarketTimeNow();

// Minute bars are stamped (year - 1990) x 10^8 + MMDDhhmm in an unsigned 32-bit word; every
// reader takes the parts through these (a stamp without its year part reads as 1990).
constexpr int MinuteStampYear(uint32_t stamp) { return static_cast<int>(stamp / 100000000) + 1990; }
constexpr int MinuteStampMonthDay(uint32_t stamp) { return static_cast<int>(stamp / 10000 % 10000); }
constexpr int MinuteStampHourMinute(uint32_t stamp) { return static_cast<int>(stamp % 10000); }

int64_t PackedDateToTime(uint32_t value);
int64_t PackedToTimeT(uint32_t value);
int64_t PackedToTimeTOrNow(uint32_t value);
int GetTimeHHMMSS();
int GetDateYYYYMMDD();
int PreviousWeekday(int date);

// Request types (data kinds) of the periods.
constexpr uint16_t kPeriodKindDay = 0x0010;
constexpr uint16_t kPeriodKindFiveMinutes = 0x0030;
constexpr uint16_t kPeriodKindMinute = 0x00C0;
constexpr uint16_t kPeriodKindSecond = 0x00E0;
constexpr int kPeriodMulti = 9;

bool GetPeriodInfo(int periodType, int16_t* multiple, uint16_t* requestType, std::string* name);
int GetMultiPeriodInfo(int periodType, int16_t* count, uint16_t* requestType, std::string* text,
                       int* mode);
bool IsIntradayPeriod(int periodType, int multiMode);
bool IsStoredPeriod(int requestType, int multiple);
int GetDefaultPeriodKind(const void* periodSetting);

float GetPriceTick(float price, int market);
std::string GetTradeNatureText(int volumeChange, int openInterestChange, bool activeBuy);
// The nature's active-buy flag of a futures deal known only by its price and the bid of its
// moment (a push): a deal that did not take the bid was bought.
inline bool IsActiveBuyDeal(std::int32_t price, std::int32_t bid) { return price != bid; }
std::string GetInstrumentWord(int market);
int RemoveListedBourses();
